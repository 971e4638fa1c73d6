#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../support/MemoryFileSystem.h"
#include "../../support/ResourceServices.h"
#include "core/GameApplication.h"

namespace config_test {

inline std::string CaptureStdout(const std::function<void()>& action) {
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

// Files in memory that remember which paths were read.
class RecordingFileSystem : public MemoryFileSystem {
public:
    QVX::SFileData ReadFile(const std::string& path, const std::string& mode = "rb") override {
        reads.push_back(path);
        return MemoryFileSystem::ReadFile(path, mode);
    }
    std::vector<std::string> reads;
};

// The configuration tables read from files in memory through a real cache, with an
// application for the configuration values.
class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override { QVX::g_pApplication = &app; }
    void TearDown() override { QVX::g_pApplication = nullptr; }
    // Reads the tables afresh (the cache forgets what it read before); returns the console text.
    std::string Load(const std::function<void()>& reload) {
        resources.cache.ReleaseUnused();
        fs.reads.clear();
        return CaptureStdout(reload);
    }

    RecordingFileSystem fs;
    ResourceServices resources{fs};
    QVX::CGameApplication app;
};

}  // namespace config_test
