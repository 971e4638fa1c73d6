// Hundreds of scene switches made from every place a game makes them (input, update, action
// queue callbacks), two in some frames, with windows shown and hidden across them. Run under
// the sanitizers, this finds a widget used after the registry deleted it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ScenesManagerSupport.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/SleepAction.h"
#include "helpers/WindowWidget.h"
#include "ui/ButtonWidget.h"

using namespace scenes_test;
using QVX::Vector;
using QVX::stratum::helpers::CActionQueue;
using QVX::stratum::helpers::CCallbackAction;
using QVX::stratum::helpers::CSleepAction;
using QVX::stratum::ui::CButtonWidget;
using QVX::stratum::ui::CWindowWidget;
using QVX::stratum::ui::ReturnCodes;

namespace {

class ScenesStressTest : public ScenesTest {
protected:
    void SetUp() override {
        ScenesTest::SetUp();
        shared = CWindowWidget::Create();
        shared->SetPersistent(true);
        shared->SetModal(true);
        scenes->RegisterScene("stress", [this] { return MakeScene(); });
    }
    void TearDown() override {
        // Released with its first scene, the shared window left the registry's live list: its
        // owner is the test, which hands it back so the clean-up deletes it.
        shared->SetPersistent(false);
        widget_test::CWidgetRegistry::GetInstance().Register(shared);
        if (!shared->GetParent()) shared->Destroy();
        ScenesTest::TearDown();
    }

    int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    // A scene with a button that switches, a window of its own (sometimes opened at once),
    // sometimes a probe that switches from its update, and a queue that switches when it ends.
    CBaseWidget* MakeScene() {
        ++made;
        Probe* scene = Probe::Create("scene" + std::to_string(made));
        CButtonWidget* button = CButtonWidget::Create();
        button->SetSize(Vector(100, 40, 0));
        button->SetCallback([this](CBaseWidget*, QVX::stratum::ui::CButtonWidget_EventType) { Switch(fromInput); });
        scene->AddChild(button);

        CWindowWidget* window = CWindowWidget::Create();
        window->SetModal(Roll(2) == 0);
        scene->AddChild(window);
        if (Roll(2) == 0) window->Show();

        if (Roll(3) == 0) {
            // Once switched away, the scene is off the root and never updated again.
            scene->onUpdate = [this](Probe*) {
                return ReturnCodes(Roll(6) == 0 ? Switch(fromUpdate) : QVX::stratum::ui::ReturnCodes_NotHandled);
            };
        }
        if (Roll(2) == 0) {
            CActionQueue* queue = CActionQueue::Create();
            queue->AddAction(CSleepAction::Create(0.016f * static_cast<float>(1 + Roll(4))));
            queue->AddAction(CCallbackAction::Create([this] { Switch(fromQueue); }));
            scene->AddChild(queue);
        }
        if (Roll(3) == 0) shared->MoveToParent(scene, false);
        return scene;
    }

    // One switch, or two in a row; the probe's update answers with it.
    int Switch(int& from) {
        ++from;
        scenes->ChangeScene("stress");
        if (Roll(4) == 0) {
            ++doubles;
            scenes->ChangeScene("stress");
        }
        return QVX::stratum::ui::ReturnCodes_NotHandled;
    }

    void Input() {
        // The button lies at the scene's centre; a modal window above it may take the click.
        scenes->OnMouseMove(Vector(0, 0, 0));
        scenes->OnMouseDown(Vector(0, 0, 0), 0);
        scenes->OnMouseUp(Vector(0, 0, 0), 0);
    }

    void ShakeWindows() {
        if (Roll(3) == 0) shared->Show();
        if (Roll(3) == 0) shared->Hide();
        if (Roll(6) == 0) scenes->OnKeyUp(CWindowWidget::kEscapeKey);
        if (Roll(5) == 0 && !shared->GetParent() && scenes->GetScene()) scenes->GetScene()->AddChild(shared);
    }

    std::mt19937 random{1234};
    CWindowWidget* shared = nullptr;
    int made = 0;
    int fromInput = 0, fromUpdate = 0, fromQueue = 0, doubles = 0;
};

TEST_F(ScenesStressTest, SwitchesFromEverywhereLeaveNothingBehind) {
    auto& registry = widget_test::CWidgetRegistry::GetInstance();
    scenes->ChangeScene("stress");
    Frame();
    const size_t baseline = registry.GetLiveCount();
    size_t most = 0;
    for (int frame = 0; frame < 2000; ++frame) {
        if (Roll(6) == 0) Input();
        ShakeWindows();
        Frame(0.016f * static_cast<float>(1 + Roll(3)));
        ASSERT_NE(scenes->GetScene(), nullptr);
        ASSERT_EQ(scenes->GetScene()->GetParent(), scenes->GetRoot());
        ASSERT_EQ(scenes->GetRoot()->GetChildren().back(), scenes->GetStatistics());
        most = std::max(most, registry.GetLiveCount());
    }
    EXPECT_GT(fromInput + fromUpdate + fromQueue, 300);
    EXPECT_GT(fromInput, 50);
    EXPECT_GT(fromUpdate, 50);
    EXPECT_GT(fromQueue, 50);
    EXPECT_GT(doubles, 50);
    // Every scene is a handful of widgets: finished animations and old scenes do not pile up.
    EXPECT_LT(most, baseline + 40);
    // The shared window still works after all of it, in a scene that stays.
    CBaseWidget* quiet = CBaseWidget::Create();
    scenes->SetScene(quiet);
    shared->MoveToParent(quiet, false);
    shared->Show();
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(shared->IsShown());
    EXPECT_EQ(shared->GetColor().GetA(), 255);
}

}  // namespace
