// The worker's and the hero's looks, built from the sample game's layouts and generated frames.
#include <gtest/gtest.h>

#include <string>

#include "GLDrawing.h"
#include "MemoryFileSystem.h"
#include "PersonTestSupport.h"
#include "core/Random.h"
#include "helpers/SpriteAnimationWidget.h"
#include "managers/EngineWidgetTypes.h"
#include "managers/WidgetRegistry.h"
#include "particles/EmmiterWidget.h"
#include "persons/Morvane.h"
#include "persons/Worker.h"

using namespace person_test;
using QVX::stratum::managers::CWidgetRegistry;
using QVX::stratum::particles::CEmmiterWidget;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::CSpriteAnimationWidget;

namespace {

class PersonLooksTest : public PersonTest {
protected:
    void SetUp() override {
        PersonTest::SetUp();
        QVX::stratum::managers::RegisterEngineWidgetTypes();
        // Comes after the base set-up, so the values filled in here are the ones the persons find
        // in services.
        gl.Fill(services);
    }
    static CSpriteAnimationWidget* Sprite(CBaseWidget* clip) { return dynamic_cast<CSpriteAnimationWidget*>(clip); }
    // Looks at direct children only. That is enough for the persons' emitters, which hang in the
    // layer and not under the person.
    int EmittersIn(const CBaseWidget* parent) const {
        int n = 0;
        for (const CBaseWidget* child : parent->GetChildren()) n += dynamic_cast<const CEmmiterWidget*>(child) ? 1 : 0;
        return n;
    }

    GLDrawing<> gl;
    // A layout of a test's own; outlives the widgets that hold its resources.
    MemoryFileSystem memory;
    QVX::CTextureManager memoryTextures;
    QVX::CResourceManager memoryCache{memory, &memoryTextures};
};

TEST_F(PersonLooksTest, WorkerLayoutGivesEveryGroupTheStandingClipAndBothEmitters) {
    // Missing tags are reported on standard output while the person is being made, so the capture
    // has to open before MakeOnLayer.
    testing::internal::CaptureStdout();
    CWorker* worker = MakeOnLayer<CWorker>();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("lacks"), std::string::npos) << out;
    ASSERT_NE(worker->GetIdleClip(), nullptr);
    EXPECT_EQ(worker->GetCurrentClip(), worker->GetIdleClip());
    for (int g = 0; g < CWorker::Group_Count; ++g)
        for (int d = 0; d < 8; ++d) {
            CBaseWidget* clip = worker->GetClip(CWorker::EClipGroup(g), d);
            ASSERT_NE(clip, nullptr);
            EXPECT_EQ(clip->GetTag(), CWorker::ClipTag(CWorker::EClipGroup(g), d));
            EXPECT_EQ(clip->GetHotSpotType(), QVX::HS_MD);
            // Only the clip being shown is a child of the worker. At this point that is the idle
            // clip, so the group clips have no parent.
            EXPECT_EQ(clip->GetParent(), nullptr);
        }
    EXPECT_EQ(worker->GetClip(CWorker::Group_Jump, 3), worker->GetClip(CWorker::Group_Walk, 3));
    // The loop above compares tags with ClipTag itself and would pass if its numbering moved.
    // These literal numbers tie it to the layout.
    EXPECT_EQ(worker->GetClip(CWorker::Group_Clear, 0)->GetTag(), 1400);
    EXPECT_EQ(worker->GetClip(CWorker::Group_Repair, 0)->GetTag(), 1500);
    // The emitters sit in the worker's parent, stopped; the trail's layout place is its offset.
    ASSERT_NE(worker->GetTrailEmitter(), nullptr);
    ASSERT_NE(worker->GetDustEmitter(), nullptr);
    EXPECT_EQ(worker->GetTrailEmitter()->GetParent(), layer);
    EXPECT_EQ(worker->GetDustEmitter()->GetParent(), layer);
    EXPECT_TRUE(worker->GetTrailEmitter()->IsStopped());
    // The place from the layout is taken off the emitter and kept as an offset, which leaves the
    // emitter itself at zero. OnMove later adds the offset to the worker's position.
    EXPECT_EQ(worker->GetTrailOffset(), Vector(0, -2, 0));
    EXPECT_EQ(worker->GetTrailEmitter()->GetPosition(), Vector());
    ASSERT_NE(worker->GetShadow(), nullptr);
    EXPECT_FALSE(worker->GetShadow()->IsVisible());
    EXPECT_FLOAT_EQ(worker->GetShadow()->GetScale().x, 0.75f);
}

