// The editor's pointer and keys, its objects and the outside editing of scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "EditorTestSupport.h"
#include "ScopedEnv.h"
#include "core/Random.h"
#include "editor/EditorResourceSelectorWindow.h"
#include "objects/BasePathObject.h"

namespace {

using editor_test::CBaseWidget;
using editor_test::EditorTest;

// A road of two linked points (0, 0) and (100, 0) in point mode.
class SceneEditorRoad : public EditorTest {
protected:
    // The base set-up runs first because Load works on the editor it prepares. The XML names the
    // link once from each side, so the road starts with two one-way links, 0 to 1 and 1 to 0.
    void SetUp() override {
        EditorTest::SetUp();
        Load(R"(<points><point id="0" x="0" y="0"><neighbours><neighbour id="1"/></neighbours></point>
                <point id="1" x="100" y="0"><neighbours><neighbour id="0"/></neighbours></point></points>)");
    }
    // Looks the point up afresh by its index, so the result follows the list: after a deletion the
    // same index can name another point or none. The index is unchecked, hence the size assertions
    // before a new index is used.
    SEditorPoint* Point(size_t k) const { return editor->GetPoints()[k].get(); }
    // Checks one direction only. A two-way link needs two calls with the arguments swapped.
    static bool Links(const SEditorPoint* from, const SEditorPoint* to) {
        return std::any_of(from->links.begin(), from->links.end(), [to](const SEditorLink& l) { return l.target == to; });
    }
};

// ---- point mode ----

TEST_F(EditorTest, TheFirstReleaseOnAnEmptyRoadMakesTheFirstPoint) {
    Load("<points/>");
    editor->SetMode(CSceneEditor::Mode_Points);
    Click(30, 40);
    ASSERT_EQ(editor->GetPoints().size(), 1u);
    EXPECT_EQ(editor->GetSelectedPoint(), editor->GetPoints()[0].get());
    EXPECT_EQ(editor->GetPoints()[0]->x, 30.0f);
}

// The first click hits the point at (100, 0) and selects it; the second hits nothing, so the new
// point is appended at index 2, linked with the earlier selection and selected in its place.
TEST_F(SceneEditorRoad, AReleaseOnEmptyGroundLinksANewPointBothWaysWithTheSelectedOne) {
    editor->SetMode(CSceneEditor::Mode_Points);
    Click(100, 0);
    ASSERT_EQ(editor->GetSelectedPoint(), Point(1));
    Click(200, 50);
    ASSERT_EQ(editor->GetPoints().size(), 3u);
    EXPECT_EQ(editor->GetSelectedPoint(), Point(2));
    EXPECT_TRUE(Links(Point(1), Point(2)));
    EXPECT_TRUE(Links(Point(2), Point(1)));
    EXPECT_EQ(Point(2)->type, 0);
}

TEST_F(SceneEditorRoad, WithCtrlAReleaseOnEmptyGroundOnlyDeselects) {
    editor->SetMode(CSceneEditor::Mode_Points);
    Click(100, 0);
    Hold(CSceneEditor::kKeyCtrl);
    Click(600, 500);
    EXPECT_EQ(editor->GetPoints().size(), 2u);
    EXPECT_EQ(editor->GetSelectedPoint(), nullptr);
}

// An object on an edge is held by its fraction of the way from p1 to p2, not by coordinates. When
// p2 goes from y 0 to y -100 and p1 stays at 0, the object's y becomes -100 times that fraction:
// 0.4 would give -40.
TEST_F(SceneEditorRoad, ADraggedPointCarriesTheObjectsOnItAndOnItsEdges) {
    SEditorObject* onPoint = editor->AddObject("resource_wood", nullptr);
    MoveTo(100, 0);
    Release(100, 0);
    SEditorObject* onEdge = editor->AddObject("resource_stone", nullptr);
    MoveTo(50, 3);
    Release(50, 3);
    ASSERT_EQ(onPoint->point, Point(1));
    ASSERT_EQ(onEdge->p2, Point(1));
    // Taken before the drag, so the last check also fails if moving the point changes the object's
    // place along the edge.
    const float percent = onEdge->percent;

    editor->SetMode(CSceneEditor::Mode_Points);
    // The order matters: the pointer reaches the point first, then Ctrl goes down, then the press
    // starts the drag. There is no release, so the checks see the objects carried along during the
    // drag itself.
    MoveTo(100, 0);
    Hold(CSceneEditor::kKeyCtrl);
    Press(100, 0);
    MoveTo(100, -100);
    EXPECT_EQ(Point(1)->y, -100.0f);
    EXPECT_EQ(onPoint->object->GetPosition().y, -100.0f);
    EXPECT_NEAR(onEdge->object->GetPosition().y, -100.0f * percent, 1e-3);
}

TEST_F(SceneEditorRoad, DeletingAPointDropsItsLinksAndEveryReferenceToIt) {
    SEditorObject* record = editor->AddObject("resource_wood", nullptr);
    MoveTo(100, 0);
    Release(100, 0);
    ASSERT_EQ(record->point, Point(1));
    editor->SetMode(CSceneEditor::Mode_Points);
    Click(100, 0);
    // After the click the pointer still rests on the point, so the hovered, the selected and the
    // object's reference all name it when Delete frees it. Each of the three has to become null.
    ASSERT_EQ(editor->GetHoveredPoint(), Point(1));
    Key(CSceneEditor::kKeyDelete);
    ASSERT_EQ(editor->GetPoints().size(), 1u);
    // The survivor is the point at (0, 0), whose one link led to the deleted point.
    EXPECT_TRUE(Point(0)->links.empty());
    EXPECT_EQ(editor->GetHoveredPoint(), nullptr);
    EXPECT_EQ(editor->GetSelectedPoint(), nullptr);
    EXPECT_EQ(record->point, nullptr);
    // The object lost its place: reported at save and not written as half an element.
    const std::string output = Save();
    EXPECT_NE(output.find("Point is nullptr!!! resource_wood"), std::string::npos) << output;
    EXPECT_EQ(Saved().find("<object "), std::string::npos);
}

// Insert links the selected point with the hovered one in both directions and moves the selection
// to the hovered one.
TEST_F(SceneEditorRoad, InsertLinksTheHoveredPointOnce) {
    editor->SetMode(CSceneEditor::Mode_Points);
    Hold(CSceneEditor::kKeyCtrl);
    Click(600, 500);  // deselects
    Hold(CSceneEditor::kKeyCtrl, false);
    Click(100, 0);
    Click(300, 300);  // a third point, linked to the second
    MoveTo(0, 0);
    Key(CSceneEditor::kKeyInsert);
    EXPECT_EQ(editor->GetSelectedPoint(), Point(0));
    EXPECT_TRUE(Links(Point(2), Point(0)));
    EXPECT_TRUE(Links(Point(0), Point(2)));
    MoveTo(300, 300);
    // The selection is now Point(0) and the pointer is on Point(2), a pair that is linked already.
    // A second link would make the count below 2.
    Key(CSceneEditor::kKeyInsert);
    EXPECT_EQ(std::count_if(Point(0)->links.begin(), Point(0)->links.end(),
                            [this](const SEditorLink& l) { return l.target == Point(2); }),
              1);
}

// ---- object mode ----

TEST_F(SceneEditorRoad, AnEdgeDropLandsOnAStepOfTheEdge) {
    SEditorObject* record = editor->AddObject("resource_wood", nullptr);
    ASSERT_NE(record, nullptr);
    MoveTo(37, 3);
    EXPECT_TRUE(record->onPath);
    EXPECT_EQ(record->p1, Point(0));
    EXPECT_EQ(record->p2, Point(1));
    // The fraction divided by the step must be a whole number. The tolerance allows for float
    // rounding, as steps such as 0.1 have no exact binary form.
    const float steps = record->percent / CSceneEditor::kEdgeStep;
    EXPECT_NEAR(steps, std::round(steps), 1e-4);
    // The place at 0.3 is (30, 0), about 7.6 from the pointer at (37, 3). That is near enough to
    // be taken, though it is not the closest spot on the edge.
    EXPECT_NEAR(record->percent, 0.3f, 1e-4) << "the first place near the pointer";
    EXPECT_NEAR(record->object->GetPosition().x, 30.0f, 1e-3);
    EXPECT_EQ(record->object->GetColor().GetPackedColor(), 0xFFFFFFFFu);
    Release(37, 3);
    EXPECT_EQ(editor->GetDraggedObject(), nullptr);
    Save();
    EXPECT_NE(Saved().find("p1=\"0\" p2=\"1\""), std::string::npos) << Saved();
}

// A release away from the road does not end the drag: the record stays the dragged one and follows
// the next move. The tint 0xAAFF0000 marks this state, against 0xFFFFFFFF on the road, and a save
// in this state reports the object.
TEST_F(SceneEditorRoad, AnObjectDroppedOffTheRoadStaysAtThePointer) {
    SEditorObject* record = editor->AddObject("resource_wood", nullptr);
    MoveTo(400, 300);
    EXPECT_FALSE(record->onPath);
    EXPECT_EQ(record->object->GetColor().GetPackedColor(), 0xAAFF0000u);
    Release(400, 300);
    EXPECT_EQ(editor->GetDraggedObject(), record);
    MoveTo(410, 310);
    EXPECT_EQ(record->object->GetPosition().x, 410.0f);
    const std::string output = Save();
    EXPECT_NE(output.find("Not on path!!! resource_wood"), std::string::npos) << output;
}

TEST_F(SceneEditorRoad, AShiftDropLeavesTheObjectAndDragsACopyWithItsSixScripts) {
    SEditorObject* original = editor->AddObject(CSceneEditor::kScriptedType, nullptr);
    ASSERT_NE(original, nullptr);
    CBasePathObject* object = original->object;
    object->SetInitScript("init()");
    object->SetClickScript("click()");
    object->SetBeforeTakeScript("before()");
    object->SetHitScript("hit()");
    object->SetAfterTakeScript("after()");
    object->SetStoreScript("store()");
    MoveTo(0, 0);
    Hold(CSceneEditor::kKeyShift);
    // Forgets runs from the set-up, so the count of one below belongs to the release alone.
    scripts.runs.clear();
    Release(0, 0);
    ASSERT_EQ(editor->GetObjects().size(), 2u);
    SEditorObject* copy = editor->GetDraggedObject();
    ASSERT_NE(copy, original);
    // Also rules out a null copy, which the comparison with the original would let through, before
    // the copy is dereferenced.
    ASSERT_EQ(copy, editor->GetObjects()[1].get());
    CBasePathObject* made = copy->object;
    EXPECT_EQ(made->GetInitScript(), "init()");
    EXPECT_EQ(made->GetClickScript(), "click()");
    EXPECT_EQ(made->GetBeforeTakeScript(), "before()");
    EXPECT_EQ(made->GetHitScript(), "hit()");
    EXPECT_EQ(made->GetAfterTakeScript(), "after()");
    EXPECT_EQ(made->GetStoreScript(), "store()");
    ASSERT_EQ(scripts.runs.size(), 1u) << "the copy's init ran";
    EXPECT_EQ(scripts.runs[0].second, "init()");
    EXPECT_TRUE(original->onPath);
    EXPECT_EQ(original->point, Point(0));
}

// The drop leaves the object both selected and under the pointer, so the deletion has to clear two
// references besides the record itself.
TEST_F(SceneEditorRoad, RightClickDeletesTheSelectedObject) {
    SEditorObject* record = editor->AddObject("resource_wood", nullptr);
    MoveTo(0, 0);
    Release(0, 0);
    ASSERT_EQ(editor->GetSelectedObject(), record);
    Click(0, 0, 2);
    EXPECT_TRUE(editor->GetObjects().empty());
    EXPECT_EQ(editor->GetHoveredObject(), nullptr);
    EXPECT_EQ(editor->GetSelectedObject(), nullptr);
}

struct SLayerCase {
    const char* name;
    int start;
    int key;
    int expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be shown as raw bytes instead of its name.
void PrintTo(const SLayerCase& c, std::ostream* out) { *out << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one the road fixture already has.
class SceneEditorLayerKeys : public SceneEditorRoad, public testing::WithParamInterface<SLayerCase> {};

// The drop leaves the object selected, which is what the key acts on. The start layer is set
// directly, so one key press is enough to try each limit.
TEST_P(SceneEditorLayerKeys, StayWithinZeroToFive) {
    SEditorObject* record = editor->AddObject("resource_wood", nullptr);
    MoveTo(0, 0);
    Release(0, 0);
    record->object->SetFieldLayer(GetParam().start);
    Key(GetParam().key);
    EXPECT_EQ(record->object->GetFieldLayer(), GetParam().expected);
}

// F1 lowers the layer by one and F2 raises it by one. Two cases press against a limit, where the
// layer must stay at 0 or 5, and two move freely between them.
INSTANTIATE_TEST_SUITE_P(Keys, SceneEditorLayerKeys,
                         testing::Values(SLayerCase{"F1AtZero", 0, CSceneEditor::kKeyF1, 0},
                                         SLayerCase{"F1AtThree", 3, CSceneEditor::kKeyF1, 2},
                                         SLayerCase{"F2AtFive", 5, CSceneEditor::kKeyF2, 5},
                                         SLayerCase{"F2AtTwo", 2, CSceneEditor::kKeyF2, 3}));

// With Shift an arrow key moves by 10, and without it S moves by 1 towards larger y, so Shift is
// let go in between. Position and offset come out equal because the object's point lies at (0, 0).
TEST_F(SceneEditorRoad, ArrowKeysMoveTheSelectedObjectAndItsOffset) {
    SEditorObject* record = editor->AddObject("resource_wood", nullptr);
    MoveTo(0, 0);
    Release(0, 0);
    Hold(CSceneEditor::kKeyShift);
    Key(CSceneEditor::kKeyRight);
    Hold(CSceneEditor::kKeyShift, false);
    Key(CSceneEditor::kKeyS);
    EXPECT_EQ(record->object->GetPosition().x, 10.0f);
    EXPECT_EQ(record->object->GetPosition().y, 1.0f);
    EXPECT_EQ(record->offset.x, 10.0f);
    EXPECT_EQ(record->offset.y, 1.0f);
}

// Clear frees every record the hovered, selected and dragged references named; pointer moves,
// keys and a draw afterwards touch none of them.
TEST_F(SceneEditorRoad, ClearForgetsEveryReference) {
    SEditorObject* record = editor->AddObject("resource_wood", nullptr);
    MoveTo(0, 0);
    Release(0, 0);
    editor->SelectObject(record);
    editor->AddObject("resource_stone", nullptr);  // hovered, selected and dragged
    editor->SetMode(CSceneEditor::Mode_Points);
    MoveTo(100, 0);
    Hold(CSceneEditor::kKeyCtrl);
    Press(100, 0);
    ASSERT_NE(editor->GetDraggedPoint(), nullptr);
    // Ctrl is still down from the drag, so this is Ctrl+C, and it arrives while a point is being
    // dragged.
    Key(CSceneEditor::kKeyC);
    Hold(CSceneEditor::kKeyCtrl, false);
    EXPECT_TRUE(editor->GetPoints().empty());
    EXPECT_TRUE(editor->GetObjects().empty());
    // Both modes are run, since each handles the pointer and the keys for its own kind of record.
    for (int mode : {CSceneEditor::Mode_Points, CSceneEditor::Mode_Objects}) {
        editor->SetMode(mode);
        MoveTo(100, 0);
        MoveTo(5, 5);
        Key(CSceneEditor::kKeyLeft);
        Key(CSceneEditor::kKeyDelete);
        Key(CSceneEditor::kKeyF1);
        QVX::CRenderState state(&render);
        editor->DrawTree(state);
    }
    EXPECT_EQ(editor->GetHoveredPoint(), nullptr);
    EXPECT_EQ(editor->GetDraggedObject(), nullptr);
}

// ---- objects ----

TEST_F(EditorTest, ATypeNameMakesThatObjectAndAnUnknownOneIsReported) {
    SEditorObject* wood = editor->AddObject("resource_wood", nullptr);
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(wood->object->GetResourceId(), "resource_wood");
    EXPECT_FALSE(wood->scripted);
    EXPECT_EQ(wood->object->GetParent(), editor->GetChildByTag(CSceneEditor::kFieldTag, true));
    CBaseWidget* marker = wood->object->GetChildByTag(CSceneEditor::kMarkerTag, false);
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->IsVisible());

    // Capturing starts after the successful add, so the text can come only from the unknown type.
    // That call must return null and leave the list at its one object.
    testing::internal::CaptureStdout();
    EXPECT_EQ(editor->AddObject("no_such_type", nullptr), nullptr);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("ERROR: Type is not register: no_such_type"), std::string::npos) << output;
    EXPECT_EQ(editor->GetObjects().size(), 1u);
}

struct STagCase {
    const char* name;
    const char* text;
    const char* expected;
};
void PrintTo(const STagCase& c, std::ostream* out) { *out << c.name; }

// Needs no editor: the function under test is static, so the plain parameter fixture is enough.
class ReplaceRandomTags : public testing::TestWithParam<STagCase> {};

// A tag takes the number at its own position in the list, counted from 1: %RAND_1% becomes 11 and
// %RAND_5% becomes 55.
TEST_P(ReplaceRandomTags, ReplacesEveryTagByItsNumber) {
    EXPECT_EQ(CSceneEditor::ReplaceRandomTags(GetParam().text, {11, 22, 33, 44, 55}), GetParam().expected);
}

// AllFive lists the tags backwards to show that the digit picks the number, not the order of
// appearance. NotATag holds a digit past the five numbers, a missing digit and missing percent
// signs, all left as they are.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReplaceRandomTags,
    testing::Values(STagCase{"None", "a = 1", "a = 1"}, STagCase{"Repeated", "%RAND_1%+%RAND_1%", "11+11"},
                    STagCase{"AllFive", "%RAND_5%%RAND_4%%RAND_3%%RAND_2%%RAND_1%", "5544332211"},
                    STagCase{"NotATag", "%RAND_6% %RAND_% RAND_1", "%RAND_6% %RAND_% RAND_1"}));

