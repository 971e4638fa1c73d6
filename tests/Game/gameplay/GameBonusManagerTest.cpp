// The bonus bar on the application's fake clock: charging, readiness, use, effects, the bad
// entries of its file, and the hover areas.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FieldTestSupport.h"
#include "MemoryFileSystem.h"
#include "OutputLines.h"
#include "core/BasePlayer.h"
#include "core/FileSystem.h"
#include "core/PlayersManager.h"
#include "core/ResourceManager.h"
#include "core/TextureManager.h"
#include "gameplay/GameBonusManager.h"
#include "gameplay/GameProfile.h"
#include "gameplay/SceneDuskmoor.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/SliderWidget.h"

using namespace field_test;
using QVX::Vector;
namespace ui = QVX::stratum::ui;

namespace {

// The scene's layout: the panel with a 200-wide bar and the three slots' widgets.
const char* const kLayout = R"(<screen>
  <object type="container" tag="306" touch="1" width="200" height="10">
    <object type="slider" tag="100" width="200" height="10"/>
    <object type="button" tag="0"><object type="image" tag="10"/><object type="image" tag="20"/><object type="image" tag="21"/></object>
    <object type="button" tag="1"><object type="image" tag="11"/><object type="image" tag="22"/><object type="image" tag="23"/></object>
    <object type="button" tag="2"><object type="image" tag="12"/><object type="image" tag="24"/><object type="image" tag="25"/></object>
    <object type="area" tag="40" width="20" height="20"/>
    <object type="area" tag="41" width="20" height="20"/>
    <object type="area" tag="42" width="20" height="20"/>
  </object>
</screen>)";

// Groups: 0 the example of two bonuses at 0.3 and 0.7; 1 walking and time stop; 2 only the
// time stop.
const char* const kBonuses = R"(<b>
  <config><bonus effect="1.5" work="10"/><bonus effect="2" work="12"/><bonus effect="1" work="8"/></config>
  <bonuses>
    <bonus_group time="100" count="2" radius="0.05"><bonus id="0" percent="0.3"/><bonus id="1" percent="0.7"/></bonus_group>
    <bonus_group time="100" count="2" radius="0.05"><bonus id="0" percent="0.3"/><bonus id="2" percent="0.6"/></bonus_group>
    <bonus_group time="100" count="1" radius="0.05"><bonus id="2" percent="0.5"/></bonus_group>
  </bonuses>
</b>)";

// One object serves both interfaces: the players manager owns it as a CBasePlayer, and the tests
// read from it the trophies awarded through IGameProfile.
class FakeProfile : public QVX::CBasePlayer, public IGameProfile {
public:
    // Amounts add up per id from the zero that operator[] creates, so three awards of 1 read back
    // as 3.
    void AddTrophyProgress(const std::string& id, int amount) override { trophies[id] += amount; }
    int GetMode() override { return mode; }
    // Tests change this between SetBonusType calls; 0 is a mode in which the time stop is placed.
    int mode = 0;
    std::map<std::string, int> trophies;
};

