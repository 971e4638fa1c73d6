#include "frontend/RunnerPlayer.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "core/GameApplication.h"
#include "core/PlayersManager.h"
#include "frontend/SetupPlayers.h"

namespace {

TEST(SetupPlayers, SlotsNotCreatedAndAResetDefaultWithoutAName) {
    QVX::CPlayersManager m;
    SetupPlayers(m, 3);
    ASSERT_EQ(m.GetSlotCount(), 3);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_FALSE(m.GetPlayer(slot)->IsCreated()) << slot;
        EXPECT_EQ(m.GetPlayer(slot)->GetSlot(), slot);
        EXPECT_NE(dynamic_cast<CRunnerPlayer*>(m.GetPlayer(slot)), nullptr);
    }
    EXPECT_EQ(m.GetCurrentIndex(), -1);
    const QVX::CBasePlayer* d = m.GetCurrentPlayer();
    ASSERT_EQ(d, m.GetDefaultPlayer());
    EXPECT_EQ(d->GetSlot(), -1);
    EXPECT_TRUE(d->IsCreated());
    EXPECT_EQ(d->GetName(), u"");
    EXPECT_TRUE(d->IsFullscreen());
    EXPECT_TRUE(d->IsCustomCursor());
    EXPECT_FLOAT_EQ(d->GetSoundVolume(), 50.0f);
    EXPECT_FLOAT_EQ(d->GetMusicVolume(), 50.0f);
}

TEST(SetupPlayers, CountFromTheConfigurationIsKeptInRange) {
    for (auto [asked, made] : {std::pair {-4, 0}, std::pair {0, 0}, std::pair {100, 100}, std::pair {5000, 100}}) {
        QVX::CPlayersManager m;
        SetupPlayers(m, asked);
        EXPECT_EQ(m.GetSlotCount(), made) << asked;
        EXPECT_NE(m.GetDefaultPlayer(), nullptr);
    }
}

TEST(RunnerPlayer, ResetNamesTheProfileFromTheStringTable) {
    QVX::CGameApplication app;
    QVX::g_pApplication = &app;
    pugi::xml_document doc;
    doc.load_string(R"(<strings_table version="KVT"><languages><language name="en"/></languages><strings>
        <s key="common_default_player_name" en="Игрок"/></strings></strings_table>)");
    app.GetStrings().SetLanguage("en");
    app.GetStrings().LoadDocument(doc.document_element());
    CRunnerPlayer p;
    p.SetName(u"old");
    p.SetCorrupted(true);
    p.Reset();
    QVX::g_pApplication = nullptr;
    EXPECT_EQ(p.GetName(), u"Игрок");
    EXPECT_TRUE(p.IsCreated());
    EXPECT_FALSE(p.IsCorrupted());
}

TEST(RunnerPlayer, RunnerElementFollowsSystemAndTheProfileRoundTrips) {
    CRunnerPlayer p;
    p.Reset();
    p.SetName(u"Runner");
    p.SetSoundVolume(37.5f);
    pugi::xml_document doc;
    p.Save(doc);
    const pugi::xml_node first = doc.first_child();
    EXPECT_STREQ(first.name(), "system");
    EXPECT_STREQ(first.next_sibling().name(), "runner");
    EXPECT_FALSE(first.next_sibling().first_child());

    TempDir dir;
    ScopedEnv data("XDG_DATA_HOME", dir.Path().string());
    QVX::CPlayersManager saving;
    SetupPlayers(saving, 2);
    saving.SetSaveFolder("Co", "Prod", "");
    ASSERT_TRUE(saving.AddPlayer(u"Runner"));
    saving.GetCurrentPlayer()->SetSoundVolume(37.5f);
    saving.SaveCurrentPlayer();
    QVX::CPlayersManager loading;
    SetupPlayers(loading, 2);
    loading.SetSaveFolder("Co", "Prod", "");
    loading.LoadAll();
    const QVX::CBasePlayer* back = loading.GetCurrentPlayer();
    EXPECT_EQ(back->GetName(), u"Runner");
    EXPECT_FALSE(back->IsCorrupted());
    EXPECT_FLOAT_EQ(back->GetSoundVolume(), 37.5f);
    EXPECT_TRUE(back->IsFullscreen());
}

}  // namespace