TEST_F(EditorTest, ATemplateDrawsOneNumberPerObject) {
    top.Write("xml/templates/objects/pair.xml",
              R"(<template init="a_%RAND_1% = 1" click="b_%RAND_1% = %RAND_2%" store="s"/>)");
    // A fixed seed makes the draws repeatable, so the two objects' numbers cannot coincide on some
    // runs and differ on others.
    QVX::SeedRand15(7);
    SEditorObject* first = editor->AddObject("resource_scripted|pair", nullptr);
    SEditorObject* second = editor->AddObject("resource_scripted|pair", nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const std::string init = first->object->GetInitScript();
    // Cuts the number out between "a_" and the first space: in "a_123 = 1" the space is at 5, so 3
    // characters from index 2 give "123".
    const std::string number = init.substr(2, init.find(' ') - 2);
    // rfind with position 0 is a prefix test. The click script must start with the number the init
    // script got, as both use %RAND_1%.
    EXPECT_EQ(first->object->GetClickScript().rfind("b_" + number + " = ", 0), 0u) << first->object->GetClickScript();
    EXPECT_NE(second->object->GetInitScript(), init);
    EXPECT_EQ(first->object->GetStoreScript(), "s");
    EXPECT_EQ(first->object->GetResourceId(), CSceneEditor::kScriptedType) << "the init ran";
    EXPECT_TRUE(first->scripted);
    EXPECT_EQ(first->name, "resource_scripted|pair");
}

TEST_F(EditorTest, ATemplateWithoutInitKeepsTheWholeSpecAsItsType) {
    // The longer raw-string delimiter is needed because the text contains a closing parenthesis
    // followed by a quote, which would end a plain raw string early.
    top.Write("xml/templates/objects/quiet.xml", R"~(<template click="c()"/>)~");
    // One point gives the object a place on the road; without a place it would be reported at save
    // instead of written.
    Load(R"(<points><point id="0" x="0" y="0"/></points>)");
    SEditorObject* record = editor->AddObject("resource_scripted|quiet", nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->object->GetResourceId(), "resource_scripted|quiet");
    EXPECT_EQ(record->object->GetClickScript(), "c()");
    MoveTo(0, 0);
    Release(0, 0);
    Save();
    EXPECT_NE(Saved().find("type=\"resource_scripted|quiet\""), std::string::npos) << Saved();
}

TEST_F(EditorTest, APickHidesTheSelectorAndTheObjectFollowsThePointer) {
    CEditorResourceSelectorWindow* selector = editor->GetResourceSelector();
    ASSERT_NE(selector, nullptr);
    selector->Show();
    ASSERT_TRUE(selector->IsVisible());
    selector->OnPick("resource_wood");
    EXPECT_FALSE(selector->IsVisible());
    SEditorObject* record = editor->GetDraggedObject();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->object->GetResourceId(), "resource_wood");
    MoveTo(321, 123);
    EXPECT_EQ(record->object->GetPosition().x, 321.0f);
    EXPECT_EQ(record->object->GetPosition().y, 123.0f);
}

