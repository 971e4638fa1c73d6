/*
 * Runs a queue of three actions on one sprite and compares what each frame draws with the expected
 * curves. The queue is a child of the sprite, so Frame updates it along with the widget tree
 * before drawing, and onDraw then records the state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../ui/WidgetTestSupport.h"
#include "core/Geometry.h"
#include "helpers/ActionQueue.h"
#include "helpers/MoveToBezierAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/ShowAction.h"

using namespace widget_test;
using namespace QVX::stratum::helpers;

namespace {

// The values are copied while drawing, because the next frame changes the widget.
struct Drawn {
    int alpha;
    Vector position;
    Vector scale;
};

}  // namespace

TEST_F(WidgetTest, QueueFadesMovesAlongACurveAndScalesAWidgetFrameByFrame) {
    CBaseWidget* root = Make("root");
    Probe* sprite = MakeProbe("sprite");
    root->AddChild(sprite);
    sprite->SetVisible(false);
    sprite->SetOpacity(0);
    sprite->SetPosition(Vector(0, 0, 0));
    sprite->SetScale(Vector(0.5f, 0.5f, 1));
    std::vector<Drawn> drawn;
    sprite->onDraw = [&](Probe* p, CRenderState&) {
        drawn.push_back({p->GetColor().GetA(), p->GetPosition(), p->GetScale()});
    };

    const Vector end(200, 0, 0);
    const Vector control(100, 100, 0);
    CActionQueue* queue = CActionQueue::Create();
    queue->AddAction(new CShowAction(0.4f, sprite, 0, 0));
    queue->AddAction(new CMoveToBezierAction(0.4f, sprite, end, control, 0, 0));
    queue->AddAction(new CScaleToAction(0.4f, sprite, Vector(1, 1, 1), 0, -1));
    sprite->AddChild(queue);

    Frame(root, 0.0f);  // hidden and transparent before the queue ran: nothing drawn
    drawn.clear();
    // Six frames of 0.1 s outlast the 0.4 s tweens: the fourth reaches the end, and the last two
    // show that the values hold while the queue finishes.
    for (int i = 0; i < 6; ++i) Frame(root, 0.1f);

    ASSERT_EQ(drawn.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i + 1);
        // All three actions share this progress: 0.25 in the first frame, 1 from the fourth on.
        const float p = std::min(1.0f, 0.1f * static_cast<float>(i + 1) / 0.4f);
        // The tolerance of 1 covers rounding: 255 * 0.25 is 63.75 and is cut to 63.
        EXPECT_NEAR(drawn[i].alpha, static_cast<int>(255.0f * p), 1);
        // At p = 0.5 the height is 2 * 0.5 * 0.5 * 100 = 50.
        const Vector onCurve = QVX::GetBezierPoint(Vector(0, 0, 0), control, end, p);
        EXPECT_NEAR(drawn[i].position.x, onCurve.x, 1e-3f);
        EXPECT_NEAR(drawn[i].position.y, onCurve.y, 1e-3f);
        EXPECT_NEAR(drawn[i].scale.x, 0.5f + 0.5f * p, 1e-4f);
        EXPECT_NEAR(drawn[i].scale.y, 0.5f + 0.5f * p, 1e-4f);
    }
    // Half-way the sprite is above the chord, pulled towards the control point.
    EXPECT_NEAR(drawn[1].position.y, 50.0f, 1e-3f);
    EXPECT_EQ(drawn.back().alpha, 255);
    EXPECT_TRUE(queue->IsDisabled());
}
