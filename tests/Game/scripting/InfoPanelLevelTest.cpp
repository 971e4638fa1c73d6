// The info panel in a sample level: a hovered object's description after half a second, a
// refused order's message at once, and an object released while its panel waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "SampleLevelTest.h"
#include "core/StringUtils.h"
#include "gameplay/GameActionManager.h"
#include "gameplay/InfoPanel.h"
#include "objects/BasePathObject.h"
#include "ui/TextWidget.h"

using QVX::Vector;
using QVX::stratum::ui::CBaseWidget;
namespace ui = QVX::stratum::ui;

namespace {

// An object whose description counts its fillings.
class FilledObject : public CBasePathObject {
public:
    static FilledObject* Create() { return CreateWidget<FilledObject>(); }
    // Static, so that the count can still be read after the object has been deleted; SetUp sets it
    // back to zero.
    static inline int fillings = 0;

protected:
    // Counts the call, then lets the base class fill the panel as usual.
    void FillInfoPanelTop(IInfoPanelLines* panel, int& line) override {
        ++fillings;
        CBasePathObject::FillInfoPanelTop(panel, line);
    }

private:
    friend class QVX::stratum::ui::CBaseWidget;
    FilledObject() = default;
};

class InfoPanelLevelTest : public scripted_level::SampleLevelTest {
protected:
    // The scene hangs under a root of 1024 by 768, and the frames are run on that root. The panel
    // is fetched only after StartLevel, because each level makes its own.
    void SetUp() override {
        SampleLevelTest::SetUp();
        root = widget_test::Probe::Create("root");
        made.push_back(root);
        root->SetSizeF(1024, 768, 0);
        root->AddChild(scene);
        StartLevel(1);
        panel = scene->GetInfoPanel();
        FilledObject::fillings = 0;
    }
    // Splits the time into frames of at most 0.05, so 0.3 becomes six frames. The small threshold
    // keeps a rounding remainder from adding another, nearly empty frame.
    void Run(float seconds) {
        for (; seconds > 1e-4f; seconds -= 0.05f) Frame(root, std::min(seconds, 0.05f));
    }
    // Picks an object that both has a description to show and takes the mouse; null when the level
    // has none.
    CBasePathObject* FirstDescribedObject() {
        for (IFieldObject* object : scene->GetField().GetObjects())
            if (auto* path = dynamic_cast<CBasePathObject*>(object); path && path->IsShowInfoPanel() && path->IsCatchTouch())
                return path;
        return nullptr;
    }
    std::string Shown(const ui::CTextWidget* text) const { return QVX::Utf16ToUtf8(text->GetText()); }
    std::string Text(const std::string& id) { return QVX::Utf16ToUtf8(strings.GetText(id)); }
    int Alpha() const { return panel->GetColor().GetA(); }

    CBaseWidget* root = nullptr;
    CInfoPanel* panel = nullptr;
};

TEST_F(InfoPanelLevelTest, EachLevelMakesItsPanelInTheHolder) {
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetParent(), scene->GetChildByTag(CSceneDuskmoor::kInfoPanelHolderTag, false));
    EXPECT_EQ(Alpha(), 0);
}

TEST_F(InfoPanelLevelTest, AHoveredObjectShowsItsDescriptionAfterHalfASecond) {
    ASSERT_NE(panel, nullptr);
    CBasePathObject* object = FirstDescribedObject();
    ASSERT_NE(object, nullptr);
    object->HandleEvent(ui::WidgetEvent_MouseMoveInside, {});
    // Moving on over it does not start the wait again.
    Run(0.3f);
    // At the first check 0.45 has passed since the first move, which is still too short. At the
    // next one it is 0.65, but only 0.35 since this second move, so the title can be there only if
    // the wait counts from the first.
    object->HandleEvent(ui::WidgetEvent_MouseMoveInside, {});
    Run(0.15f);
    EXPECT_EQ(Alpha(), 0);
    // The queue takes a frame a step.
    Run(0.2f);
    EXPECT_EQ(Shown(panel->GetTitle()), Text(object->GetDescriptionId()));
    EXPECT_TRUE(panel->GetTitle()->IsVisible());
    Run(0.3f);
    EXPECT_EQ(Alpha(), 255);
    // It hangs 70 above the object, or below it near the top, in the same canvas coordinates.
    const Vector at = object->GetGlobalTransform().GetWorldTransform().position;
    const Vector shown = panel->GetGlobalTransform().GetWorldTransform().position;
    EXPECT_NEAR(std::fabs(shown.y - at.y), 70.0f, 1e-3);
    // Positions are measured from the middle of the canvas, so 512 is half its width and the whole
    // panel has to lie within it.
    EXPECT_LE(std::fabs(shown.x) + panel->GetSize().x / 2.0f, 512.0f + 1e-3f);

    object->HandleEvent(ui::WidgetEvent_MouseLeave, {});
    Run(0.2f);
    EXPECT_EQ(Alpha(), 0);
}

TEST_F(InfoPanelLevelTest, AnObjectReleasedWhileItsPanelWaitsIsNeverReached) {
    ASSERT_NE(panel, nullptr);
    FilledObject* object = FilledObject::Create();
    scene->GetSceneContainer()->AddChild(object);
    object->HandleEvent(ui::WidgetEvent_MouseMoveInside, {});
    Run(0.2f);
    // Without a waiting callback the checks below would pass without testing anything.
    ASSERT_TRUE(panel->HasContentCallback());
    object->Destroy();
    // Deleted at the end of this frame, long before the wait ends.
    Run(0.6f);
    EXPECT_EQ(FilledObject::fillings, 0);
    EXPECT_FALSE(panel->HasContentCallback());
    EXPECT_EQ(Alpha(), 0);
    EXPECT_EQ(scene->GetField().GetSelectedObject(), nullptr);
}

TEST_F(InfoPanelLevelTest, ARefusedOrderShowsItsMessageAtOnceAndAnUnpaidCostAfterTheWait) {
    ASSERT_NE(panel, nullptr);
    CGameActionManager* orders = CGameActionManager::GetInstance();
    orders->ShowError(CGameActionManager::Refusal_NoFreeWorker);
    // One frame is enough for the message, while the fade to full opacity takes the following 0.2.
    Run(0.05f);
    EXPECT_EQ(Shown(panel->GetMessage()), Text("error_no_free_worker"));
    EXPECT_TRUE(panel->GetMessage()->IsVisible());
    Run(0.2f);
    EXPECT_EQ(Alpha(), 255);

    // An unpaid cost uses the title instead of the message. It is absent after 0.3 and present
    // after 0.7, on either side of the half second.
    orders->ShowError(CGameActionManager::Refusal_Cost);
    Run(0.3f);
    EXPECT_NE(Shown(panel->GetTitle()), Text("error_not_enough_resources"));
    Run(0.4f);
    EXPECT_EQ(Shown(panel->GetTitle()), Text("error_not_enough_resources"));
    EXPECT_EQ(panel->GetLineKind(0), IInfoPanelLines::kNeedLine);
}

}  // namespace