// The bar is a single instance shared by the whole test run. SetUp therefore loads the in-memory
// bonuses into it and hangs it in a new scene, and TearDown takes it out again and reloads the
// sample game's bonuses. Whatever neither step resets stays on the bar for the next test.
class GameBonusManagerTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        fs.files[CSceneDuskmoor::kLayoutPath] = kLayout;
        fs.files[CGameBonusManager::kConfigPath] = kBonuses;
        // The cache is built on the in-memory files, and the services point to both before the
        // scene and the bar are set up; otherwise they would load from whatever the services named
        // before.
        cache = std::make_unique<QVX::CResourceManager>(fs, &textures);
        services.cache = cache.get();
        services.files = &fs;
        services.textures = &textures;
        auto owned = std::make_unique<FakeProfile>();
        // The bare pointer is taken before the move, since the players manager owns the profile
        // from the next line on.
        profile = owned.get();
        m_app.GetPlayers().SetPlayers({}, std::move(owned));
        scene = CSceneDuskmoor::Create();
        made.push_back(scene);
        scene->SetLevelId(1);
        scene->SetWaitingForStart(false);
        bar = CGameBonusManager::GetInstance();
        // The instance may still hold another test's groups, so they are read again now that the
        // services lead to this test's file.
        bar->ReloadConfig();
        bar->Init();
        scene->SetBonusManager(bar);
        scene->GetUpdateContainer()->AddChild(bar);
        // Applied once by hand so that the bar's place in the scene is settled before the first
        // turn; in the callback below this comes only after an Update.
        scene->ApplyPendingChanges();
        // The callback looks up scene through this at each turn, so a test that assigns another
        // scene has that one updated from then on.
        m_app.SetUpdateCallback([this] {
            scene->Update(static_cast<float>(m_app.GetFrameTime()));
            scene->ApplyPendingChanges();
        });
    }
    void TearDown() override {
        // The bar outlives the scene, so it lets go of the panel's widgets before the scene is
        // taken down.
        bar->ForgetPanel();
        // A test may have destroyed the scene already, which can leave the bar without a parent.
        if (ui::CBaseWidget* parent = bar->GetParent()) parent->RemoveChild(bar);
        // Later tests of the run start levels on the sample game's bonuses.
        QVX::CFileSystem sample(nullptr, std::string(MORVANE_SOURCE_DIR) + "/Resources", MORVANE_GENERATED_DIR);
        // This cache and its file system live only to the end of the function, so the services are
        // pointed back to the members right after the reload.
        QVX::CResourceManager sampleCache(sample, &textures);
        services.cache = &sampleCache;
        services.files = &sample;
        bar->ReloadConfig();
        services.cache = cache.get();
        services.files = &fs;
        FieldTest::TearDown();
    }
    // Seconds of 0.1 s turns on the fake clock.
    void Play(double seconds) {
        // The bound lies half a turn below the target, so rounding in the summed 0.1 steps neither
        // adds nor drops a turn: Play(0.3) runs at t = 0, 0.1 and 0.2 and stops before 0.25.
        for (double t = 0.0; t < seconds - 0.05; t += 0.1) Turn(100.0);
    }
    int State(int slot) const { return bar->GetSlot(slot).state; }
    ui::CButtonWidget* Button(int slot) const { return bar->GetSlot(slot).button; }

    // The files and the textures are declared before the cache that is built on them: members are
    // destroyed in reverse order, so the cache goes first.
    MemoryFileSystem fs;
    QVX::CTextureManager textures;
    std::unique_ptr<QVX::CResourceManager> cache;
    // Owned by the players manager, not by the fixture.
    FakeProfile* profile = nullptr;
    CSceneDuskmoor* scene = nullptr;
    // The shared instance; the fixture neither creates nor deletes it.
    CGameBonusManager* bar = nullptr;
};

TEST_F(GameBonusManagerTest, ThePanelsWidgetsAreFoundAndTheBonusesPlacedAlongTheBar) {
    ASSERT_NE(bar->GetBar(), nullptr);
    // As wide as its base image would make it.
    bar->GetBar()->SetSize(Vector(200.0f, 10.0f, 0.0f));
    bar->SetBonusType(0);
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_NE(bar->GetSlot(slot).fill, nullptr);
        EXPECT_NE(bar->GetSlot(slot).readyLook, nullptr);
        EXPECT_NE(bar->GetSlot(slot).chargingLook, nullptr);
        EXPECT_NE(bar->GetSlot(slot).hoverArea, nullptr);
    }
    ASSERT_NE(Button(0), nullptr);
    EXPECT_TRUE(Button(0)->IsVisible());
    // A button stands at its bonus's share of the bar's width: 0.3 * 200 = 60, and 0.7 * 200 = 140
    // for the next.
    EXPECT_FLOAT_EQ(Button(0)->GetPosition().x, 60.0f);
    EXPECT_FLOAT_EQ(Button(1)->GetPosition().x, 140.0f);
    // Group 0 has no entry with id 2, so that slot is off, its button hidden and its hover area
    // disabled.
    EXPECT_FALSE(Button(2)->IsVisible());
    EXPECT_EQ(State(2), SBonusSlot::State_Off);
    EXPECT_TRUE(bar->GetSlot(2).hoverArea->IsDisabled());
    EXPECT_FALSE(bar->GetSlot(1).hoverArea->IsDisabled());
}