TEST_F(PersonLooksTest, HeroLayoutWithoutTheOptionalGroupLoadsSilently) {
    testing::internal::CaptureStdout();
    CMorvane* hero = MakeOnLayer<CMorvane>();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("lacks"), std::string::npos) << out;
    // Initialisation loads the default layout but leaves the skin name empty. The first ChangeSkin
    // to that same path therefore still loads, which RepeatedSkinChangeDoesNothing relies on.
    EXPECT_TRUE(hero->GetSkin().empty());
    ASSERT_NE(hero->GetStandingClip(), nullptr);
    EXPECT_EQ(hero->GetCurrentClip(), hero->GetStandingClip());
    EXPECT_TRUE(hero->GetStandingClip()->IsVisible());
    for (int d = 0; d < 8; ++d) {
        // The research group is the optional one: without its tags it shares the walking clips,
        // direction by direction, and no message is printed.
        EXPECT_EQ(hero->GetClip(CMorvane::Group_Research, d), hero->GetClip(CMorvane::Group_Walk, d));
        EXPECT_EQ(hero->GetClip(CMorvane::Group_Bat, d)->GetTag(), 1400 + d);
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(hero->GetLadderClip(i)->GetTag(), 1500 + i);
    ASSERT_NE(hero->GetPuffEmitter(), nullptr);
    EXPECT_EQ(hero->GetPuffEmitter()->GetParent(), layer);
    EXPECT_EQ(hero->GetPuffOffset(), Vector(0, -20, 0));
    EXPECT_TRUE(hero->GetShadow()->IsVisible());
}

// Mended: missing tags are said once and stood in for, never followed as null.
TEST_F(PersonLooksTest, LayoutMissingMandatoryTagsIsReportedOnceAndStillWalks) {
    // Holds the walking tags 1000 to 1007, the idle clip 1300 and one emitter, 998. The carrying
    // groups and the other emitter, 999, are left out on purpose.
    memory.files["xml/screens/game/thin.xml"] =
        "<screen>"
        "<object type=\"sprite_animation\" tag=\"1000\"/><object type=\"sprite_animation\" tag=\"1001\"/>"
        "<object type=\"sprite_animation\" tag=\"1002\"/><object type=\"sprite_animation\" tag=\"1003\"/>"
        "<object type=\"sprite_animation\" tag=\"1004\"/><object type=\"sprite_animation\" tag=\"1005\"/>"
        "<object type=\"sprite_animation\" tag=\"1006\"/><object type=\"sprite_animation\" tag=\"1007\"/>"
        "<object type=\"sprite_animation\" tag=\"1300\"/><object type=\"particle\" tag=\"998\"/>"
        "</screen>";
    services.cache = &memoryCache;
    services.files = &memory;
    CWorker* worker = MakeOnLayer<CWorker>();
    CWorker* second = MakeOnLayer<CWorker>();
    // Opened after both workers are made, so whatever their initialisation prints about the
    // default layout stays out of the text searched below.
    testing::internal::CaptureStdout();
    worker->ChangeSkin("xml/screens/game/thin.xml");
    second->ChangeSkin("xml/screens/game/thin.xml");
    const std::string out = testing::internal::GetCapturedStdout();
    // Neighbouring tags are folded into ranges, so the sixteen missing clips read as two spans.
    const size_t line = out.find("'xml/screens/game/thin.xml' lacks the tags 1100-1107 1200-1207");
    ASSERT_NE(line, std::string::npos) << out;
    EXPECT_NE(out.find(" 999", line), std::string::npos) << out;
    // The file name starts 18 characters into the match, so searching from 20 skips the first
    // report. A hit would mean that the second worker had reported the same layout again.
    EXPECT_EQ(out.find("thin.xml' lacks", line + 20), std::string::npos) << out;

    // A missing group borrows the walking clip of the same direction, so carrying towards 5 looks
    // like walking towards 5.
    EXPECT_EQ(worker->GetClip(CWorker::Group_Carry, 5), worker->GetClip(CWorker::Group_Walk, 5));
    EXPECT_EQ(worker->GetTrailEmitter(), nullptr);
    ASSERT_NE(worker->GetDustEmitter(), nullptr);
    Line({{0, 0, 0}, {40, 30, 0}});
    worker->PlaceAtPoint(0);
    worker->GoToPoint(1);
    worker->Update(0.1f);
    // The way to (40, 30) points about 127 degrees clockwise from up. The nearest multiple of 45
    // is 135, which is direction 3.
    EXPECT_EQ(worker->GetCurrentClip(), worker->GetClip(CWorker::Group_Walk, 3));
    worker->Update(1.0f);
    EXPECT_EQ(worker->GetState(), CPerson::State_Idle);
}

