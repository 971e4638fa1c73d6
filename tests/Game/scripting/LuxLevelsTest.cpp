// The lux level set of the sample as the game loads it, in the collector's edition and on a
// configuration without it ("lux" false): there the edition's finds leave the level and its
// collection items and stickers stay without a look, while the rest of the level stands; a lux
// level won keeps its stars either way but counts towards the three-star trophy only in the
// collector's edition.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "SampleLevelTest.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "core/PlayersManager.h"
#include "frontend/RunnerPlayer.h"
#include "frontend/SetupPlayers.h"
#include "objects/BasePathObject.h"
#include "objects/LuxCollectionObject.h"
#include "objects/LuxStickerObject.h"

using scripted_level::ErrorLines;

namespace {

// The finds the sample's lux levels hold; the loader drops them outside the collector's edition.
const std::set<std::string> kEditionFinds = {"cat_trophy", "princess_billboard", "princess_boot"};

struct SLuxCase {
    int level;
    bool lux;
};
std::ostream& operator<<(std::ostream& out, const SLuxCase& c) {
    return out << "lux_level_" << c.level << (c.lux ? "_lux" : "_plain");
}

std::vector<SLuxCase> Cases() {
    std::vector<SLuxCase> cases;
    for (int level = 1; level <= 15; ++level)
        for (bool lux : {true, false}) cases.push_back({level, lux});
    return cases;
}

class LuxLevelsTest : public scripted_level::SampleLevelTest, public ::testing::WithParamInterface<SLuxCase> {};

TEST_P(LuxLevelsTest, LoadCleanAndKeepTheEditionsFindsOnlyInTheLuxEdition) {
    const SLuxCase c = GetParam();
    m_app.GetConfigStore().SetBool("lux", c.lux);
    pugi::xml_document file;
    const std::string path = kResources + "/xml/levels_lux/" + std::to_string(c.level) + "/path.xml";
    ASSERT_TRUE(file.load_file(path.c_str())) << path;
    std::vector<std::string> fileTypes;
    for (pugi::xml_node object : file.child("objects").children("object")) fileTypes.push_back(object.attribute("type").value());
    for (const char* type : {"obstacle_acid_lux", "lux_collection", "lux_sticker", "resource_scripted"})
        EXPECT_EQ(std::count(fileTypes.begin(), fileTypes.end(), type), 1) << type;

    testing::internal::CaptureStdout();
    tasks = level_start::StartLevel(scene, c.level, true);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ErrorLines(output), std::vector<std::string>{}) << output;
    ASSERT_NE(tasks, nullptr);
    EXPECT_FALSE(tasks->GetGoals().empty());

    const CField& field = scene->GetField();
    int finds = 0, collections = 0, stickers = 0;
    for (IFieldObject* object : field.GetObjects()) {
        finds += kEditionFinds.count(object->GetResourceId()) > 0;
        auto* widget = dynamic_cast<CBasePathObject*>(object);
        ASSERT_NE(widget, nullptr);
        if (dynamic_cast<CLuxCollectionObject*>(object) || dynamic_cast<CLuxStickerObject*>(object)) {
            collections += dynamic_cast<CLuxCollectionObject*>(object) != nullptr;
            stickers += dynamic_cast<CLuxStickerObject*>(object) != nullptr;
            // Shown and clickable only in the collector's edition.
            EXPECT_EQ(widget->GetObjectContainer()->GetChildren().empty(), !c.lux) << object->GetResourceId();
            EXPECT_EQ(widget->IsCatchTouch(), c.lux) << object->GetResourceId();
        }
    }
    EXPECT_EQ(finds, c.lux ? 1 : 0);
    EXPECT_EQ(collections, 1);
    EXPECT_EQ(stickers, 1);
    // Every other object of the file is there, in the field layer too.
    EXPECT_EQ(field.GetObjects().size(), fileTypes.size() - (c.lux ? 0 : 1));
    for (IFieldObject* object : field.GetObjects())
        EXPECT_EQ(dynamic_cast<QVX::stratum::ui::CBaseWidget*>(object)->GetParent(), field.GetFieldLayer()) << object->GetResourceId();
}

class LuxLevelWinTest : public scripted_level::SampleLevelTest {
protected:
    TempDir dir;
    ScopedEnv dataHome{"XDG_DATA_HOME", dir.Path().string()};
};

TEST_F(LuxLevelWinTest, AWonLuxLevelCountsTowardsTheThreeStarTrophyOnlyInTheLuxEdition) {
    for (const bool lux : {true, false}) {
        SCOPED_TRACE(lux ? "lux" : "plain");
        QVX::CPlayersManager& players = m_app.GetPlayers();
        SetupPlayers(players, 2);
        players.SetSaveFolder("Zenthra", lux ? "MorvaneLuxOn" : "MorvaneLuxOff", "");
        players.LoadAll();
        ASSERT_TRUE(players.AddPlayer(u"Lux"));
        // The profile the in-game scene keeps its stars in.
        auto* player = dynamic_cast<CRunnerPlayer*>(IGameProfile::GetCurrent());
        ASSERT_NE(player, nullptr);
        player->SetMode(IGameProfile::kNormalMode);
        m_app.GetConfigStore().SetBool("lux", lux);
        scene = CSceneDuskmoor::Create();
        made.push_back(scene);
        testing::internal::CaptureStdout();
        level_start::StartLevel(scene, 4, true);
        scene->OnAllGoalsDone();
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(ErrorLines(output), std::vector<std::string>{}) << output;
        EXPECT_EQ(player->GetLuxLevelResults(IGameProfile::kNormalMode).at(4).stars, 3);
        EXPECT_EQ(player->GetLevelResults(IGameProfile::kNormalMode).at(4).stars, -1);
        EXPECT_EQ(player->GetTrophies(IGameProfile::kNormalMode).at("trophy_30").count, lux ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(SampleLuxLevels, LuxLevelsTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<SLuxCase>& info) {
                             return std::string("level_") + std::to_string(info.param.level) +
                                    (info.param.lux ? "_lux" : "_plain");
                         });

}  // namespace