TEST_F(GameBonusManagerTest, BonusesAtThreeAndSevenTenthsAreReadyAfter35And75Seconds) {
    bar->SetBonusType(0);
    Play(34.9);
    EXPECT_EQ(State(0), SBonusSlot::State_Charging);
    // The value fits a fill that starts at the bonus's lower edge, 0.25, and is full at 0.35:
    // (0.349 - 0.25) / 0.1 = 0.99.
    EXPECT_NEAR(bar->GetSlot(0).fill->GetCrop().y, 0.99f, 0.011f);
    Play(0.3);
    EXPECT_EQ(State(0), SBonusSlot::State_Ready);
    EXPECT_FALSE(bar->GetSlot(0).fill->IsVisible());
    EXPECT_TRUE(bar->GetSlot(0).readyLook->IsVisible());
    EXPECT_FALSE(bar->GetSlot(0).chargingLook->IsVisible());
    EXPECT_EQ(State(1), SBonusSlot::State_Charging);
    // The sound belongs to the change to ready, not to being ready, so the turns played after the
    // change add none.
    EXPECT_EQ(std::count(sounds.played.begin(), sounds.played.end(), "game_craft_activated"), 1);
    // Up to 74.9 s, one turn short of the second edge; the next 0.3 s bring the bar to 75.2 s, or
    // 0.752 of 100.
    Play(39.7);
    EXPECT_EQ(State(1), SBonusSlot::State_Charging);
    Play(0.3);
    EXPECT_EQ(State(1), SBonusSlot::State_Ready);
    EXPECT_NEAR(bar->GetBar()->GetPercent(), 0.752f, 0.002f);
}

TEST_F(GameBonusManagerTest, AUseSpendsTheBarUpToTheBonussUpperEdgeAndItChargesAgain) {
    bar->SetBonusType(0);
    Play(35.2);
    ASSERT_EQ(State(0), SBonusSlot::State_Ready);
    // Its button's click is the use.
    Button(0)->GetCallback()(Button(0), ui::ButtonEvent_Clicked);
    EXPECT_EQ(State(0), SBonusSlot::State_Active);
    // The use costs the 35 s up to the upper edge, not the whole bar: 35.2 - 35 = 0.2 s are left.
    EXPECT_NEAR(bar->GetElapsed(), 0.2f, 0.001f);
    EXPECT_EQ(profile->trophies["trophy_18"], 1);
    EXPECT_TRUE(bar->IsUsed(0));
    // 40 more seconds bring the bar to 0.4 only: the second bonus is not ready.
    Play(40.0);
    // The bar stands at 40.2 s, which is past the first bonus's 35 s but short of the second one's
    // 75 s.
    EXPECT_EQ(State(1), SBonusSlot::State_Charging);
    EXPECT_NEAR(bar->GetElapsed(), 40.2f, 0.01f);
    // Its effect ran out after 10 s and it charged anew.
    EXPECT_EQ(State(0), SBonusSlot::State_Ready);
}

TEST_F(GameBonusManagerTest, AnActiveBonusRunsItsEffectForItsWorkTimeThenChargesAgain) {
    bar->SetBonusType(0);
    float effect = 0.0f;
    EXPECT_FALSE(bar->GetActiveEffect(0, effect));
    // Activating directly does not ask for a charged bar; here nothing has been charged yet.
    bar->ActivateBonus(0);
    ASSERT_TRUE(bar->GetActiveEffect(0, effect));
    // The effect and the 10 s of work come from the config entry at the bonus's id, here the first
    // one.
    EXPECT_EQ(effect, 1.5f);
    EXPECT_FALSE(bar->GetActiveEffect(1, effect));
    Play(9.9);
    EXPECT_TRUE(bar->IsSlotActive(0));
    Play(0.2);
    EXPECT_FALSE(bar->IsSlotActive(0));
    // About 10 s of charging is far below the 35 s needed, so the slot goes back to charging and
    // not to ready.
    EXPECT_EQ(State(0), SBonusSlot::State_Charging);
    EXPECT_TRUE(bar->GetSlot(0).chargingLook->IsVisible());
    EXPECT_FALSE(bar->GetActiveEffect(0, effect));
    // Slots outside 0 to 2 are answered with false and must not be used as an index.
    EXPECT_FALSE(bar->GetActiveEffect(-1, effect));
    EXPECT_FALSE(bar->GetActiveEffect(3, effect));
}

