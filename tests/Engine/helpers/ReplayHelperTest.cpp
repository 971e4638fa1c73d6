#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EngineServices.h"
#include "core/InputManager.h"
#include "core/ScreenInfo.h"
#include "helpers/ReplayHelper.h"

using QVX::Vector;
using QVX::stratum::helpers::CReplayHelper;
using QVX::stratum::helpers::SReplayEvent;

namespace {

// What the three handlers saw, one line each, with the frame they came in.
struct ReplayLog {
    int frame = 0;
    std::vector<std::string> lines;

    void Attach(CReplayHelper& replay) {
        replay.SetMouseMoveCallback([this](const Vector& p) {
            lines.push_back("f" + std::to_string(frame) + " move " + std::to_string(int(p.x)) + "," +
                            std::to_string(int(p.y)));
        });
        replay.SetMouseDownCallback([this](const Vector&, int b) {
            lines.push_back("f" + std::to_string(frame) + " down " + std::to_string(b));
        });
        replay.SetMouseUpCallback([this](const Vector&, int b) {
            lines.push_back("f" + std::to_string(frame) + " up " + std::to_string(b));
        });
    }
};

// Records a move, a press 0.5 s later and a release 0.25 s after it, on frames of dt.
std::vector<SReplayEvent> RecordThreeEvents(float dt) {
    CReplayHelper rec;
    rec.SetRecording(true);
    rec.OnMouseMove(Vector(10, 20, 0));
    float t = 0.0f;
    for (; t < 0.5f; t += dt) rec.Update(dt);
    rec.OnMouseDown(Vector(10, 20, 0), 1);
    for (t = 0.0f; t < 0.25f; t += dt) rec.Update(dt);
    rec.OnMouseUp(Vector(10, 20, 0), 1);
    return rec.GetRecorded();
}

std::string RunCapturing(CReplayHelper& replay, float dt) {
    testing::internal::CaptureStdout();
    replay.Update(dt);
    return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(ReplayHelper, StartsWithBothModesOffAndIgnoresInput) {
    CReplayHelper replay;
    EXPECT_FALSE(replay.IsRecording());
    EXPECT_FALSE(replay.IsReplaying());
    replay.OnMouseMove(Vector(1, 2, 0));
    replay.OnMouseDown(Vector(1, 2, 0), 1);
    replay.Update(0.5f);
    EXPECT_TRUE(replay.GetRecorded().empty());
}

TEST(ReplayHelper, RecordingGivesAWaitBeforeEveryEvent) {
    const std::vector<SReplayEvent> r = RecordThreeEvents(0.125f);
    ASSERT_EQ(r.size(), 6u);
    const int32_t types[] = {SReplayEvent::Wait, SReplayEvent::MouseMove, SReplayEvent::Wait,
                             SReplayEvent::MouseDown, SReplayEvent::Wait, SReplayEvent::MouseUp};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(r[i].type, types[i]) << i;
    EXPECT_FLOAT_EQ(r[0].wait, 0.0f);
    EXPECT_FLOAT_EQ(r[2].wait, 0.5f);
    EXPECT_FLOAT_EQ(r[4].wait, 0.25f);
    EXPECT_EQ(r[3].button, 1);
    EXPECT_FLOAT_EQ(r[1].x, 10.0f);
    EXPECT_FLOAT_EQ(r[1].y, 20.0f);
}

TEST(ReplayHelper, ReplayKeepsTheOvershootOnItsClock) {
    CReplayHelper replay;
    ReplayLog log;
    log.Attach(replay);
    replay.QueueEvents(RecordThreeEvents(0.125f));
    replay.StartReplay();
    // Frames of 0.2 s: the press is due in frame 3 (0.6 s), leaving 0.1 s on the clock, so the
    // release is due in frame 4 (0.3 s >= 0.25 s); a clock reset at each event would wait for frame 5.
    for (log.frame = 1; log.frame <= 4; ++log.frame) replay.Update(0.2f);
    EXPECT_EQ(log.lines, (std::vector<std::string> {"f1 move 10,20", "f3 down 1", "f4 up 1"}));
    EXPECT_TRUE(replay.IsReplaying());
    EXPECT_EQ(RunCapturing(replay, 0.2f), "End replay\n");
    EXPECT_FALSE(replay.IsReplaying());
}

TEST(ReplayHelper, TwoEventsOfOneFrameReplayInTwoFrames) {
    CReplayHelper rec;
    rec.SetRecording(true);
    rec.Update(0.1f);
    rec.OnMouseDown(Vector(0, 0, 0), 1);
    rec.OnMouseUp(Vector(0, 0, 0), 1);

    CReplayHelper replay;
    ReplayLog log;
    log.Attach(replay);
    replay.QueueEvents(rec.GetRecorded());
    replay.StartReplay();
    for (log.frame = 1; log.frame <= 3; ++log.frame) replay.Update(0.1f);
    EXPECT_EQ(log.lines, (std::vector<std::string> {"f1 down 1", "f2 up 1"}));
}

// Typed text is part of a record: each press keeps its key and the character it typed, and
// comes back through the key handlers at the recorded pace.
TEST(ReplayHelper, RecordedKeysReplayWithTheirCharacters) {
    CReplayHelper rec;
    rec.SetRecording(true);
    rec.Update(0.1f);
    rec.OnKeyDown('A', u'\u0436');
    rec.Update(0.1f);
    rec.OnKeyUp('A');
    rec.OnKeyDown(13, 0);

    CReplayHelper replay;
    std::vector<std::string> lines;
    int frame = 0;
    replay.SetKeyDownCallback([&](int key, char16_t typed) {
        lines.push_back("f" + std::to_string(frame) + " down " + std::to_string(key) + " " + std::to_string(int(typed)));
    });
    replay.SetKeyUpCallback(
        [&](int key) { lines.push_back("f" + std::to_string(frame) + " up " + std::to_string(key)); });
    replay.QueueEvents(rec.GetRecorded());
    replay.StartReplay();
    testing::internal::CaptureStdout();
    for (frame = 1; frame <= 4; ++frame) replay.Update(0.1f);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(lines, (std::vector<std::string> {"f1 down 65 1078", "f2 up 65", "f3 down 13 0"}));
}

TEST(ReplayHelper, EmptyQueueEndsAtTheNextUpdate) {
    CReplayHelper replay;
    replay.StartReplay();
    EXPECT_EQ(RunCapturing(replay, 0.016f), "End replay\n");
    EXPECT_FALSE(replay.IsReplaying());
    EXPECT_EQ(RunCapturing(replay, 0.016f), "");
}

TEST(ReplayHelper, MissingHandlersAreSkipped) {
    CReplayHelper replay;
    replay.QueueEvents(RecordThreeEvents(0.25f));
    replay.StartReplay();
    testing::internal::CaptureStdout();
    for (int i = 0; i < 10; ++i) replay.Update(0.25f);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(replay.GetQueuedCount(), 0u);
    EXPECT_FALSE(replay.IsReplaying());
}

// A replayed move holds canvas points: converting them as window pixels again would move the
// pointer (here the window is scaled, so a conversion would show).
TEST(ReplayHelper, ReplayedMoveSetsThePointerWithoutConversion) {
    QVX::CScreenInfo screen;
    Vector canvas;
    screen.SetViewport(Vector(683, 384), Vector(1366, 768), canvas);
    QVX::CInputManager input;
    input.SetScreen(&screen, &canvas);
    QVX::SEngineServices services;
    services.input = &input;
    QVX::SEngineServices::Install(&services);

    CReplayHelper replay;
    SReplayEvent move;
    move.type = SReplayEvent::MouseMove;
    move.x = 120.75f;
    move.y = -40.5f;
    replay.QueueEvents({move});
    replay.StartReplay();
    replay.Update(0.016f);
    EXPECT_FLOAT_EQ(input.GetMouseX(), 120.0f);
    EXPECT_FLOAT_EQ(input.GetMouseY(), -40.0f);
    QVX::SEngineServices::Install(nullptr);
}