// ---- outside editing ----

class SceneEditorOutside : public SceneEditorRoad {
protected:
    // EDITOR is given no value beside this, so the script named by VISUAL is the one that edits.
    // It appends a line numbered by the order in which the files reach it.
    ScopedEnv visual{"VISUAL", std::string(MORVANE_SOURCE_DIR) + "/tests/support/fake_editor.sh"};
    ScopedEnv editorVariable{"EDITOR", nullptr};
};

TEST_F(SceneEditorOutside, AnObjectsSixScriptsComeBackAndAreSaved) {
    SEditorObject* record = editor->AddObject("resource_wood", nullptr);
    MoveTo(0, 0);
    Release(0, 0);
    record->object->SetClickScript("click()\n");
    testing::internal::CaptureStdout();
    Key(CSceneEditor::kKeyF5);
    const std::string output = testing::internal::GetCapturedStdout();
    // The files reach the editor in reverse: store first, init last.
    EXPECT_EQ(record->object->GetStoreScript(), "-- edited 1\n") << output;
    EXPECT_EQ(record->object->GetClickScript(), "click()\n-- edited 5\n");
    EXPECT_EQ(record->object->GetInitScript(), "-- edited 6\n");
    EXPECT_EQ(record->object->GetHitScript(), "-- edited 3\n");
    Save();
    // Line breaks are written as character references, because an XML parser turns a raw line
    // break in an attribute into a space.
    EXPECT_NE(Saved().find("click=\"click()&#10;-- edited 5&#10;\""), std::string::npos) << Saved();
}

