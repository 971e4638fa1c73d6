#pragma once
// The start-up scenes on the fake clock: the windowless application's frames drive the one scenes
// manager; the resources are the sample game's over a few files of the test's own.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "ApplicationFixture.h"
#include "MemoryFileSystem.h"
#include "ResourceServices.h"
#include "core/EditionMap.h"
#include "core/FileSystem.h"
#include "core/FontManager.h"
#include "core/Localization.h"
#include "managers/EngineWidgetTypes.h"
#include "managers/ScenesManager.h"
#include "managers/WidgetRegistry.h"
#include "ui/BaseWidget.h"

namespace start_chain {

// The test's files first; for the rest the sample game's folder and generated data, unless
// the test keeps a prefix to its own files only.
class OverlayFileSystem : public MemoryFileSystem {
public:
    QVX::SFileData ReadFile(const std::string& path, const std::string& mode = "rb") override {
        if (files.count(path) || Hidden(path)) return MemoryFileSystem::ReadFile(path, mode);
        return real.ReadFile(path, mode);
    }
    bool FileExists(const std::string& path) override {
        return files.count(path) || (!Hidden(path) && real.FileExists(path));
    }
    bool Hidden(const std::string& path) const { return !ownPrefix.empty() && path.rfind(ownPrefix, 0) == 0; }

    std::string ownPrefix;
    QVX::CFileSystem real{nullptr, std::string(MORVANE_SOURCE_DIR) + "/Resources", MORVANE_GENERATED_DIR};
};

inline std::string ReadGenerated(const std::string& path) {
    std::ifstream in(std::string(MORVANE_GENERATED_DIR) + "/" + path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class StartChainTest : public ApplicationFixture {
protected:
    static constexpr const char* kNextScene = "next_scene";

    void SetUp() override {
        ApplicationFixture::SetUp();
        QVX::g_pApplication = &m_app;
        QVX::stratum::managers::RegisterEngineWidgetTypes();
        strings.Init(&resources.cache, &fs, &m_app.GetConfigStore());
        strings.Load("xml/strings.xml");
        fonts.Init(&resources.cache);
        fonts.LoadFonts("xml/fonts.xml");
        resources.services.strings = &strings;
        resources.services.fonts = &fonts;
        resources.services.input = &m_app.GetInput();
        resources.services.editions = &editions;
        resources.services.canvasSize = &canvas;
        scenes = &QVX::stratum::managers::CScenesManager::GetInstance();
        scenes->SetSystemCursorOutput(nullptr);
        scenes->Init();
        scenes->RegisterScene(kNextScene, [this] {
            ++nextMade;
            return QVX::stratum::ui::CBaseWidget::Create();
        });
        m_app.SetUpdateCallback([this] { scenes->Update(static_cast<float>(m_app.GetFrameTime())); });
    }
    void TearDown() override {
        scenes->SetScene(nullptr);
        scenes->RegisterScene(kNextScene, nullptr);
        QVX::stratum::managers::CWidgetRegistry::GetInstance().Flush();
        resources.cache.ReleaseUnused();
        QVX::g_pApplication = nullptr;
    }

    // Frames of frameMs until seconds have passed since the last call.
    void Advance(double seconds, double frameMs = 50.0) {
        for (int i = static_cast<int>(seconds * 1000.0 / frameMs + 0.5); i > 0; --i) Turn(frameMs);
    }

    QVX::stratum::ui::CBaseWidget* Scene() const { return scenes->GetScene(); }

    OverlayFileSystem fs;
    ResourceServices resources{fs};
    QVX::CLocalization strings;
    QVX::CFontManager fonts;
    QVX::CEditionMap editions;
    const QVX::Vector canvas{1024.0f, 768.0f, 0.0f};
    QVX::stratum::managers::CScenesManager* scenes = nullptr;
    int nextMade = 0;
};

}  // namespace start_chain