TEST_F(GameBonusManagerTest, UsingTheUpperOfTwoReadyBonusesUnreadiesTheLowerOne) {
    bar->SetBonusType(0);
    Play(75.2);
    ASSERT_EQ(State(0), SBonusSlot::State_Ready);
    ASSERT_EQ(State(1), SBonusSlot::State_Ready);
    bar->ActivateBonus(1);
    // Using the second bonus leaves 75.2 - 75 = 0.2 s on the bar; one turn then lets the lower
    // slot see that it is no longer covered.
    Play(0.1);
    EXPECT_EQ(State(0), SBonusSlot::State_Charging);
    EXPECT_TRUE(bar->GetSlot(0).fill->IsVisible());
    EXPECT_FALSE(bar->GetSlot(0).readyLook->IsVisible());
    // With 0.3 s of 100 the bar is below the slot's lower edge of 0.25, so the fill is exactly
    // empty, not slightly negative.
    EXPECT_EQ(bar->GetSlot(0).fill->GetCrop().y, 0.0f);
}

TEST_F(GameBonusManagerTest, TheRelaxedModePlacesNoTimeStopAndABarOfOnlyThatIsHidden) {
    profile->mode = IGameProfile::kRelaxedMode;
    // Group 1 holds ids 0 and 2. Only the time stop is left out in this mode, so the bar still
    // shows for the first bonus, while group 2 has nothing left to place.
    bar->SetBonusType(1);
    EXPECT_EQ(State(0), SBonusSlot::State_Charging);
    EXPECT_EQ(State(2), SBonusSlot::State_Off);
    EXPECT_FALSE(Button(2)->IsVisible());
    EXPECT_TRUE(bar->GetPanel()->IsVisible());
    bar->SetBonusType(2);
    EXPECT_EQ(State(2), SBonusSlot::State_Off);
    EXPECT_FALSE(bar->GetPanel()->IsVisible());
    profile->mode = 0;
    // The mode is looked at when the type is set, so the same type has to be set again for the
    // change to show.
    bar->SetBonusType(2);
    EXPECT_EQ(State(2), SBonusSlot::State_Charging);
    EXPECT_TRUE(bar->GetPanel()->IsVisible());
}

TEST_F(GameBonusManagerTest, CheatsAndTheFKeyFillTheBarAtOnce) {
    bar->SetBonusType(0);
    m_app.GetConfigStore().SetBool("cheats", true);
    m_app.GetInput().SetKeyDown(CGameBonusManager::kKeyF, true);
    // One turn alone would bring the bar to 0.1 s of 100, so two ready slots can only come from
    // the fill.
    Turn(100.0);
    EXPECT_EQ(State(0), SBonusSlot::State_Ready);
    EXPECT_EQ(State(1), SBonusSlot::State_Ready);
    m_app.GetInput().SetKeyDown(CGameBonusManager::kKeyF, false);
}

TEST_F(GameBonusManagerTest, TheBarStandsBeforeTheStartClick) {
    bar->SetBonusType(0);
    scene->SetWaitingForStart(true);
    Play(5.0);
    EXPECT_EQ(bar->GetElapsed(), 0.0f);
}

TEST_F(GameBonusManagerTest, AllThreeBonusesUsedInALevelAdvanceTheSecondTrophy) {
    m_app.GetConfigStore().SetInt("morvane_version", 2);
    bar->SetBonusType(0);
    bar->ActivateBonus(0);
    bar->ActivateBonus(1);
    EXPECT_EQ(profile->trophies["trophy_23"], 0);
    // Group 0 does not place id 2, yet activating it directly still counts as a use, which makes
    // three.
    bar->ActivateBonus(2);
    EXPECT_EQ(profile->trophies["trophy_18"], 3);
    EXPECT_EQ(profile->trophies["trophy_23"], 1);
    // A new level counts afresh.
    bar->SetBonusType(0);
    EXPECT_FALSE(bar->IsUsed(0));
}