// A hero layout that lacks even its standing clip: said once, and every clip the hero may show
// is an empty stand-in rather than nothing.
TEST_F(PersonLooksTest, HeroLayoutWithoutItsTagsIsReportedOnceAndNeverShowsANullClip) {
    memory.files["xml/screens/game/bare.xml"] = "<screen/>";
    CMorvane* hero = MakeOnLayer<CMorvane>();
    CMorvane* second = MakeOnLayer<CMorvane>();
    // Swapped after the heroes are made, unlike in the test above: they start with the full game
    // layout and lose it through ChangeSkin, which reads services at the time of the call.
    services.cache = &memoryCache;
    services.files = &memory;
    testing::internal::CaptureStdout();
    hero->ChangeSkin("xml/screens/game/bare.xml");
    second->ChangeSkin("xml/screens/game/bare.xml");
    const std::string out = testing::internal::GetCapturedStdout();
    const size_t line = out.find("'xml/screens/game/bare.xml' lacks the tags 1300 1000-1007");
    ASSERT_NE(line, std::string::npos) << out;
    EXPECT_EQ(out.find("bare.xml' lacks", line + 20), std::string::npos) << out;

    ASSERT_NE(hero->GetStandingClip(), nullptr);
    EXPECT_EQ(hero->GetCurrentClip(), hero->GetStandingClip());
    // With no walking clips to borrow, the groups fall back one step further, to the standing
    // clip, which is itself an empty widget here.
    for (int g = 0; g < CMorvane::Group_Count; ++g)
        for (int d = 0; d < 8; ++d) EXPECT_EQ(hero->GetClip(CMorvane::EClipGroup(g), d), hero->GetStandingClip());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(hero->GetLadderClip(i), hero->GetStandingClip());
    EXPECT_EQ(hero->GetPuffEmitter(), nullptr);
    Line({{0, 0, 0}, {40, 30, 0}});
    // A point's type takes effect when it is left, and the last point of a route sets none. The
    // path 0, 1, 0 therefore leaves the jump point once, and the hero has to change its look with
    // no clips of its own.
    Road().GetPoint(1)->type = SGamePoint::kJump;
    hero->PlaceAtPoint(0);
    hero->SetPath({0, 1, 0});
    for (int i = 0; i < 20; ++i) hero->Update(0.1f);
    EXPECT_EQ(hero->GetState(), CPerson::State_Idle);
    EXPECT_EQ(hero->GetForm(), 1);
    EXPECT_EQ(hero->GetCurrentClip(), hero->GetStandingClip());
}

TEST_F(PersonLooksTest, OneClipChildAtATimeAndShowingNeverRestartsIt) {
    CWorker* worker = MakeOnLayer<CWorker>();
    CBaseWidget* walk = worker->GetClip(CWorker::Group_Walk, 2);
    CBaseWidget* carry = worker->GetClip(CWorker::Group_Carry, 2);
    worker->SetAnimation(walk);
    // Two steps move the clip on by two frames. The extra thousandth keeps the summed time clear
    // of the frame border, where rounding could leave it one frame short.
    for (int i = 0; i < 2; ++i) worker->Update(0.101f);
    ASSERT_EQ(Sprite(walk)->GetCurrentIndex(), 2);
    worker->SetAnimation(carry);
    // Coming back finds frame 2 again: a clip taken off is detached and stops updating, but it is
    // neither rewound nor freed.
    worker->SetAnimation(walk);
    EXPECT_EQ(Sprite(walk)->GetCurrentIndex(), 2);
    int clips = 0;
    for (CBaseWidget* child : worker->GetChildren()) clips += Sprite(child) ? 1 : 0;
    EXPECT_EQ(clips, 1);
    EXPECT_EQ(walk->GetParent(), worker);
    EXPECT_TRUE(walk->IsVisible() && !walk->IsDisabled() && walk->IsUpdatable());
    EXPECT_EQ(carry->GetParent(), nullptr);
    // Being detached is not enough; the clip is also hidden and switched off, and showing it again
    // has to undo both.
    EXPECT_FALSE(carry->IsVisible() || carry->IsUpdatable());
    EXPECT_EQ(worker->GetIdleClip()->GetParent(), nullptr);
}