TEST_F(SceneEditorOutside, APointsStepAndInitScriptsComeBackAndAreSaved) {
    editor->SetMode(CSceneEditor::Mode_Points);
    Click(100, 0);
    // Moves the pointer off the point, so F5 has to work from the selection and not from what is
    // hovered.
    MoveTo(300, 300);
    testing::internal::CaptureStdout();
    Key(CSceneEditor::kKeyF5);
    // The text is not needed, but the capture must be ended: GoogleTest allows one capture of
    // stdout at a time.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Point(1)->stepScript, "-- edited 1\n");
    EXPECT_EQ(Point(1)->initScript, "-- edited 2\n");
    Save();
    EXPECT_NE(Saved().find("stepS=\"-- edited 1&#10;\""), std::string::npos) << Saved();
}

TEST_F(SceneEditorRoad, WithoutAnOutsideEditorTheScriptsStay) {
    ScopedEnv visual("VISUAL", nullptr);
    ScopedEnv editorVariable("EDITOR", nullptr);
    // With neither variable set, a search path without programs keeps an editor from being found
    // by its bare name.
    ScopedEnv path("PATH", "/nonexistent");
    editor->BeforeInit() = "before()";
    testing::internal::CaptureStdout();
    Key(CSceneEditor::kKeyF5);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(editor->BeforeInit(), "before()");
    EXPECT_EQ(editor->Finish(), "");
}

}  // namespace