// Version 1 counts the level's used boosters with its bonuses; later versions count the
// bonuses alone, up to "trophy_bonus_count".
TEST_F(GameBonusManagerTest, WhatAdvancesTheSecondTrophyDependsOnTheVersion) {
    // With version 1, two bonuses and one booster make three and earn the trophy, and a threshold
    // of 2 does not help two bonuses alone. With version 2 the booster adds nothing, so two
    // bonuses miss a threshold of 3 but meet one of 2.
    const struct {
        int version;
        int threshold;  // "trophy_bonus_count" (3, the default, in the sample)
        int boosters;
        int trophy;  // after two bonuses
    } cases[] = {{1, 3, 1, 1}, {1, 3, 0, 0}, {1, 2, 0, 0}, {2, 3, 1, 0}, {2, 2, 0, 1}, {3, 2, 5, 1}, {4, 3, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version) + ", threshold " + std::to_string(c.threshold) +
                     ", boosters " + std::to_string(c.boosters));
        m_app.GetConfigStore().SetInt("morvane_version", c.version);
        m_app.GetConfigStore().SetInt("trophy_bonus_count", c.threshold);
        // The profile lasts through the whole loop, so awards of an earlier case have to go.
        profile->trophies.clear();
        // The number is captured by value, so the counter stays valid if the shared bar keeps it
        // after the test.
        bar->SetUsedBoosterCounter([n = c.boosters] { return n; });
        // Setting the type also clears the marks of used bonuses, so each case starts from none.
        bar->SetBonusType(0);
        bar->ActivateBonus(0);
        bar->ActivateBonus(1);
        EXPECT_EQ(profile->trophies["trophy_23"], c.trophy);
    }
}

TEST_F(GameBonusManagerTest, TheHoverAreasNameTheirBonusInTheInfoPanel) {
    bar->SetBonusType(0);
    ui::CBaseWidget* area = bar->GetSlot(1).hoverArea;
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(bar->OnBonusAreaEvent(area, ui::WidgetEvent_MouseEnter), ui::ReturnCodes_Handled);
    EXPECT_EQ(bar->GetHoverMessage(), "info_panel_bonus_1");
    EXPECT_EQ(bar->OnBonusAreaEvent(area, ui::WidgetEvent_MouseDownInside), ui::ReturnCodes_NotHandled);
    EXPECT_EQ(bar->OnBonusAreaEvent(area, ui::WidgetEvent_MouseLeave), ui::ReturnCodes_Handled);
    EXPECT_EQ(bar->GetHoverMessage(), "");
    // Through the area's own listener, as the pointer walk reaches it.
    ui::CBaseWidget_EventData data;
    // This slot is not placed and its area is disabled, but calling the listener directly goes
    // past that and still names the bonus.
    EXPECT_EQ(bar->GetSlot(2).hoverArea->GetListener()(bar->GetSlot(2).hoverArea, ui::WidgetEvent_MouseEnter, data),
              ui::ReturnCodes_Handled);
    EXPECT_EQ(bar->GetHoverMessage(), "info_panel_bonus_2");
}

TEST_F(GameBonusManagerTest, ABonusTypeWithoutAGroupHidesTheBarAndSaysSo) {
    // The file has groups 0 to 2, so 3 is just past the end and -1 just before the start.
    for (int type : {3, -1}) {
        SCOPED_TRACE(type);
        // A playable group goes first, so that there are placed slots and a visible panel for the
        // bad type to clear.
        bar->SetBonusType(0);
        testing::internal::CaptureStdout();
        bar->SetBonusType(type);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(ErrorLines(output).size(), 1u) << output;
        EXPECT_FALSE(bar->GetPanel()->IsVisible());
        for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(State(slot), SBonusSlot::State_Off);
        // Nothing to fill: the bar neither moves nor readies anything.
        Play(1.0);
        EXPECT_EQ(bar->GetElapsed(), 0.0f);
    }
}

TEST_F(GameBonusManagerTest, TheBarOutlivesItsScenesPanelAndTakesTheNextScenesOne) {
    bar->SetBonusType(0);
    scene->Destroy();
    // The bar's pointers are checked only after the flush, when the destroyed scene's widgets are
    // really gone.
    widget_test::CWidgetRegistry::GetInstance().Flush();
    EXPECT_EQ(bar->GetPanel(), nullptr);
    EXPECT_EQ(bar->GetSlot(0).button, nullptr);
    // Without a panel the bonus still runs: its state and effect do not depend on having widgets.
    bar->SetBonusType(0);
    bar->ActivateBonus(0);
    EXPECT_TRUE(bar->IsSlotActive(0));

    scene = CSceneDuskmoor::Create();
    made.push_back(scene);
    // Init looks the panel up again, now in the new scene.
    bar->Init();
    ASSERT_NE(bar->GetPanel(), nullptr);
    EXPECT_EQ(bar->GetPanel()->GetParent(), scene);
}

// ---- bad entries of the file ----

