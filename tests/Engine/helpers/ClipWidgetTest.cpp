/*
 * Checks clips that are read from small XML files, posed by a fraction of their time and played by
 * an internal clock. The fixture writes the files and a test image, builds clips from them, and
 * steps them by calling Update with chosen times. A clip places its parts by interpolating between
 * key frames, and its animation type decides where it rests, wraps, turns or stops. Reaching an
 * end can run a function and an action, whose ownership and re-entrant use are tested as well. The
 * last tests load clips through a layout and feed the reader damaged or too deeply nested files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/ImageTestSupport.h"
#include "core/Geometry.h"
#include "helpers/BaseAction.h"
#include "helpers/ClipWidget.h"
#include "managers/EngineWidgetTypes.h"
#include "ui/ImageWidget.h"

using namespace widget_test;
using namespace QVX::stratum::ui;

namespace {

// The length of one tick of the clip's clock; update time shorter than this is saved up and does
// not move the clip.
constexpr float kStep = 1.0f / 30.0f;

// Counts its starts and tells when it is freed.
class CountingAction : public QVX::stratum::helpers::CBaseAction {
public:
    // Each pointer may be null and is then skipped. Those given must outlive the action, since the
    // destructor still writes through m_freed.
    CountingAction(int* starts, bool* freed, std::function<void()> onStart = nullptr)
        : m_starts(starts), m_freed(freed), m_onStart(std::move(onStart)) {}
    ~CountingAction() override {
        if (m_freed) *m_freed = true;
    }
    void Start() override {
        CBaseAction::Start();
        if (m_starts) ++*m_starts;
        // Runs last, after the start has been counted. The function object is a member of this
        // action, so the action must not be deleted until the call returns, even if the callback
        // replaces it in the clip.
        if (m_onStart) m_onStart();
    }

private:
    int* m_starts;
    bool* m_freed;
    std::function<void()> m_onStart;
};

// Gives each test a 10 x 6 image for its parts to use, and helpers that write a clip file, load it
// and step it.
class ClipTest : public ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        WriteSolidPng("images/part.png", 10, 6);
    }
    // A clip file holding one clip "c" of the given time and parts.
    void WriteClip(const std::string& path, float time, const std::string& parts) {
        // std::to_string prints six decimals, so a time of 2 is written as "2.000000".
        WriteFile(path, "<clips><c time='" + std::to_string(time) + "'>" + parts + "</c></clips>");
    }
    // With an empty path the clip is returned without loading anything.
    CClipWidget* MakeClip(const std::string& path = "", const std::string& name = "c") {
        CClipWidget* clip = CClipWidget::Create();
        made.push_back(clip);
        if (!path.empty()) clip->LoadFromXML(path, name);
        return clip;
    }
    // Three key frames at 0, 0.5 and 1 over 2 s.
    CClipWidget* ThreeKeyClip(const std::string& movingType) {
        // The curve name is part of the file name, so a test that builds both a linear and an
        // eased clip does not overwrite one with the other.
        const std::string path = "animations/three_" + movingType + ".xml";
        WriteClip(path, 2.0f,
                  "<part texture='images/part.png' moving_type='" + movingType +
                      "'><k time='0' x='0' alpha='1'/><k time='0.5' x='100' y='40' scaleX='3' angle='1.5707964' "
                      "alpha='0.5' r='200' g='100' b='0'/><k time='1' x='0' alpha='1'/></part>");
        return MakeClip(path);
    }
    // Whole steps of the clip's clock, each a little longer than a step.
    void Steps(CClipWidget* clip, int n) {
        // The extra 0.1 % keeps float rounding from leaving the saved time just below a full step.
        // It adds up to only 0.15 of a step over the 150 steps of the longest test here, too
        // little to cause an extra one.
        for (int i = 0; i < n; ++i) clip->Update(kStep * 1.001f);
    }
};

TEST_F(ClipTest, HalfATimeBetweenKeyFramesIsHalfwayOnThePartsCurve) {
    // 0.5 s of 2 s is fraction 0.25: halfway between the key frames at 0 and 0.5.
    for (const char* type : {"line", "eased"}) {
        CClipWidget* clip = ThreeKeyClip(type);
        CClipWidget* part = clip->GetParts().at(0);
        clip->SetProgress(0.25f);
        EXPECT_FLOAT_EQ(clip->GetCurrentTime(), 0.5f);
        EXPECT_NEAR(part->GetPosition().x, 50.0f, 0.1f) << type;
        EXPECT_NEAR(part->GetPosition().y, 20.0f, 0.1f) << type;
        EXPECT_NEAR(part->GetScale().x, 2.0f, 0.01f) << type;
        EXPECT_NEAR(part->GetRotation(), 45.0f, 0.1f) << type;
    }
}

TEST_F(ClipTest, LineMovesEvenlyAndOtherPartsEaseInAndOut) {
    // A quarter of the way between two key frames: linear 25, the sine in-out curve about 14.6.
    CClipWidget* line = ThreeKeyClip("line");
    // Fraction 0.125 is 0.25 of the way to the key frame at 0.5. Linear gives 25; the sine curve
    // gives (1 - cos(45 degrees)) / 2 = 0.1464, so 14.64.
    line->SetProgress(0.125f);
    EXPECT_NEAR(line->GetParts()[0]->GetPosition().x, 25.0f, 0.01f);
    // An empty moving type eases as well; of the values tried here only "line" is linear.
    CClipWidget* eased = ThreeKeyClip("");
    eased->SetProgress(0.125f);
    EXPECT_NEAR(eased->GetParts()[0]->GetPosition().x, 14.64f, 0.1f);
}

TEST_F(ClipTest, AFractionOnAKeyFrameGivesItsOwnValues) {
    CClipWidget* clip = ThreeKeyClip("line");
    CClipWidget* part = clip->GetParts()[0];
    clip->SetProgress(0.5f);
    EXPECT_EQ(part->GetPosition(), Vector(100, 40, 0));
    EXPECT_FLOAT_EQ(part->GetScale().x, 3.0f);
    EXPECT_NEAR(part->GetRotation(), 90.0f, 1e-3f);
    // The bytes are alpha, red, green and blue: 0.5 x 255 = 127.5 is cut to 0x7F, 200 is 0xC8, 100
    // is 0x64 and 0 stays 0.
    EXPECT_EQ(part->GetOwnColor().GetPackedColor(), 0x7FC86400u);
}

TEST_F(ClipTest, OneKeyFrameGivesPoseAndOpacityButNoTint) {
    WriteClip("animations/one.xml", 1.0f,
              "<part texture='images/part.png' centerX='3' centerY='4'>"
              "<k x='7' y='8' scaleX='2' scaleY='0.5' alpha='0.5' r='10' g='20' b='30'/></part>");
    CClipWidget* clip = MakeClip("animations/one.xml");
    CClipWidget* part = clip->GetParts().at(0);
    // With nothing to interpolate, the pose is the same at the start, in the middle and at the
    // end. The file's r, g and b of 10, 20 and 30 are not applied, which leaves white with alpha
    // 0x7F.
    for (float f : {0.0f, 0.3f, 1.0f}) {
        clip->SetProgress(f);
        EXPECT_EQ(part->GetPosition(), Vector(7, 8, 0)) << f;
        EXPECT_EQ(part->GetScale(), Vector(2, 0.5f, 0)) << f;
        EXPECT_EQ(part->GetHotSpotType(), QVX::HS_CUSTOM);
        EXPECT_EQ(part->GetHotSpotOffset(QVX::HS_CUSTOM), Vector(3, 4, 0));
        EXPECT_EQ(part->GetOwnColor().GetPackedColor(), 0x7FFFFFFFu) << f;
    }
}

TEST_F(ClipTest, ReadsTheFilesDefaultsAndConversions) {
    WriteSolidPng("images/sub/inner.png", 4, 2);
    // The order is given in hexadecimal, 0x10 for 16, and the inner texture path uses backslashes,
    // which must come back as forward slashes.
    WriteClip("animations/defaults.xml", 1.0f,
              "<part name='outer' texture='images/part.png' order='0x10'><k/>"
              "<k time='1' angle='3.1415927' alpha='1'/>"
              "<movingPart name='inner' texture='images\\sub\\inner.png'><k alpha='1'/></movingPart></part>");
    CClipWidget* clip = MakeClip("animations/defaults.xml");
    CClipWidget* outer = clip->GetParts().at(0);
    ASSERT_EQ(outer->GetKeyFrames().size(), 2u);
    const CClipWidget::SKeyFrame& bare = outer->GetKeyFrames()[0];
    EXPECT_EQ(bare.opacity, 0.0f);  // no "alpha": invisible
    EXPECT_EQ(bare.scaleX, 1.0f);
    EXPECT_EQ(bare.scaleY, 1.0f);
    EXPECT_EQ(bare.red, 255.0f);
    EXPECT_NEAR(outer->GetKeyFrames()[1].angle, 180.0f, 1e-4f);
    EXPECT_EQ(outer->GetLayer(), 16);
    EXPECT_EQ(outer->GetName(), "outer");
    EXPECT_EQ(outer->GetDepth(), 1);
    EXPECT_EQ(outer->GetSize(), Vector(10, 6, 0));
    ASSERT_NE(outer->GetImage(), nullptr);
    EXPECT_EQ(outer->GetImage()->GetTag(), CClipWidget::kImageTag);
    EXPECT_TRUE(outer->IsSkipCleanup());

    CClipWidget* inner = outer->GetParts().at(0);
    EXPECT_EQ(inner->GetDepth(), 2);
    // A nested part is anchored at HS_UL while a part directly under the clip is not, so the same
    // offsets in a file mean different places at the two levels.
    EXPECT_EQ(inner->GetAnchor(), QVX::HS_UL);
    EXPECT_NE(outer->GetAnchor(), QVX::HS_UL);
    EXPECT_EQ(inner->GetImage()->GetTexturePath(), "images/sub/inner.png");
    EXPECT_EQ(inner->GetSize(), Vector(4, 2, 0));
}

TEST_F(ClipTest, StepsAreWholeThirtiethsOfASecond) {
    CClipWidget* clip = ThreeKeyClip("line");
    clip->Play(true);
    // 0.9 of a step moves nothing. Adding 0.2 makes 1.1, which gives one step and leaves 0.1
    // saved. Three more make 3.1, so the clip stands at four steps with about 0.1 still saved.
    clip->Update(kStep * 0.9f);
    EXPECT_EQ(clip->GetCurrentTime(), 0.0f);
    clip->Update(kStep * 0.2f);
    EXPECT_NEAR(clip->GetCurrentTime(), kStep, 1e-6f);
    // A long frame catches up several steps at once.
    clip->Update(kStep * 3.0f);
    EXPECT_NEAR(clip->GetCurrentTime(), 4 * kStep, 1e-5f);
    // At speed 2 one step's worth of update time moves the clip by two: 4 + 2 = 6.
    clip->SetSpeed(2.0f);
    clip->Update(kStep * 1.01f);
    EXPECT_NEAR(clip->GetCurrentTime(), 6 * kStep, 1e-5f);
}

TEST_F(ClipTest, ForwardLoopWrapsToExactlyZero) {
    CClipWidget* clip = ThreeKeyClip("line");
    clip->Play(true);
    float last = 0.0f;
    int steps = 0;
    // Stops at the first step where time goes backwards, which is the wrap. The limit of 70 ends
    // the loop if the clip never wraps; 2 s at 30 steps per second should take about 60.
    while (steps < 70 && clip->GetCurrentTime() >= last) {
        last = clip->GetCurrentTime();
        Steps(clip, 1);
        ++steps;
    }
    EXPECT_NEAR(steps, 60, 1);
    EXPECT_GT(last, 1.9f);
    // The wrap drops what ran past the end instead of carrying it over, so the time is compared
    // exactly.
    EXPECT_EQ(clip->GetCurrentTime(), 0.0f);
    EXPECT_FALSE(clip->IsStopped());
}

TEST_F(ClipTest, ForwardOnceStopsOnceWithItsEndPoseAndCallbacks) {
    CClipWidget* clip = ThreeKeyClip("line");
    int functionCalls = 0, actionStarts = 0;
    bool freed = false;
    clip->SetAnimationType(AnimationType_ForwardOnce, [&] { ++functionCalls; });
    // Setting an action does not remove the function set just before it: both are expected to run
    // at the end.
    clip->SetAnimationType(AnimationType_ForwardOnce, new CountingAction(&actionStarts, &freed));
    clip->Play(true);
    // 80 steps go well past the roughly 60 that the clip lasts, so a callback repeated after the
    // stop would show in the counts.
    Steps(clip, 80);
    EXPECT_TRUE(clip->IsStopped());
    EXPECT_EQ(functionCalls, 1);
    EXPECT_EQ(actionStarts, 1);
    EXPECT_FLOAT_EQ(clip->GetCurrentTime(), 2.0f);
    EXPECT_EQ(clip->GetParts()[0]->GetPosition(), Vector(0, 0, 0));
    // Running the end action does not use it up; the clip keeps it for another run.
    EXPECT_FALSE(freed);
}

TEST_F(ClipTest, AClipRestartedByItsEndCallbackPlaysFromTheStart) {
    CClipWidget* clip = ThreeKeyClip("line");
    int ends = 0;
    clip->SetAnimationType(AnimationType_ForwardOnce, [&] {
        ++ends;
        // Restarts the clip from inside its own end handling, so the stop must not undo the new
        // play state or time after the callback returns.
        clip->Play(true);
    });
    clip->Play(true);
    for (int i = 0; i < 70 && ends == 0; ++i) Steps(clip, 1);
    ASSERT_EQ(ends, 1);
    EXPECT_FALSE(clip->IsStopped());
    // It plays the clip again instead of stopping at every step.
    Steps(clip, 15);
    EXPECT_EQ(ends, 1);
    // 15 steps are 0.5 s, a quarter of the clip, where x is half-way to 100.
    EXPECT_NEAR(clip->GetCurrentTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(clip->GetParts()[0]->GetPosition().x, 50.0f, 0.1f);
}

TEST_F(ClipTest, RestPoseAndPlayFromStartFollowTheType) {
    struct Case {
        int32_t type;
        float rest;
        float start;
    };
    for (const Case& c : {Case{AnimationType_ForwardOnce, 2, 0}, Case{AnimationType_BackwardOnce, 0, 2},
                          Case{AnimationType_ForwardLoop, 0, 0}, Case{AnimationType_BackwardLoop, 2, 2},
                          Case{AnimationType_PingPong, 0, 0}}) {
        CClipWidget* clip = ThreeKeyClip("line");
        clip->SetAnimationType(c.type, nullptr);
        // 0.3 x 2 s = 0.6 s lies at neither end, so the rest position after Stop must have been
        // set by Stop itself.
        clip->SetProgress(0.3f);
        clip->Stop();
        EXPECT_FLOAT_EQ(clip->GetCurrentTime(), c.rest) << c.type;
        clip->Play(true);
        EXPECT_FLOAT_EQ(clip->GetCurrentTime(), c.start) << c.type;
        // The backward types do not advance (kept as the design has it).
        Steps(clip, 3);
        if (c.type == AnimationType_BackwardOnce || c.type == AnimationType_BackwardLoop) {
            EXPECT_FLOAT_EQ(clip->GetCurrentTime(), 2.0f);
        }
    }
}

TEST_F(ClipTest, PingPongTurnsAtBothEnds) {
    CClipWidget* clip = ThreeKeyClip("line");
    clip->SetAnimationType(AnimationType_PingPong, nullptr);
    clip->Play(true);
    std::vector<float> times;
    // Up and down take about 60 steps each, so 150 leaves some 30 to see the clip rise again.
    for (int i = 0; i < 150; ++i) {
        Steps(clip, 1);
        times.push_back(clip->GetCurrentTime());
    }
    // Up to exactly the end, down to exactly 0, and up again.
    size_t top = 0;
    while (top < times.size() && times[top] != 2.0f) ++top;
    ASSERT_LT(top, times.size());
    size_t bottom = top;
    while (bottom < times.size() && times[bottom] != 0.0f) ++bottom;
    // Leaves room for one more entry, because the last check reads the step after the bottom.
    ASSERT_LT(bottom + 1, times.size());
    EXPECT_NEAR(double(bottom - top), 60.0, 1.0);
    for (size_t i = 1; i <= top; ++i) EXPECT_GT(times[i], times[i - 1]);
    for (size_t i = top + 1; i <= bottom; ++i) EXPECT_LT(times[i], times[i - 1]);
    EXPECT_GT(times[bottom + 1], 0.0f);
}

TEST_F(ClipTest, OpacityAndTintAreClampedBeforeTheyBecomeBytes) {
    // Out of range in the file: 2 x 255 and -20 would wrap (or be undefined) as bytes.
    WriteClip("animations/wild.xml", 1.0f,
              "<part texture='images/part.png'><k time='0' alpha='2' r='-20' g='300' b='128'/>"
              "<k time='1' alpha='2' r='-20' g='300' b='128'/></part>"
              "<part texture='images/part.png'><k alpha='1.5'/></part>"
              "<part texture='images/part.png'><k alpha='-1'/></part>");
    CClipWidget* clip = MakeClip("animations/wild.xml");
    clip->SetProgress(0.5f);
    // Alpha 2 x 255 = 510 becomes 0xFF, red -20 becomes 0, green 300 becomes 0xFF and blue 128
    // stays 0x80. This part has two key frames, so its tint applies; the other two have one and
    // show only the opacity clamp.
    EXPECT_EQ(clip->GetParts()[0]->GetOwnColor().GetPackedColor(), 0xFF00FF80u);
    EXPECT_EQ(clip->GetParts()[1]->GetOwnColor().GetA(), 255);
    EXPECT_EQ(clip->GetParts()[2]->GetOwnColor().GetA(), 0);
}

TEST_F(ClipTest, TheClipOwnsItsEndAction) {
    bool firstFreed = false, secondFreed = false;
    CClipWidget* clip = ThreeKeyClip("line");
    clip->SetAnimationType(AnimationType_ForwardOnce, new CountingAction(nullptr, &firstFreed));
    clip->SetAnimationType(AnimationType_ForwardOnce, new CountingAction(nullptr, &secondFreed));
    // Replacing the action frees the old one at once. The current one is checked only after the
    // clip has been destroyed and the registry flushed.
    EXPECT_TRUE(firstFreed);
    EXPECT_FALSE(secondFreed);
    clip->Destroy();
    CWidgetRegistry::GetInstance().Flush();
    EXPECT_TRUE(secondFreed);
}

TEST_F(ClipTest, AnEndActionThatReplacesItselfIsFreedAfterItsStart) {
    CClipWidget* clip = ThreeKeyClip("line");
    bool firstFreed = false, secondFreed = false;
    int starts = 0;
    clip->SetAnimationType(AnimationType_ForwardOnce, new CountingAction(&starts, &firstFreed, [&] {
                               clip->SetAnimationType(AnimationType_ForwardOnce,
                                                      new CountingAction(nullptr, &secondFreed));
                               // Checked from inside the first action's Start: the replacement is
                               // already set, but the running action must still exist.
                               EXPECT_FALSE(firstFreed);
                           }));
    // For this type Stop counts as reaching the end, so it starts the action without the clip
    // having been played.
    clip->Stop();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(firstFreed);
    EXPECT_FALSE(secondFreed);
    clip->Destroy();
    CWidgetRegistry::GetInstance().Flush();
    EXPECT_TRUE(secondFreed);
}

TEST_F(ClipTest, LayoutAttributesLoadAndPlay) {
    QVX::stratum::managers::RegisterEngineWidgetTypes();
    WriteClip("animations/layout.xml", 2.0f, "<part texture='images/part.png'><k alpha='1'/></part>");
    CBaseWidget* root = LoadText(
        "<s><object type='clip' name='a' path='animations/layout.xml' animation='c' anim_type='ping_pong' "
        "play_from_start='yes'/><object type='clip' name='b' path='animations/layout.xml' anim_type='odd'/></s>");
    auto* a = dynamic_cast<CClipWidget*>(root->GetChildByName("a", false));
    auto* b = dynamic_cast<CClipWidget*>(root->GetChildByName("b", false));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetParts().size(), 1u);
    EXPECT_EQ(a->GetAnimationType(), AnimationType_PingPong);
    EXPECT_FALSE(a->IsStopped());
    // No clip name takes the first clip; an unknown type loops forward.
    EXPECT_EQ(b->GetParts().size(), 1u);
    EXPECT_EQ(b->GetAnimationType(), AnimationType_ForwardLoop);
    // Without play_from_start the clip is loaded but does not play.
    EXPECT_TRUE(b->IsStopped());
}

TEST_F(ClipTest, BadFilesAreReportedAndTheClipCarriesOn) {
    // A null text means that no file is written. The parts value is how many parts must survive: a
    // bad attribute is reported but does not discard the part, while an unreadable file or a
    // missing clip leaves none.
    struct Case {
        const char* text;
        const char* clip;
        const char* message;
        size_t parts;
    };
    const Case cases[] = {
        {nullptr, "c", "No such file", 0},
        {"<clips><c time='1'><part><k/></part>", "c", "cannot be read", 0},
        {"<clips><c time='1'/></clips>", "missing", "Clip 'missing' is not in", 0},
        {"<clips><c time='abc'><part centerX='1x'><k x='--3' alpha='1'/></part></c></clips>", "c",
         "\"time\" of <c> is not a number ('abc') - 0", 1},
        {"<clips><c time='1'><part order='12abc'><k/></part></c></clips>", "c", "\"order\" of <part> is not a number",
         1},
        {"<clips><c time='-3'><part><k/></part></c></clips>", "c", "negative \"time\"", 1},
    };
    int i = 0;
    for (const Case& c : cases) {
        const std::string path = "animations/bad" + std::to_string(i++) + ".xml";
        if (c.text) WriteFile(path, c.text);
        CClipWidget* clip = nullptr;
        const std::string out = CaptureStdout([&] { clip = MakeClip(path, c.clip); });
        EXPECT_NE(out.find(c.message), std::string::npos) << path << ": " << out;
        EXPECT_EQ(clip->GetParts().size(), c.parts) << path;
        // It still plays what it has.
        clip->Play(true);
        Steps(clip, 40);
        clip->Stop();
    }
}

TEST_F(ClipTest, NestingDeeperThanTheLimitIsCutOff) {
    std::string parts = "<part>", closing;
    // Together with the outer part this nests eleven levels more than the limit. The closing tags
    // are all alike, so they can be collected in the same loop.
    for (int i = 0; i < CClipWidget::kMaxDepth + 10; ++i) {
        parts += "<movingPart><k alpha='1'/>";
        closing += "</movingPart>";
    }
    WriteFile("animations/deep.xml", "<clips><c time='1'>" + parts + closing + "</part></c></clips>");
    CClipWidget* clip = nullptr;
    const std::string out = CaptureStdout([&] { clip = MakeClip("animations/deep.xml"); });
    EXPECT_NE(out.find("nested deeper than"), std::string::npos) << out;
    int depth = 0;
    // Follows the first part at each level and counts the levels below the clip itself, so the
    // limit applies to parts and not to the clip.
    for (const CClipWidget* p = clip; !p->GetParts().empty(); p = p->GetParts()[0]) ++depth;
    EXPECT_EQ(depth, CClipWidget::kMaxDepth);
}

}  // namespace
