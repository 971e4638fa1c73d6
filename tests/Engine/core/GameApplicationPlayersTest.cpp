/*
 * Checks that volumes and the fullscreen choice survive from one run of the application to the
 * next. A run is imitated by a fresh application that gets a small configuration, one player slot
 * and a default player, and then loads the profiles. Both runs share one temporary data folder,
 * which is the only link between them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <pugixml.hpp>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "core/GameApplication.h"

namespace {

// One run of the application's profile steps over a fresh application, as a start would.
class ApplicationRun {
public:
    ApplicationRun() {
        pugi::xml_document doc;
        pugi::xml_node elements = doc.append_child("elements");
        auto add = [&](const char* id, const char* type, const char* value) {
            pugi::xml_node e = elements.append_child("element");
            e.append_attribute("id") = id;
            e.append_attribute("type") = type;
            e.append_attribute("value") = value;
        };
        // The two names make up the folder of the profile, Co/Prod, below the data folder.
        add("company_name", "string", "Co");
        add("product_name", "string", "Prod");
        add("use_default_player", "bool", "true");
        app.GetConfigStore().Parse(elements);
        std::vector<std::unique_ptr<QVX::CBasePlayer>> slots;
        slots.push_back(std::make_unique<QVX::CBasePlayer>());
        // The player objects must be handed over before LoadPlayers, which works on them.
        app.GetPlayers().SetPlayers(std::move(slots), std::make_unique<QVX::CBasePlayer>());
        app.LoadPlayers();
    }

    float Group(const std::string& name) {
        // A value that no volume has, so a group that is not found does not pass for a silent one.
        float v = -1.0f;
        app.GetSound().GetGroupVolume(name, v);
        return v;
    }

    QVX::CGameApplication app;
};

TEST(GameApplicationPlayers, VolumeSavedInOneRunIsOnTheSoundGroupsInTheNext) {
    TempDir dir;
    ScopedEnv data("XDG_DATA_HOME", dir.Path().string());
    {
        ApplicationRun first;
        QVX::CBasePlayer* p = first.app.GetPlayers().GetCurrentPlayer();
        ASSERT_EQ(first.app.GetPlayers().GetCurrentIndex(), 0) << "a first start makes slot 0 current";
        EXPECT_FLOAT_EQ(first.Group("sounds"), 0.5f);
        p->SetSoundVolume(37.5f);
        p->SetMusicVolume(80.0f);
        p->SetFullscreen(true);
        // The test asks for no save itself; the changed values must reach the disk as part of
        // ending the run.
        first.app.QuitApplication();
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path() / "Co" / "Prod" / "player_0.dat"));
    ApplicationRun second;
    // Players keep volumes from 0 to 100 and sound groups from 0 to 1, so 37.5 becomes 0.375;
    // ambience follows the sound volume.
    EXPECT_FLOAT_EQ(second.Group("sounds"), 0.375f);
    EXPECT_FLOAT_EQ(second.Group("ambience"), 0.375f);
    EXPECT_FLOAT_EQ(second.Group("music"), 0.8f);
    EXPECT_TRUE(second.app.IsFullscreen());
}

}  // namespace