struct FileCase {
    const char* name;
    const char* group;
    // The group's entries once read, and the slots the group places.
    size_t entries;
    // In rising order, since the test collects the slots from 0 to 2.
    std::vector<int> placed;
    // Error lines expected while the file is read; placing the group afterwards must add none.
    size_t errors;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

class BonusFileTest : public GameBonusManagerTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(BonusFileTest, BadEntriesAreReportedAndLeftOutWhileTheRestPlays) {
    const FileCase c = GetParam();
    // The config lists two bonuses only, so an entry with id 2 is in range but has no settings of
    // its own.
    fs.files[CGameBonusManager::kConfigPath] =
        std::string("<b><config><bonus effect='1.5' work='10'/><bonus effect='2' work='12'/></config><bonuses>") +
        c.group + "</bonuses></b>";
    // The cache may still hold the text that SetUp loaded; releasing it makes the reload read the
    // new one.
    cache->ReleaseUnused();
    testing::internal::CaptureStdout();
    bar->ReloadConfig();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ErrorLines(output).size(), c.errors) << output;
    ASSERT_EQ(bar->GetGroups().size(), 1u);
    EXPECT_EQ(bar->GetGroups()[0].entries.size(), c.entries);
    testing::internal::CaptureStdout();
    bar->SetBonusType(0);
    EXPECT_EQ(ErrorLines(testing::internal::GetCapturedStdout()).size(), 0u);
    std::vector<int> placed;
    for (int slot = 0; slot < 3; ++slot)
        if (State(slot) != SBonusSlot::State_Off) placed.push_back(slot);
    EXPECT_EQ(placed, c.placed);
    // Twice the 10 s of the groups whose time can be read, so the bar is also driven past its full
    // charge.
    Play(20.0);
}

// A refused count gives way to the number of listed bonuses: -4 with two listed gives 2 entries,
// 101 with one gives 1. A count of 100 is kept and makes 100 entries; the unlisted ones act as id
// 0, which is why slot 0 is placed beside slot 1. Bad ids stay among the entries but are not
// placed.
INSTANTIATE_TEST_SUITE_P(
    Entries, BonusFileTest,
    ::testing::Values(
        FileCase{"id_outside_0_to_2",
                 "<bonus_group time='10' count='3' radius='0.1'><bonus id='5' percent='0.2'/>"
                 "<bonus id='-1' percent='0.4'/><bonus id='1' percent='0.6'/></bonus_group>",
                 3, {1}, 2},
        FileCase{"id_without_config_bonus",
                 "<bonus_group time='10' count='1' radius='0.1'><bonus id='2' percent='0.5'/></bonus_group>", 1, {2}, 1},
        FileCase{"negative_count",
                 "<bonus_group time='10' count='-4' radius='0.1'><bonus id='0' percent='0.2'/>"
                 "<bonus id='1' percent='0.6'/></bonus_group>",
                 2, {0, 1}, 1},
        FileCase{"huge_count",
                 "<bonus_group time='10' count='99999999999' radius='0.1'><bonus id='1' percent='0.6'/></bonus_group>",
                 1, {1}, 1},
        FileCase{"count_101",
                 "<bonus_group time='10' count='101' radius='0.1'><bonus id='0' percent='0.6'/></bonus_group>", 1, {0}, 1},
        FileCase{"count_100_kept",
                 "<bonus_group time='10' count='100' radius='0.1'><bonus id='1' percent='0.6'/></bonus_group>", 100,
                 {0, 1}, 0},
        FileCase{"not_a_number",
                 "<bonus_group time='nan' count='1' radius='0.1'><bonus id='0' percent='0.6'/></bonus_group>", 1, {0}, 1}));

TEST_F(GameBonusManagerTest, ACutOffFileIsReportedAndTheLevelPlaysWithoutTheBar) {
    // The cut comes right after the config block, before the first group, so nothing playable can
    // be read.
    fs.files[CGameBonusManager::kConfigPath] = std::string(kBonuses).substr(0, 120);
    cache->ReleaseUnused();
    testing::internal::CaptureStdout();
    bar->ReloadConfig();
    bar->SetBonusType(0);
    Play(1.0);
    const std::string output = testing::internal::GetCapturedStdout();
    // A lower bound, since more than one layer may report the same broken file.
    EXPECT_GE(ErrorLines(output).size(), 2u) << output;
    EXPECT_NE(output.find(CGameBonusManager::kConfigPath), std::string::npos) << output;
    EXPECT_TRUE(bar->GetGroups().empty());
    EXPECT_FALSE(bar->GetPanel()->IsVisible());
}

}  // namespace
