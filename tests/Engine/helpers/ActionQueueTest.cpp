/*
 * Drives an action queue frame by frame inside a widget tree and compares what its actions wrote
 * to a log with the expected order. A queue keeps two counts: the pending actions, which shrink as
 * actions end, and all its actions, which stay for a later refill until they are stopped, skipped
 * or destroyed with the queue. Frames clears the log before each frame, so anything logged between
 * frames has to be read before the next call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../ui/WidgetTestSupport.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/PlaySoundAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"

using namespace widget_test;
using namespace QVX::stratum::helpers;

namespace {

// A tween of nothing that writes down what the queue does to it.
class LoggedAction : public CBaseAction {
public:
    // The log is held by reference and even the destructor writes to it, so it must outlive the
    // action. The delay says how long the following action is held back: 0 lets it start in the
    // same frame, and with -1 it waits for this one to end.
    LoggedAction(std::string name, std::vector<std::string>& log, float duration, float delay)
        : m_name(std::move(name)), m_log(log) {
        InitTimes(duration, delay);
    }
    ~LoggedAction() override { m_log.push_back("~" + m_name); }
    void Start() override {
        CBaseAction::Start();
        m_log.push_back("s:" + m_name);
    }
    // Moving the elapsed time on is what lets IsTweenEnded become true; without it the action
    // would never leave the queue.
    void Update(float seconds) override {
        AdvanceElapsed(seconds);
        m_log.push_back("u:" + m_name);
    }
    bool IsEnded() override { return IsTweenEnded(); }
    // Only the call is noted, so a log can tell an action that was finished early from one that
    // ran out.
    void Finish() override { m_log.push_back("f:" + m_name); }
    // The base call rewinds the action; without it a refilled action would count as ended at once.
    void Reset() override {
        CBaseAction::Reset();
        m_log.push_back("r:" + m_name);
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// Keeps only what is printed while the action runs. The action must not start a capture itself, as
// captures of one stream do not nest.
std::string CaptureStdout(const std::function<void()>& action) {
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

using Log = std::vector<std::string>;

class ActionQueueTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        root = Make("root");
        queue = CActionQueue::Create();
        made.push_back(queue);
        root->AddChild(queue);
    }
    // Runs the frames and returns the log of each.
    std::vector<std::vector<std::string>> Frames(int count, float dt) {
        std::vector<std::vector<std::string>> frames;
        for (int i = 0; i < count; ++i) {
            // Each frame starts with an empty log and its entries are copied out, so after the
            // loop the log holds the last frame only.
            log.clear();
            Frame(root, dt);
            frames.push_back(log);
        }
        return frames;
    }
    Log Step(float dt) { return Frames(1, dt)[0]; }
    // The text is captured by value, so a temporary may be passed, but the fixture is captured by
    // pointer and has to outlive the callback.
    CCallbackAction* Say(const std::string& text) {
        return CCallbackAction::Create([this, text] { log.push_back(text); });
    }
    // Both flags are needed: a paused queue is also not updated, and it has not finished.
    bool Finished() const { return queue->IsDisabled() && !queue->IsUpdatable(); }

    CBaseWidget* root = nullptr;
    CActionQueue* queue = nullptr;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(ActionQueueTest, ShowAndScaleRunSideBySideThenTheCallbackFires) {
    CBaseWidget* window = Make("window");
    window->SetVisible(false);
    window->SetOpacity(0);
    window->SetScale(Vector(0, 0, 0));
    int fired = 0;
    queue->AddAction(new CShowAction(0.2f, window, 0, 0));
    queue->AddAction(new CScaleToAction(0.2f, window, Vector(1, 1, 1), 0, -1));
    queue->AddAction(CCallbackAction::Create([&] { ++fired; }));

    Frame(root, 0.1f);  // both start in this frame
    EXPECT_TRUE(window->IsVisible());
    // Half of 255 is 127.5 and is cut to 127.
    EXPECT_EQ(window->GetColor().GetA(), 127);
    EXPECT_FLOAT_EQ(window->GetScale().x, 0.5f);
    EXPECT_EQ(queue->GetPendingCount(), 3u);

    Frame(root, 0.1f);  // both reach 0.2 s; the scale goes
    EXPECT_EQ(window->GetColor().GetA(), 255);
    EXPECT_FLOAT_EQ(window->GetScale().x, 1.0f);
    // The show has ended too but is still counted, together with the callback. An ended action may
    // wait for the next frame to be removed.
    EXPECT_EQ(queue->GetPendingCount(), 2u);
    EXPECT_EQ(fired, 0);

    Frame(root, 0.1f);  // the show goes and the callback fires
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(queue->GetPendingCount(), 0u);
    // An empty pending list is not yet the end: the next update finds nothing to run or repeat and
    // only then finishes the queue.
    EXPECT_FALSE(Finished());

    Frame(root, 0.1f);
    EXPECT_TRUE(Finished());
    Frame(root, 0.1f);
    EXPECT_EQ(fired, 1);
}

TEST_F(ActionQueueTest, SleepHoldsTheNextActionThroughItsDelay) {
    queue->AddAction(new CSleepAction(1.0f));
    queue->AddAction(new LoggedAction("B", log, 1.0f, 0));
    // Steps of 0.25 s add up exactly in floating point, so four frames make exactly 1.0 s. The
    // fifth removes the sleep and B starts in the sixth.
    const auto frames = Frames(7, 0.25f);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(frames[i], Log{}) << "frame " << i + 1;
    EXPECT_EQ(queue->GetPendingCount(), 1u);  // the fifth frame removed the sleep
    EXPECT_EQ(frames[5], (Log{"s:B", "u:B"}));
    EXPECT_EQ(frames[6], (Log{"u:B"}));
}

TEST_F(ActionQueueTest, WalkFollowsDelaysFrameByFrame) {
    // B holds C back for 0.2 s after its own start; A runs beside B.
    queue->AddAction(new LoggedAction("A", log, 0.2f, 0));
    queue->AddAction(new LoggedAction("B", log, 0.3f, 0.2f));
    queue->AddAction(new LoggedAction("C", log, 0.1f, 0));
    // A has no delay and lets B start at once, but only 0.1 s of B's 0.2 s delay has passed, so C
    // has to wait.
    EXPECT_EQ(Step(0.1f), (Log{"s:A", "u:A", "s:B", "u:B"}));
    // B's delay passes in this frame: it is taken once more and C starts beside it.
    EXPECT_EQ(Step(0.1f), (Log{"u:A", "u:B", "u:B", "s:C", "u:C"}));
    // A has reached its 0.2 s but stays until the next frame. The two updates of B carried it to
    // the end of its 0.3 s, which is why the next frame logs nothing for it.
    EXPECT_EQ(queue->GetPendingCount(), 3u);
    // A has ended and had no delay: removed, and the walk goes again from the new front, B, which
    // has ended too; B held the queue, so the walk stops with its removal.
    EXPECT_EQ(Step(0.1f), (Log{}));
    EXPECT_EQ(queue->GetPendingCount(), 1u);
    EXPECT_EQ(Step(0.1f), (Log{}));  // C, ended, removed
    EXPECT_EQ(queue->GetPendingCount(), 0u);
    EXPECT_FALSE(Finished());
    Step(0.1f);
    EXPECT_TRUE(Finished());
}

TEST_F(ActionQueueTest, CallbacksWithoutDelayAllFireInOneFrameInOrder) {
    Probe* child = MakeProbe("child");
    child->onUpdate = [&](Probe*) {
        log.push_back("u:child");
        return QVX::stratum::ui::ReturnCodes_NotHandled;
    };
    // The probe hangs on the queue itself, not on the root, so it would be updated again if every
    // step of the walk updated the children.
    queue->AddChild(child);
    queue->AddAction(Say("1"));
    queue->AddAction(Say("2"));
    queue->AddAction(Say("3"));
    const auto frames = Frames(1, 0.1f);
    // The queue's own children are updated once, not once per walk.
    EXPECT_EQ(frames[0], (Log{"u:child", "1", "2", "3"}));
}

TEST_F(ActionQueueTest, ActionAddedDuringTheWalkIsReachedByIt) {
    queue->AddAction(CCallbackAction::Create([&] {
        log.push_back("first");
        queue->AddAction(Say("added"));
    }));
    const auto frames = Frames(1, 0.1f);
    EXPECT_EQ(frames[0], (Log{"first", "added"}));
    // Both actions have run and left the pending list, but they are kept in case of a refill.
    EXPECT_EQ(queue->GetActionCount(), 2u);
}

TEST_F(ActionQueueTest, RepeatTypesDecideThePasses) {
    struct Case {
        const char* name;
        int type;
        int count;
        int passes;
        bool finished;
    };
    // One callback; a pass takes two frames (run, refill). 20 frames hold ten passes.
    const Case cases[] = {
        {"none", RepeatType_None, 5, 1, true},
        {"count 2", RepeatType_Count, 2, 3, true},
        {"count 0", RepeatType_Count, 0, 1, true},
        {"count -1", RepeatType_Count, -1, 10, false},
        {"unlimited", RepeatType_Unlimited, 0, 10, false},
        {"ping-pong", RepeatType_PingPong, 0, 10, false},
        {"ping-pong count 1", RepeatType_PingPongCount, 1, 2, true},
        {"unknown", 99, 3, 1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A fresh queue for each case starts with no passes behind it.
        CActionQueue* q = CActionQueue::Create();
        made.push_back(q);
        root->AddChild(q);
        int passes = 0;
        q->SetRepeatType(k.type, k.count);
        q->AddAction(CCallbackAction::Create([&] { ++passes; }));
        for (int i = 0; i < 20; ++i) Frame(root, 0.1f);
        EXPECT_EQ(passes, k.passes);
        EXPECT_EQ(q->IsDisabled() && !q->IsUpdatable(), k.finished);
        // An endless queue would go on firing into passes, a local that ends with this round of
        // the loop, so the queue is destroyed before the next case.
        q->Destroy();
        Frame(root, 0.1f);
    }
}

TEST_F(ActionQueueTest, RefillFrameRunsNoAction) {
    queue->SetRepeatType(RepeatType_Unlimited, 0);
    queue->AddAction(new LoggedAction("A", log, 0.1f, 0));
    // A tween needs three frames for a cycle: run, remove, refill. A callback is run and removed
    // in one frame and needs two.
    const auto frames = Frames(4, 0.1f);
    EXPECT_EQ(frames[0], (Log{"s:A", "u:A"}));
    EXPECT_EQ(frames[1], (Log{}));  // A ended: removed
    EXPECT_EQ(frames[2], (Log{"r:A"}));  // refilled, nothing runs
    EXPECT_EQ(frames[3], (Log{"s:A", "u:A"}));
}

TEST_F(ActionQueueTest, PingPongPlaysLaterPassesBackwards) {
    queue->SetRepeatType(RepeatType_PingPong, 0);
    queue->AddAction(Say("A"));
    queue->AddAction(Say("B"));
    queue->AddAction(Say("C"));
    std::string played;
    // Six frames are three passes, each followed by its refill.
    for (const auto& frame : Frames(6, 0.1f))
        for (const std::string& s : frame) played += s;
    // The order is turned once, after the first pass, and then kept: the third pass is CBA again
    // and not ABC.
    EXPECT_EQ(played, "ABCCBACBA");
}

TEST_F(ActionQueueTest, StopFinishesPendingActionsAndARefillTouchesOnlyLiveOnes) {
    const std::vector<std::string>& played = sounds.played;
    queue->SetRepeatType(RepeatType_Unlimited, 0);
    queue->AddAction(Say("X"));
    // The delay of -1 holds back B and the sound, so after one frame X has run, A is under way and
    // the other two have not started.
    queue->AddAction(new LoggedAction("A", log, 1.0f, -1));
    queue->AddAction(Say("B"));
    queue->AddAction(new CPlaySoundAction("ding"));
    Frames(1, 0.1f);
    log.clear();
    queue->Stop();
    // A jumps to its end, the callback fires, the sound plays; the stopped actions are gone.
    EXPECT_EQ(log, (Log{"f:A", "B", "~A"}));
    EXPECT_EQ(played, (std::vector<std::string>{"ding"}));
    EXPECT_EQ(queue->GetPendingCount(), 0u);
    // Only X is left. It had already run and was no longer pending, so Stop did not touch it and
    // the refill has just this one to bring back.
    EXPECT_EQ(queue->GetActionCount(), 1u);
    const auto frames = Frames(3, 0.1f);
    EXPECT_EQ(frames[0], (Log{}));  // refill
    EXPECT_EQ(frames[1], (Log{"X"}));
    // The sound was played by Stop alone; the repeated pass does not contain it.
    EXPECT_EQ(played.size(), 1u);
}

TEST_F(ActionQueueTest, StoppedQueueWithoutRepeatFinishesOnItsNextUpdate) {
    queue->AddAction(new LoggedAction("A", log, 1.0f, 0));
    Frames(1, 0.1f);
    queue->Stop();
    // Stop empties the queue but does not finish it; that happens in the next update.
    EXPECT_FALSE(Finished());
    Frames(1, 0.1f);
    EXPECT_TRUE(Finished());
}

TEST_F(ActionQueueTest, CallbackThatStopsItsOwnQueueFiresOnce) {
    int first = 0;
    queue->AddAction(CCallbackAction::Create([&] {
        ++first;
        // Stop is called while this callback is being run, so it must not fire it again when it
        // finishes the pending actions.
        queue->Stop();
    }));
    queue->AddAction(Say("second"));
    queue->AddAction(new LoggedAction("T", log, 1.0f, 0));
    const auto frames = Frames(2, 0.1f);
    EXPECT_EQ(first, 1);
    // Stop fires "second" and finishes T, which was never started: there is no "s:T" before its
    // "f:T".
    EXPECT_EQ(frames[0], (Log{"second", "f:T", "~T"}));
    // The callback that called Stop is removed as well, so nothing is left to refill.
    EXPECT_EQ(queue->GetActionCount(), 0u);
    EXPECT_TRUE(Finished());
}

TEST_F(ActionQueueTest, CallbackThatSkipsItselfFiresOnce) {
    int first = 0;
    queue->AddAction(CCallbackAction::Create([&] {
        ++first;
        // The skip removes the callback that is running. The queue is returned because "next" is
        // still waiting.
        EXPECT_EQ(queue->SkipAction(), queue);
    }));
    queue->AddAction(Say("next"));
    const auto frames = Frames(2, 0.1f);
    EXPECT_EQ(first, 1);
    // The skip ended that walk; the next action runs on the next frame.
    EXPECT_EQ(frames[0], (Log{}));
    EXPECT_EQ(frames[1], (Log{"next"}));
}

TEST_F(ActionQueueTest, SkipActionFinishesTheFrontAndTheQueueWithTheLast) {
    queue->SetRepeatType(RepeatType_Unlimited, 0);
    queue->AddAction(new LoggedAction("A", log, 1.0f, 0));
    queue->AddAction(new LoggedAction("B", log, 1.0f, 0));
    // No frame has run yet, so A is finished and destroyed without having been started.
    EXPECT_EQ(queue->SkipAction(), queue);
    EXPECT_EQ(log, (Log{"f:A", "~A"}));
    EXPECT_FALSE(Finished());
    // Skipping the last action returns null and finishes the queue at once, without waiting for an
    // update. Skipped actions are destroyed, so the unlimited repeat has nothing to bring back.
    EXPECT_EQ(queue->SkipAction(), nullptr);
    EXPECT_TRUE(Finished());  // even though it repeats
    EXPECT_EQ(queue->SkipAction(), nullptr);  // nothing left: nothing happens
    EXPECT_EQ(queue->GetActionCount(), 0u);
}

TEST_F(ActionQueueTest, PauseHoldsTheActionsWhereTheyAre) {
    queue->AddAction(new LoggedAction("A", log, 1.0f, 0));
    Frames(1, 0.1f);
    queue->Pause();
    EXPECT_EQ(Frames(2, 0.1f), (std::vector<Log>{{}, {}}));
    // Making the queue updatable is all it takes to resume. A goes on with an update and is not
    // started a second time.
    queue->SetUpdatable(true);
    EXPECT_EQ(Frames(1, 0.1f)[0], (Log{"u:A"}));
}

TEST_F(ActionQueueTest, RefusedActionsAreReported) {
    // The queue destroys its actions, so the same one entered twice would be deleted twice; the
    // second attempt has to be refused.
    auto* owned = new LoggedAction("A", log, 1.0f, 0);
    queue->AddAction(owned);
    std::string out = CaptureStdout([&] { queue->AddAction(nullptr); });
    EXPECT_NE(out.find("ERROR: Action is nullptr!"), std::string::npos) << out;
    out = CaptureStdout([&] { queue->AddAction(owned); });
    EXPECT_NE(out.find("already in a queue"), std::string::npos) << out;

    std::vector<CBaseAction*> batch = {Say("1"), nullptr, Say("2")};
    // The null in the middle is reported and passed over, and the action after it is still added.
    out = CaptureStdout([&] { queue->AddActions(batch.begin(), batch.end()); });
    EXPECT_NE(out.find("Action is nullptr!"), std::string::npos) << out;
    // One action from before and two from the batch; neither the null nor the repeated action is
    // counted.
    EXPECT_EQ(queue->GetActionCount(), 3u);
    EXPECT_EQ(queue->GetPendingCount(), 3u);
}

TEST_F(ActionQueueTest, DestroyingTheQueueDestroysEveryActionOnce) {
    queue->AddAction(new LoggedAction("ran", log, 0.1f, 0));
    queue->AddAction(new LoggedAction("waiting", log, 5.0f, -1));
    Frames(3, 0.1f);  // "ran" has ended and left the pending list
    EXPECT_EQ(queue->GetPendingCount(), 1u);
    log.clear();
    queue->Destroy();
    Frame(root, 0.1f);
    // The action that ended is still owned by the queue, and the pending one is in both lists, yet
    // each is deleted once, in the order of adding. No "f:" appears, so destroying the queue does
    // not finish what is pending.
    EXPECT_EQ(log, (Log{"~ran", "~waiting"}));
}

TEST_F(ActionQueueTest, EmptyQueueFinishesOnItsFirstUpdate) {
    // Without actions the first update already finishes the queue, so actions meant to run by
    // themselves have to be added before that frame.
    Frames(1, 0.1f);
    EXPECT_TRUE(Finished());
    // Actions added to a finished queue wait until it is made updatable again.
    queue->AddAction(Say("late"));
    EXPECT_EQ(Frames(1, 0.1f)[0], (Log{}));
    queue->SetUpdatable(true);
    EXPECT_EQ(Frames(1, 0.1f)[0], (Log{"late"}));
}
