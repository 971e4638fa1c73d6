#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../Engine/ui/WidgetTestSupport.h"
#include "LevelTestSupport.h"
#include "core/FileSystem.h"
#include "core/GameApplication.h"
#include "core/ResourceManager.h"
#include "core/TextureManager.h"
#include "gameplay/Ballance.h"
#include "gameplay/CraftWindow.h"
#include "gameplay/PauseWindow.h"
#include "gameplay/PersonsPool.h"
#include "gameplay/WinWindow.h"
#include "gameplay/GameCraftManager.h"
#include "gameplay/ObjectsConfig.h"
#include "gameplay/SceneDuskmoor.h"
#include "gameplay/TutorialWindow.h"
#include "OutputLines.h"
#include "managers/EngineWidgetTypes.h"
#include "persons/PersonTypes.h"
#include "scripting/GameLuaHelper.h"
#include "scripting/ScriptManager.h"

namespace scripted_level {

using ::ErrorLines;
using ::Lines;

// The program's script state with the game's classes bound, once per run.
inline void StartScripts() {
    auto& scripts = QVX::stratum::scripting::CScriptManager::GetInstance();
    if (!scripts.GetState()) scripts.Init();
    CGameLuaHelper::GetInstance();
}

// The script state with the game's helper, an in-game scene, the persons and the test objects
// registered, and levels read through a real cache from the file system the test gives.
class ScriptedLevelTest : public widget_test::WidgetTest {
protected:
    static void SetUpTestSuite() { StartScripts(); }
    void SetUp() override {
        WidgetTest::SetUp();
        m_files = MakeFileSystem();
        m_cache = std::make_unique<QVX::CResourceManager>(*m_files, &textures);
        services.cache = m_cache.get();
        services.files = m_files.get();
        services.textures = &textures;
        QVX::g_pApplication = &m_app;
        // Before the pool is made (once for the whole program; once a test here).
        m_app.GetConfigStore().SetInt("max_workers", 3);
        m_app.GetConfigStore().SetInt("morvane_version", 4);
        // The tables load once per run, and not inside a test's captured load.
        CBallance::GetInstance();
        CObjectsConfig::GetInstance();
        // The persons' looks name engine layout types.
        QVX::stratum::managers::RegisterEngineWidgetTypes();
        RegisterPersonTypes();
        level_test::RegisterTestObjects();
        scene = CSceneDuskmoor::Create();
        made.push_back(scene);
        // A level of its own, so the scene's updates never start the fallback level.
        scene->SetLevelId(1);
    }
    void TearDown() override {
        // The run's crafting panel and window hold pictures of this test's cache.
        CGameCraftManager::ReleaseShared();
        CCraftWindow::ReleaseShared();
        CTutorialWindow::ReleaseShared();
        CWinWindow::ReleaseShared();
        CPauseWindow::ReleaseShared();
        // So do the pooled persons: the next test makes its own.
        CPersonsPool::ReleaseShared();
        WidgetTest::TearDown();
        m_cache->ReleaseUnused();
        QVX::g_pApplication = nullptr;
    }
    virtual std::unique_ptr<QVX::IFileSystem> MakeFileSystem() = 0;

    // The console output of loading the level into the scene's field.
    std::string LoadLevel(int id, bool lux = false) {
        testing::internal::CaptureStdout();
        scene->GetField().LoadLevel(id, lux);
        return testing::internal::GetCapturedStdout();
    }
    // The console output of a script run with `this` as the point.
    static std::string RunOn(SGamePoint* point, const std::string& text) {
        testing::internal::CaptureStdout();
        QVX::stratum::scripting::CScriptManager::GetInstance().RunScriptAs(point, text, false);
        return testing::internal::GetCapturedStdout();
    }

    QVX::CGameApplication m_app;
    QVX::CTextureManager textures;
    std::unique_ptr<QVX::IFileSystem> m_files;
    std::unique_ptr<QVX::CResourceManager> m_cache;
    CSceneDuskmoor* scene = nullptr;
};

}  // namespace scripted_level
