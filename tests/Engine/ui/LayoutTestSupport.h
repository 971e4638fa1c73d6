#pragma once
#include <functional>
#include <string>

#include "TempDir.h"
#include "WidgetTestSupport.h"
#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "core/TextureManager.h"

namespace widget_test {

inline std::string CaptureStdout(const std::function<void()>& action) {
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

// A resource folder in a temporary directory, read through a real cache.
class LayoutTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        services.cache = &cache;
        services.files = &fs;
        services.textures = &textures;
    }
    void WriteFile(const std::string& path, const std::string& text) { dir.Write(path, text); }
    // A fresh container with the file loaded into it.
    CBaseWidget* Load(const std::string& path) {
        CBaseWidget* root = Make("root");
        root->LoadFromXML(path);
        return root;
    }
    // A fresh container with the text loaded into it as a file.
    CBaseWidget* LoadText(const std::string& text) {
        const std::string path = "xml/screens/t" + std::to_string(counter++) + ".xml";
        WriteFile(path, text);
        return Load(path);
    }

    TempDir dir;
    QVX::CFileSystem fs{nullptr, dir.Path().string()};
    // Before the cache, which gives its textures back to it when destroyed.
    QVX::CTextureManager textures;
    QVX::CResourceManager cache{fs, &textures};
    int counter = 0;
};

}  // namespace widget_test
