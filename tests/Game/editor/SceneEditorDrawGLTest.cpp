// The editor's overlay drawn by the real renderer: a road of three points, the last selected,
// with the pointer away from every point, over the editor's toolbar.
#include <gtest/gtest.h>

#include <string>

#include "../gameplay/HudDrawGLTestSupport.h"
#include "ReferencePicture.h"
#include "editor/SceneEditor.h"

namespace {

constexpr int kW = 1024, kH = 768;
const char* const kFrameFile = "gl_editor_overlay.png";

class SceneEditorDrawGL : public HudDrawGL {
protected:
    SceneEditorDrawGL() : HudDrawGL(kW, kH, kFrameFile) {}
    // The input's pointer and the event must agree, so both are set from the same coordinates.
    void Send(CSceneEditor* editor, QVX::stratum::ui::CBaseWidget_EventType kind, float x, float y) {
        m_app.GetInput().SetMousePosition(static_cast<int>(x), static_cast<int>(y), false);
        QVX::stratum::ui::CBaseWidget_EventData data;
        data.x = x;
        data.y = y;
        editor->OnInput(kind, data);
    }
};

TEST_F(SceneEditorDrawGL, AThreePointRoadWithASelectedPointMatchesTheReference) {
    CSceneEditor* editor = CSceneEditor::Create();
    made.push_back(editor);
    editor->SetMode(CSceneEditor::Mode_Points);
    // In point mode a release over empty ground adds a point, and the newest stays selected.
    for (const QVX::Vector& at : {QVX::Vector(300, 500), QVX::Vector(500, 400), QVX::Vector(700, 500)}) {
        Send(editor, QVX::stratum::ui::WidgetEvent_MouseMoveInside, at.x, at.y);
        Send(editor, QVX::stratum::ui::WidgetEvent_MouseUpInside, at.x, at.y);
    }
    // Goes 60 right of and 120 below the last point, so no point is drawn as hovered.
    Send(editor, QVX::stratum::ui::WidgetEvent_MouseMoveInside, 760, 620);
    // The state is checked before drawing, so a picture that differs then points to the drawing
    // and not to the road.
    ASSERT_EQ(editor->GetPoints().size(), 3u);
    ASSERT_EQ(editor->GetSelectedPoint(), editor->GetPoints()[2].get());
    ASSERT_EQ(editor->GetHoveredPoint(), nullptr);
    Frame(editor, 0.0f);

    gl.Draw(editor);
    ASSERT_TRUE(gl.ReadPixels(pixels));

    const ReferencePicture reference(std::string(MORVANE_TEST_DATA) + "/editor/overlay.png", kW, kH);
    // An updating run writes the picture and reports a skip, so it cannot pass for a comparison.
    if (ReferencePicture::IsUpdating()) {
        ASSERT_TRUE(reference.Write(pixels));
        GTEST_SKIP() << "reference written to " << reference.GetPath();
    }
    // The third argument comes to 1024 * 768 / 1000 = 786, about a thousandth of the picture's
    // pixels.
    EXPECT_TRUE(reference.Matches(pixels, 10, size_t(kW) * kH / 1000, kFrameFile));
}

}  // namespace
