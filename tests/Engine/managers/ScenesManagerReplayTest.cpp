#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScenesManagerSupport.h"
#include "helpers/ReplayHelper.h"

using namespace scenes_test;
using QVX::Vector;
using QVX::stratum::helpers::CReplayHelper;
using QVX::stratum::ui::ReturnCodes;

namespace {

// A scene that logs the pointer and its updates in the order they reach it.
class PointerScene : public CBaseWidget {
public:
    static PointerScene* Create(std::vector<std::string>* log) {
        PointerScene* s = CreateWidget<PointerScene>();
        s->m_log = log;
        return s;
    }
    ReturnCodes Update(float seconds) override {
        m_log->push_back("update");
        return CBaseWidget::Update(seconds);
    }
    ReturnCodes OnMouseMove(const Vector& p) override {
        m_log->push_back("move " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
        return CBaseWidget::OnMouseMove(p);
    }
    ReturnCodes OnMouseDown(const Vector&, int button) override {
        m_log->push_back("down " + std::to_string(button));
        return QVX::stratum::ui::ReturnCodes_NotHandled;
    }
    ReturnCodes OnMouseUp(const Vector&, int button) override {
        m_log->push_back("up " + std::to_string(button));
        return QVX::stratum::ui::ReturnCodes_NotHandled;
    }

private:
    std::vector<std::string>* m_log = nullptr;
};

}  // namespace

// The pointer entries record while recording, and a replay of that record reaches the scene
// through the manager's forwarders before the tree's update of the frame it is due in.
TEST_F(ScenesTest, ReplayPlaysTheRecordedPointerBackBeforeTheUpdate) {
    services.input = &app.GetInput();
    std::vector<std::string> log;
    scenes->SetScene(PointerScene::Create(&log));
    CReplayHelper& replay = scenes->GetReplay();
    EXPECT_FALSE(replay.IsRecording());
    EXPECT_FALSE(replay.IsReplaying());

    replay.SetRecording(true);
    scenes->OnMouseMove(Vector(30, -12, 0));
    Frame(0.25f);
    scenes->OnMouseDown(Vector(30, -12, 0), 1);
    scenes->OnMouseUp(Vector(30, -12, 0), 1);
    replay.SetRecording(false);
    ASSERT_EQ(replay.GetRecorded().size(), 6u);

    log.clear();
    replay.QueueEvents(replay.GetRecorded());
    replay.StartReplay();
    testing::internal::CaptureStdout();
    for (int i = 0; i < 4; ++i) Frame(0.25f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "End replay\n");
    EXPECT_EQ(log, (std::vector<std::string> {"move 30,-12", "update", "down 1", "update", "up 1", "update",
                                              "update"}));
    EXPECT_FLOAT_EQ(app.GetInput().GetMouseX(), 30.0f);
    EXPECT_FLOAT_EQ(app.GetInput().GetMouseY(), -12.0f);
}

// Nothing turns the replay on by itself: live pointer input leaves no record.
TEST_F(ScenesTest, PointerInputIsNotRecordedUnlessAskedTo) {
    std::vector<std::string> log;
    scenes->SetScene(PointerScene::Create(&log));
    scenes->OnMouseDown(Vector(1, 1, 0), 1);
    Frame();
    EXPECT_TRUE(scenes->GetReplay().GetRecorded().empty());
    EXPECT_EQ(log.front(), "down 1");
}