TEST_F(PersonLooksTest, FoodTreeClipPlaysItsSoundOnItsFrames) {
    CWorker* worker = MakeOnLayer<CWorker>();
    worker->SetAnimation(worker->GetClip(CWorker::Group_FoodTree, 0));
    // Frames 0, 1, 212, 253 and round again.
    for (int i = 0; i < 4; ++i) worker->Update(0.101f);
    // Four steps give two sounds, so the sound belongs to certain frames and not to each step.
    // Comparing the whole list also rules out any other sound.
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"game_carry_tree", "game_carry_tree"}));
}

TEST_F(PersonLooksTest, WorkerDepthWaitsForEightUnitsOnLayerZeroAndFollowsEveryMoveAbove) {
    CWorker* worker = MakeOnLayer<CWorker>();
    CBaseWidget* marker = Make("marker");
    marker->SetLayer(5);
    layer->AddChild(marker);
    // On field layer 0 the depth changes only after 8 units of y: 7.9 keeps 0, 8.5 gives 8, and 12
    // is just 3.5 further and keeps 8. On layer 1 it is 1000 plus y cut to a whole number, so 21.5
    // gives 1021. The trail lies 200 lower, subtracted before the cut: 8.5 - 200 is -191.5, which
    // becomes -191 and not -192.
    const struct {
        int32_t fieldLayer;
        float y;
        int32_t layer;
        int32_t trailLayer;
    } steps[] = {{0, 5, 0, 0},         {0, 7.9f, 0, 0},       {0, 8.5f, 8, -191},    {0, 12, 8, -191},
                 {1, 20, 1020, 820}, {1, 21, 1021, 821}, {1, 21.5f, 1021, 821}};
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.fieldLayer << " " << s.y);
        worker->SetFieldLayer(s.fieldLayer);
        worker->OnMove(Vector(3, s.y, 0));
        EXPECT_EQ(worker->GetLayer(), s.layer);
        EXPECT_EQ(worker->GetTrailEmitter()->GetLayer(), s.trailLayer);
        // The emission offset follows even the moves that leave the depth alone. It is the
        // position plus the trail offset of (0, -2).
        EXPECT_EQ(worker->GetTrailEmitter()->GetEmissionOffset(), Vector(3, s.y - 2, 0));
    }
    // Re-sorted: the worker now follows the marker.
    const auto& children = layer->GetChildren();
    // The marker has depth 5 and was added after the worker, so the worker can be last only if the
    // layer sorted its children again once it reached 1021.
    EXPECT_EQ(children.back(), worker);
}

TEST_F(PersonLooksTest, HeroDepthFollowsEveryMoveWithThePuffJustAbove) {
    CMorvane* hero = MakeOnLayer<CMorvane>();
    hero->SetFieldLayer(1);
    hero->OnMove(Vector(10, 3.5f, 0));
    // 1000 for the field layer plus 3.5 cut to 3; the puff sits one above that. Its emission
    // offset is 3.5 - 20 = -16.5.
    EXPECT_EQ(hero->GetLayer(), 1003);
    EXPECT_EQ(hero->GetPuffEmitter()->GetLayer(), 1004);
    EXPECT_EQ(hero->GetPuffEmitter()->GetEmissionOffset(), Vector(10, -16.5f, 0));
}

TEST_F(PersonLooksTest, RepeatedSkinChangeDoesNothing) {
    CWorker* worker = MakeOnLayer<CWorker>();
    CBaseWidget* clip = worker->GetClip(CWorker::Group_Break, 4);
    CBaseWidget* shadow = worker->GetShadow();
    worker->ChangeSkin(CWorker::kDefaultSkin);
    // Equal pointers show that nothing was loaded, since a load would have built new clips. The
    // worker, unlike the hero, remembers its default skin from initialisation.
    EXPECT_EQ(worker->GetClip(CWorker::Group_Break, 4), clip);
    EXPECT_EQ(worker->GetShadow(), shadow);

    // Right after its initialisation the hero loads the same path again, then no more.
    CMorvane* hero = MakeOnLayer<CMorvane>();
    CBaseWidget* standing = hero->GetStandingClip();
    hero->ChangeSkin(CMorvane::kDefaultSkin);
    EXPECT_NE(hero->GetStandingClip(), standing);
    standing = hero->GetStandingClip();
    hero->ChangeSkin(CMorvane::kDefaultSkin);
    EXPECT_EQ(hero->GetStandingClip(), standing);
}

