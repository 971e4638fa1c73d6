/*
 * Steps sprite animations and checks which frame they show, when they end and what they trigger. A
 * sprite keeps a list of frame numbers and an index into it; the number at the index names the
 * picture file, so index and frame number differ as soon as the list does not start at 0. Tests
 * step either directly with NextFrame or by time with Play and Update, and read the result from
 * the sprite's image. The last tests build sprites from layout text and check the attributes, the
 * texture references and the error messages.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../ui/ImageTestSupport.h"
#include "core/Random.h"
#include "core/Render.h"
#include "helpers/BaseAction.h"
#include "helpers/SpriteAnimationWidget.h"
#include "managers/EngineWidgetTypes.h"
#include "ui/ImageWidget.h"

using namespace widget_test;
using namespace QVX::stratum::ui;

namespace {

// Counts its starts and its deletion in integers that belong to the test. Either pointer may be
// null to leave that count out. A counter that is passed in must outlive the action, since the
// destructor writes to it.
class CountingAction : public QVX::stratum::helpers::CBaseAction {
public:
    CountingAction(int* starts, int* frees) : m_starts(starts), m_frees(frees) {}
    ~CountingAction() override {
        if (m_frees) ++*m_frees;
    }
    void Start() override {
        CBaseAction::Start();
        if (m_starts) ++*m_starts;
    }

private:
    int* m_starts;
    int* m_frees;
};

class SpriteTest : public ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        // Frames 0 to 24 exist as files. The highest one used is 24, by the random test, which
        // takes 5 frames from 20.
        for (int n = 0; n < 25; ++n) WriteFrame(n);
    }
    CSpriteAnimationWidget* MakeSprite() {
        CSpriteAnimationWidget* sprite = CSpriteAnimationWidget::Create();
        made.push_back(sprite);
        return sprite;
    }
    // Frame files fx/run/<n>.png of n + 1 x 2 pixels, so the size tells the frame too.
    void WriteFrame(int n) { WriteSolidPng("fx/run/" + std::to_string(n) + ".png", n + 1, 2); }
    // The texture shown after each of n steps.
    std::vector<std::string> Shown(CSpriteAnimationWidget* sprite, int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            sprite->NextFrame();
            out.push_back(sprite->GetImage()->GetTexturePath());
        }
        return out;
    }
    // Records the current index first and then takes n - 1 steps, unlike Shown, because here the
    // starting index is part of what is tested.
    std::vector<int> Indexes(CSpriteAnimationWidget* sprite, int n) {
        std::vector<int> out{sprite->GetCurrentIndex()};
        for (int i = 1; i < n; ++i) {
            sprite->NextFrame();
            out.push_back(sprite->GetCurrentIndex());
        }
        return out;
    }
};

TEST_F(SpriteTest, NumberedFramesFromTheStartFrameLoop) {
    CSpriteAnimationWidget* sprite = MakeSprite();
    // The path without its extension is the folder of the frames. Start frame 10 and count 4 give
    // the list 10, 11, 12, 13.
    sprite->InitAnimation(0.1f, "fx/run.png", 4, AnimationType_ForwardLoop, 10);
    EXPECT_EQ(sprite->GetImage()->GetTexturePath(), "fx/run/10.png");
    EXPECT_EQ(sprite->GetSize(), Vector(11, 2, 0));
    EXPECT_EQ(Shown(sprite, 4),
              (std::vector<std::string>{"fx/run/11.png", "fx/run/12.png", "fx/run/13.png", "fx/run/10.png"}));
    // After four steps the index has wrapped to 0, which is frame 10. The width follows the
    // texture on show: frame 10 is 11 pixels wide, and it is 11 again after passing through 14.
    EXPECT_EQ(sprite->GetCurrentIndex(), 0);
    EXPECT_EQ(sprite->GetSize(), Vector(11, 2, 0));
}

TEST_F(SpriteTest, FramesMapDropsEmptyPieces) {
    CSpriteAnimationWidget* sprite = MakeSprite();
    sprite->InitAnimation(0.1f, "fx/run.png", 1, AnimationType_ForwardLoop, 0);
    sprite->SetFramesMap("5,3,,7");
    EXPECT_EQ(sprite->GetFrames(), (std::vector<int32_t>{5, 3, 7}));
    EXPECT_EQ(sprite->GetFramesCount(), 3);
    // The map replaces the one-frame list. Index 0, frame 5, is already current, so stepping goes
    // on with 3 and comes back to 5 last.
    EXPECT_EQ(Shown(sprite, 3), (std::vector<std::string>{"fx/run/3.png", "fx/run/7.png", "fx/run/5.png"}));
}

TEST_F(SpriteTest, StepsByType) {
    struct Case {
        int32_t type;
        std::vector<int> indexes;
    };
    // Backward types begin at the last index. The once types stay at their end however often they
    // are stepped. Ping-pong spends a step on each turn, so the end index comes twice in a row: 0,
    // 1, 2, 2, 1, 0, 0, 1.
    const Case cases[] = {
        {AnimationType_ForwardOnce, {0, 1, 2, 2, 2}},
        {AnimationType_BackwardOnce, {2, 1, 0, 0, 0}},
        {AnimationType_ForwardLoop, {0, 1, 2, 0, 1}},
        {AnimationType_BackwardLoop, {2, 1, 0, 2, 1}},
        {AnimationType_PingPong, {0, 1, 2, 2, 1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        CSpriteAnimationWidget* sprite = MakeSprite();
        sprite->InitAnimation(0.1f, "fx/run.png", 3, c.type, 0);
        EXPECT_EQ(Indexes(sprite, int(c.indexes.size())), c.indexes) << "type " << c.type;
    }
}

TEST_F(SpriteTest, BackwardOnceFromTheFirstFrameEndsAtOnce) {
    CSpriteAnimationWidget* sprite = MakeSprite();
    sprite->InitAnimation(0.1f, "fx/run.png", 3, AnimationType_BackwardOnce, 0);
    // This puts a backward animation on index 0, its end. The next step must end it there rather
    // than take the index to -1.
    sprite->SkipToEnd();
    ASSERT_EQ(sprite->GetCurrentIndex(), 0);
    sprite->Play();
    sprite->NextFrame();
    EXPECT_TRUE(sprite->IsEnded());
    EXPECT_EQ(sprite->GetCurrentIndex(), 0);
}

TEST_F(SpriteTest, UpdateStepsWholeIntervalsAndKeepsTheRest) {
    CSpriteAnimationWidget* sprite = MakeSprite();
    sprite->InitAnimation(0.1f, "fx/run.png", 8, AnimationType_ForwardLoop, 0);
    // Time passing while stopped is not saved up. Had this 0.25 s been kept, the next update would
    // reach 0.5 s and index 5 instead of 2.
    sprite->Update(0.25f);
    EXPECT_EQ(sprite->GetCurrentIndex(), 0);  // stopped until Play
    sprite->Play();
    sprite->Update(0.25f);
    EXPECT_EQ(sprite->GetCurrentIndex(), 2);
    EXPECT_NEAR(sprite->GetAccumulator(), 0.05f, 1e-6f);
    // Speed scales the time, not the interval: 0.05 s counts as 0.1 s and joins the 0.05 s left
    // over, which makes 0.15 s and one step. Halving the interval instead would have given two
    // steps and index 4.
    sprite->SetSpeed(2.0f);
    sprite->Update(0.05f);
    EXPECT_EQ(sprite->GetCurrentIndex(), 3);
}

TEST_F(SpriteTest, CallbacksFireAtEveryShowingAndOnceAtTheEnd) {
    // Ping-pong over 5, 6, 7: frame 7 is shown twice at the turn.
    CSpriteAnimationWidget* sprite = MakeSprite();
    sprite->InitAnimation(0.1f, "fx/run.png", 3, AnimationType_PingPong, 5);
    int sevens = 0, actionStarts = 0;
    // Callbacks are keyed by frame number, not by index: frame 7 sits at index 2 of this list. A
    // function and an action can be set for the same frame, and both fire.
    sprite->SetFrameCallback(7, [&] { ++sevens; });
    // No free counter is passed, because the fixture deletes the sprite after this test's local
    // variables are gone.
    sprite->SetCallback(7, new CountingAction(&actionStarts, nullptr));
    Shown(sprite, 8);  // 6 7 7 6 5 5 6 7
    EXPECT_EQ(sevens, 3);
    EXPECT_EQ(actionStarts, 3);

    // Forward once: the last frame fires once, the ending step neither fires nor shows it again.
    CSpriteAnimationWidget* once = MakeSprite();
    once->InitAnimation(0.1f, "fx/run.png", 3, AnimationType_ForwardOnce, 5);
    int lasts = 0;
    once->SetFrameCallback(7, [&] { ++lasts; });
    once->Play();
    // One second is ten intervals, but the animation needs only three: two to reach index 2 and
    // one to end. The remaining time must not fire the callback again.
    once->Update(1.0f);
    EXPECT_TRUE(once->IsEnded());
    EXPECT_EQ(lasts, 1);
    EXPECT_EQ(once->GetCurrentIndex(), 2);
    // Play after the end continues from there and ends again at once.
    once->Play();
    once->Update(0.15f);
    EXPECT_TRUE(once->IsEnded());
    EXPECT_EQ(lasts, 1);
}

// A stepping loop that subtracts an interval of zero or less would never finish, so such a sprite
// must stand still even while playing. With no frames the index stays 0 and the current frame
// reads -1, and the stepping calls must cope with the empty list.
TEST_F(SpriteTest, NoIntervalOrNoFramesDoesNotStep) {
    struct Case {
        float interval;
        int count;
    };
    for (const Case& c : {Case{0.0f, 4}, Case{-1.0f, 4}, Case{0.1f, 0}}) {
        CSpriteAnimationWidget* sprite = MakeSprite();
        sprite->InitAnimation(c.interval, "fx/run.png", c.count, AnimationType_ForwardLoop, 0);
        sprite->Play();
        sprite->Update(1.0f);
        EXPECT_EQ(sprite->GetCurrentIndex(), 0) << c.interval;
        if (c.count == 0) {
            sprite->NextFrame();
            sprite->RandomFrame();
            sprite->SkipToEnd();
            EXPECT_EQ(sprite->GetCurrentFrame(), -1);
        }
    }
}

TEST_F(SpriteTest, StopAndSkipToEndByType) {
    struct Case {
        int32_t type;
        int stopIndex;
        int endIndex;
    };
    // Stop returns to the index where the type begins, 0 for forward and ping-pong and 3 for
    // backward. SkipToEnd goes to the opposite end, except for ping-pong, which has no end and
    // stays where it is.
    for (const Case& c : {Case{AnimationType_ForwardOnce, 0, 3}, Case{AnimationType_BackwardOnce, 3, 0},
                          Case{AnimationType_ForwardLoop, 0, 3}, Case{AnimationType_BackwardLoop, 3, 0},
                          Case{AnimationType_PingPong, 0, 1}}) {
        CSpriteAnimationWidget* sprite = MakeSprite();
        sprite->InitAnimation(0.1f, "fx/run.png", 4, c.type, 0);
        sprite->Play();
        sprite->NextFrame();
        sprite->Stop();
        EXPECT_TRUE(sprite->IsStopped());
        EXPECT_EQ(sprite->GetCurrentIndex(), c.stopIndex) << c.type;
        // One step away from the start, so that staying at index 1 can be told from a jump back to
        // 0.
        if (c.type == AnimationType_PingPong) sprite->NextFrame();
        sprite->SkipToEnd();
        EXPECT_EQ(sprite->GetCurrentIndex(), c.endIndex) << c.type;
        // The list starts at frame 0 here, so the index is also the frame number in the file name.
        EXPECT_EQ(sprite->GetImage()->GetTexturePath(), "fx/run/" + std::to_string(c.endIndex) + ".png");
    }
}

TEST_F(SpriteTest, ASmallerFramesMapKeepsTheIndexInside) {
    CSpriteAnimationWidget* sprite = MakeSprite();
    sprite->InitAnimation(0.1f, "fx/run.png", 6, AnimationType_BackwardLoop, 0);
    ASSERT_EQ(sprite->GetCurrentIndex(), 5);
    // Index 5 would lie outside the new two-entry list, so it becomes 1, the last entry. The step
    // backward then reaches index 0, which is frame 1.
    sprite->SetFramesMap("1,2");
    EXPECT_EQ(sprite->GetCurrentIndex(), 1);
    sprite->NextFrame();
    EXPECT_EQ(sprite->GetImage()->GetTexturePath(), "fx/run/1.png");
}

TEST_F(SpriteTest, RandomFramesStayInTheList) {
    // A fixed seed makes the draws repeatable. 200 draws over 5 frames average 40 each, so more
    // than 10 apiece shows that the whole list is reached, both ends included.
    QVX::SeedRand15(7);
    CSpriteAnimationWidget* sprite = MakeSprite();
    sprite->InitAnimation(0.1f, "fx/run.png", 5, AnimationType_ForwardLoop, 20);
    std::vector<int> seen(5, 0);
    for (int i = 0; i < 200; ++i) {
        sprite->RandomFrame();
        ASSERT_GE(sprite->GetCurrentIndex(), 0);
        ASSERT_LT(sprite->GetCurrentIndex(), 5);
        ++seen[size_t(sprite->GetCurrentIndex())];
    }
    for (int count : seen) EXPECT_GT(count, 10);
}

TEST_F(SpriteTest, FrameActionsAreOwnedAndFreedOnce) {
    int frees = 0, starts = 0;
    CSpriteAnimationWidget* sprite = MakeSprite();
    sprite->InitAnimation(0.1f, "fx/run.png", 3, AnimationType_ForwardLoop, 0);
    // The sprite takes ownership of the actions it is given. This one is set for two frames, so it
    // must go when the last entry holding it goes, and be freed once rather than twice.
    auto* shared = new CountingAction(&starts, &frees);
    sprite->SetCallback(1, shared);
    sprite->SetCallback(2, shared);
    sprite->SetCallback(0, new CountingAction(nullptr, &frees));
    // Replaced: freed at once. Removed by a null: the entry goes and the action with it.
    sprite->SetCallback(0, new CountingAction(nullptr, &frees));
    EXPECT_EQ(frees, 1);
    sprite->SetCallback(0, nullptr);
    EXPECT_EQ(frees, 2);
    EXPECT_FALSE(sprite->HasFrameAction(0));
    // One action under two frames stays while one still holds it.
    sprite->SetCallback(1, nullptr);
    EXPECT_EQ(frees, 2);
    // The steps show frames 1, 2 and 0. Only frame 2 still has an action, hence a single start.
    Shown(sprite, 3);
    EXPECT_EQ(starts, 1);
    // Destroyed and flushed inside the test, while the counters still exist. The shared action
    // brings the total to three, one for each action created.
    sprite->Destroy();
    CWidgetRegistry::GetInstance().Flush();
    EXPECT_EQ(frees, 3);
}

TEST_F(SpriteTest, LayoutAttributes) {
    // The layout type has to be registered before the text is loaded, or there would be nothing to
    // create the sprite from.
    QVX::stratum::managers::RegisterEngineWidgetTypes();
    QVX::SeedRand15(3);
    CBaseWidget* root = LoadText(
        "<s><object type='sprite_animation' name='a' tag='9' texture='fx/run.png' frames_count='0x3' start_frame='4' "
        "interval='0.2' animation_type='ping_pong' play_from_start='1' uv='0 0 0.5 1' blend='add'/>"
        "<object type='sprite_animation' name='b' texture='fx/run.png' frames_map='6,4' animation_type='sideways' "
        "play_from_start='T' random_start_frame='y' interval='0.1'/></s>");
    auto* a = dynamic_cast<CSpriteAnimationWidget*>(root->GetChildByName("a", false));
    auto* b = dynamic_cast<CSpriteAnimationWidget*>(root->GetChildByName("b", false));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The count is written in hexadecimal, and three frames from start frame 4 give 4, 5, 6.
    EXPECT_EQ(a->GetFrames(), (std::vector<int32_t>{4, 5, 6}));
    EXPECT_EQ(a->GetAnimationType(), AnimationType_PingPong);
    EXPECT_FALSE(a->IsStopped());
    EXPECT_FALSE(a->IsEnded());
    EXPECT_FLOAT_EQ(a->GetInterval(), 0.2f);
    EXPECT_EQ(a->GetImage()->GetTag(), 9);
    EXPECT_FLOAT_EQ(a->GetImage()->GetTextureRect().right, 0.5f);
    EXPECT_EQ(a->GetImage()->GetBlendMode(), QVX::CRender::kBlendAdditive);
    // Changing the frame changes the texture, and the texture rectangle from the layout must
    // survive that.
    a->NextFrame();
    EXPECT_FLOAT_EQ(a->GetImage()->GetTextureRect().right, 0.5f);

    // An unknown type plays forward once; the random start index is taken within the list.
    EXPECT_EQ(b->GetAnimationType(), AnimationType_ForwardOnce);
    // The count comes from the two entries of the map, as the layout gives this sprite no frame
    // count.
    EXPECT_EQ(b->GetFramesCount(), 2);
    EXPECT_GE(b->GetCurrentIndex(), 0);
    EXPECT_LT(b->GetCurrentIndex(), 2);
}

TEST_F(SpriteTest, RepeatedFramesAreHeldAndGivenBack) {
    QVX::stratum::managers::RegisterEngineWidgetTypes();
    CBaseWidget* root = LoadText(
        "<s><object type='sprite_animation' name='r' texture='fx/run.png' frames_count='3' repeated=''/></s>");
    auto* sprite = dynamic_cast<CSpriteAnimationWidget*>(root->GetChildByName("r", false));
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->GetImage()->IsWrap());
    // The sprite keeps a reference to its frames' textures and the image adds one for the frame on
    // show, so frame 0 has two and frame 2 has one. Once the sprite is destroyed and flushed, both
    // must be back at zero.
    EXPECT_EQ(RefCount("fx/run/0.png"), 2);  // held, and shown
    EXPECT_EQ(RefCount("fx/run/2.png"), 1);
    root->Destroy();
    CWidgetRegistry::GetInstance().Flush();
    EXPECT_EQ(RefCount("fx/run/0.png"), 0);
    EXPECT_EQ(RefCount("fx/run/2.png"), 0);
}

// A number has to be readable to its last character: '0.1s' begins well and is still reported. The
// three faults stand in one object, so a message for the first must not keep the others from being
// reported.
TEST_F(SpriteTest, UnreadableNumbersAreReported) {
    QVX::stratum::managers::RegisterEngineWidgetTypes();
    const std::string out = CaptureStdout([&] {
        LoadText("<s><object type='sprite_animation' texture='fx/run.png' frames_count='many' interval='0.1s' "
                 "uv='1 2'/></s>");
    });
    EXPECT_NE(out.find("\"frames_count\" is not a number ('many')"), std::string::npos) << out;
    EXPECT_NE(out.find("\"interval\" is not a number ('0.1s')"), std::string::npos) << out;
    EXPECT_NE(out.find("\"uv\" is not four numbers"), std::string::npos) << out;
}

}  // namespace
