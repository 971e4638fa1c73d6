#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LevelStartSupport.h"
#include "ScriptedLevelTest.h"
#include "core/FileSystem.h"
#include "core/FontManager.h"
#include "core/Localization.h"
#include "gameplay/Ballance.h"
#include "gameplay/GameTasks.h"
#include "gameplay/ObjectsConfig.h"
#include "gameplay/TutorialArrow.h"
#include "objects/ObjectTypes.h"

namespace scripted_level {

// The sample data as the game reads it: its configuration, the game's own objects, its tables,
// strings and fonts.
class SampleLevelTest : public ScriptedLevelTest {
protected:
    static inline const std::string kResources = std::string(MORVANE_SOURCE_DIR) + "/Resources";

    void SetUp() override {
        ScriptedLevelTest::SetUp();
        // The sample configuration, as the program reads it at start ("bridge_types_count", "lux").
        m_app.GetConfigStore().LoadFromFile("xml/config.xml", *m_cache);
        RegisterObjectTypes();
        // The tutorial layout's arrows, as the program's start-up registers them.
        CTutorialArrow::RegisterType();
        // The tables are made once per run, maybe from another test's files.
        CBallance::GetInstance()->Reload();
        CObjectsConfig::GetInstance()->Reload();
        strings.Init(m_cache.get(), m_files.get(), &m_app.GetConfigStore());
        strings.Load("xml/strings.xml");
        fonts.Init(m_cache.get());
        fonts.LoadFonts("xml/fonts.xml");
        services.strings = &strings;
        services.fonts = &fonts;
    }
    std::unique_ptr<QVX::IFileSystem> MakeFileSystem() override {
        return std::make_unique<QVX::CFileSystem>(nullptr, kResources, MORVANE_GENERATED_DIR);
    }
    // The console output of a level start into the scene; the level's scripts set its goals.
    std::string StartLevel(int id) {
        testing::internal::CaptureStdout();
        tasks = level_start::StartLevel(scene, id);
        return testing::internal::GetCapturedStdout();
    }

    QVX::CLocalization strings;
    QVX::CFontManager fonts;
    CGameTasks* tasks = nullptr;
};

}  // namespace scripted_level