namespace {

// Point mode, the second point selected and the pointer away: a bar per point, a line per
// link, and the eight spokes, the line and the bar of the pointer.
TEST_F(SceneEditorRoad, TheOverlayDrawsTheRoadAndTheSelectedPointsSpokes) {
    editor->SetMode(CSceneEditor::Mode_Points);
    Click(100, 0);
    MoveTo(600, 500);
    render.lines.clear();
    QVX::CRenderState state(&render);
    editor->DrawTree(state);
    ASSERT_EQ(render.lines.size(), 2u + 2u + 8u + 2u) << "bars, links, spokes, pointer line and bar";
    EXPECT_EQ(render.lines[0].color, 0xBEFFFFFFu) << "an unselected point at alpha 190";
    EXPECT_EQ(render.lines[0].x2 - render.lines[0].x1, 20.0f) << "a bar of the pick radius each way";
    EXPECT_EQ(render.lines[2].color, 0xFFFFFFFFu) << "the selected point";
    EXPECT_EQ(render.lines[1].color, 0x78FFFFFFu) << "a link at alpha 120";
    EXPECT_EQ(render.lines[12].color, 0xC85078FFu);

    // Object mode without a drag draws no road.
    editor->SetMode(CSceneEditor::Mode_Objects);
    render.lines.clear();
    editor->DrawTree(state);
    EXPECT_TRUE(render.lines.empty());
}

}  // namespace