TEST_F(PersonLooksTest, WalkingHeroGetsANewStandingClipHiddenUntilItsNextDirection) {
    Line({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    CMorvane* hero = MakeOnLayer<CMorvane>();
    hero->PlaceAtPoint(0);
    hero->GoToPoint(2);
    hero->Update(0.1f);
    ASSERT_EQ(hero->GetCurrentClip(), hero->GetClip(CMorvane::Group_Walk, 2));
    // The doubled slash names the same file but is a different string, so it is not taken for the
    // current skin and the layout loads again.
    hero->ChangeSkin("xml/screens/game//morvane.xml");
    EXPECT_EQ(hero->GetCurrentClip(), hero->GetStandingClip());
    // A walking hero must not flash its standing pose. The new clip stays hidden until a change of
    // direction picks a walking clip, here at the bend where 2 turns into 4.
    EXPECT_FALSE(hero->GetStandingClip()->IsVisible());
    hero->Update(0.5f);
    EXPECT_EQ(hero->GetCurrentClip(), hero->GetClip(CMorvane::Group_Walk, 4));
    EXPECT_TRUE(hero->GetCurrentClip()->IsVisible());
}

// Mended: a skin change frees the clips the person took off itself and its old emitters.
TEST_F(PersonLooksTest, HundredSkinChangesLeaveNoEmitterOrWidgetBehind) {
    CWorker* worker = MakeOnLayer<CWorker>();
    CMorvane* hero = MakeOnLayer<CMorvane>();
    auto& registry = CWidgetRegistry::GetInstance();
    // Flushed before both counts, so that widgets waiting to be removed do not blur the
    // comparison.
    registry.Flush();
    const size_t live = registry.GetLiveCount();
    // Two spellings of one file, so each change loads.
    const char* paths[] = {"xml/screens/game//worker.xml", CWorker::kDefaultSkin};
    const char* heroPaths[] = {"xml/screens/game//morvane.xml", CMorvane::kDefaultSkin};
    for (int i = 0; i < 100; ++i) {
        // The first change uses the doubled slash because the worker already holds the default
        // spelling, and repeating that would load nothing.
        worker->ChangeSkin(paths[i % 2]);
        hero->ChangeSkin(heroPaths[i % 2]);
        // Puts the idle clip aside, so the next change has to free a detached clip that no parent
        // would delete.
        worker->SetAnimation(worker->GetClip(CWorker::Group_Walk, i % 8));
    }
    registry.Flush();
    // The worker's trail and dust and the hero's puff. An emitter left behind by a change would
    // add to this number, as emitters live in the layer and do not go with the person's children.
    EXPECT_EQ(EmittersIn(layer), 3);
    EXPECT_EQ(registry.GetLiveCount(), live);
}

TEST_F(PersonLooksTest, TrailStaysOffWhileTheWorkerRestsAtHome) {
    CWorker* worker = MakeOnLayer<CWorker>();
    worker->SetJob(16);
    // Started by hand, so the next check shows Update stopping it and not merely leaving it off.
    worker->GetTrailEmitter()->Play(0.0f);
    worker->Update(0.016f);
    EXPECT_TRUE(worker->GetTrailEmitter()->IsStopped());
}

TEST_F(PersonLooksTest, FirstWalkShowsTheWorkerAndItsShadow) {
    Line({{0, 0, 0}, {0, 50, 0}});
    CWorker* worker = MakeOnLayer<CWorker>();
    worker->SetVisible(false);
    worker->PlaceAtPoint(0);
    worker->GoToPoint(1);
    // Checked before any Update: GoToPoint itself shows the worker and its shadow. The walking
    // clip comes with the first frame.
    EXPECT_TRUE(worker->IsVisible());
    EXPECT_TRUE(worker->GetShadow()->IsVisible());
    worker->Update(0.01f);
    EXPECT_EQ(worker->GetCurrentClip(), worker->GetClip(CWorker::Group_Walk, 4));
}

TEST_F(PersonLooksTest, WorkerVoiceIsAZombieCallAboutHalfTheTime) {
    CWorker* worker = MakeOnLayer<CWorker>();
    // A fixed seed makes the draws repeatable. Around 100 of the 200 calls should speak, and the
    // limits of 60 and 140 leave wide room.
    QVX::SeedRand15(7);
    for (int i = 0; i < 200; ++i) worker->PlayRandomVoice();
    EXPECT_GT(sounds.played.size(), 60u);
    EXPECT_LT(sounds.played.size(), 140u);
    for (const std::string& name : sounds.played) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It has to stop the test on failure, because stoi below throws when no digit
        // follows.
        ASSERT_EQ(name.rfind("person_zombie_", 0), 0u) << name;
        // The prefix is 14 characters long, so person_zombie_3 leaves 3.
        const int n = std::stoi(name.substr(14));
        EXPECT_TRUE(n >= 1 && n <= 5) << name;
    }
}

}  // namespace
