/*
 * Tests how a field object is loaded from an XML node, bound to a configuration record, and then
 * clicked, moved by keys, drawn, animated and taken. A typical test optionally builds a scene,
 * prepares a record by name, loads an object whose type is that name, and calls UpdateRequirements
 * so that the record takes effect before acting on the object. Whether MakeScene has run matters,
 * because several behaviours differ or stop when there is no scene. The fixture's scene, script
 * recorder, render recorder and app supply the state that the assertions read back. Tables of
 * cases drive the parameterised suites, and each test that needs a record uses its own record
 * name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ObjectTestSupport.h"
#include "gameplay/GameAction.h"
#include "gameplay/HelpMark.h"
#include "gameplay/QuestMark.h"
#include "helpers/ActionQueue.h"
#include "ui/ImageWidget.h"
#include "ui/SliderWidget.h"

using namespace object_test;
using QVX::Vector;
namespace ui = QVX::stratum::ui;

namespace {

// ---- the level node ----

struct LooksCase {
    // Becomes the suffix of the generated test name, so it has to be unique within its table and
    // hold only letters, digits and underscores, as GoogleTest requires. The other case tables
    // follow the same rule.
    const char* name;
    const char* attributes;
    // Expected rotation in degrees, after at most one full turn has been added or taken away.
    float degrees;
    bool flipped;
};

// The angle is shifted by a single turn and not reduced fully: -90 + 360 = 270 and 360 - 360 = 0,
// but 725 - 360 = 365 stays above a full turn. For flip, the accepted spellings here start with 1,
// t, T, y or Y, while an empty or absent value means not flipped.
const LooksCase kLooksCases[] = {
    {"Angle360IsZero", R"(angle="360")", 0.0f, false},
    {"AngleMinus90Is270", R"(angle="-90")", 270.0f, false},
    {"Angle725LosesOneTurnOnly", R"(angle="725")", 365.0f, false},
    {"NoAngle", "", 0.0f, false},
    {"FlipOne", R"(flip="1")", 0.0f, true},
    {"FlipTrue", R"(flip="true")", 0.0f, true},
    {"FlipCapitalT", R"(flip="T")", 0.0f, true},
    {"FlipYes", R"(flip="yes")", 0.0f, true},
    {"FlipCapitalY", R"(flip="Y")", 0.0f, true},
    {"FlipZero", R"(flip="0")", 0.0f, false},
    {"FlipFalse", R"(flip="false")", 0.0f, false},
    {"FlipNo", R"(flip="no")", 0.0f, false},
    {"FlipEmpty", R"(flip="")", 0.0f, false},
};

// GoogleTest finds this overload through the parameter's namespace and uses it in failure
// messages. Without it the case would be printed as raw bytes.
void PrintTo(const LooksCase& c, std::ostream* os) { *os << c.name; }

class ObjectLooksCases : public ObjectTest, public ::testing::WithParamInterface<LooksCase> {};

TEST_P(ObjectLooksCases, AngleAndFlipGoToTheContainer) {
    const LooksCase& c = GetParam();
    MakeScene();
    CBasePathObject* object = Load(c.attributes);
    ui::CBaseWidget* container = object->GetObjectContainer();
    EXPECT_FLOAT_EQ(container->GetRotation(), c.degrees);
    // The widget reports its rotation in degrees, while the transform holds radians: 270 degrees
    // becomes about 4.712. The tolerance absorbs float rounding in the conversion.
    EXPECT_NEAR(container->GetTransform().angle, c.degrees * 3.1415927f / 180.0f, 1e-5f);
    EXPECT_EQ(object->IsFlipped(), c.flipped);
    // The container rests at a scale of 0.75, and the flip is stored as the sign of x alone. Code
    // that rescales the container has to keep that sign or the object loses its mirroring.
    EXPECT_FLOAT_EQ(container->GetScale().x, c.flipped ? -0.75f : 0.75f);
    EXPECT_FLOAT_EQ(container->GetScale().y, 0.75f);
}

INSTANTIATE_TEST_SUITE_P(Node, ObjectLooksCases, ::testing::ValuesIn(kLooksCases),
                         [](const ::testing::TestParamInfo<LooksCase>& info) { return info.param.name; });

struct PlaceCase {
    const char* name;
    const char* attributes;
    // Expected ids, not the raw attributes. The same -1 convention holds for p1 and p2, where it
    // stands for a null pointer.
    int point;  // -1: none
    int p1;
    int p2;
    float percent;
    // Text the report names, empty when nothing is reported.
    const char* reported;
};

// The field in these cases is built with MakeScene(40), so 31 (0x1F) resolves while 40 and 64
// (0x40) do not. A point attribute, even an empty one, takes precedence over the link, leaving
// both ends null and percent at 0. A bad link end is dropped on its own: with p1="99" p2="1", p1
// is null but p2 and the percent are still kept.
const PlaceCase kPlaceCases[] = {
    {"PointWinsOverLink", R"(point="2" p1="0" p2="1" percent="0.5")", 2, -1, -1, 0.0f, ""},
    {"HexadecimalPoint", R"(point="0x1F")", 31, -1, -1, 0.0f, ""},
    {"EmptyPointIsZero", R"(point="")", 0, -1, -1, 0.0f, ""},
    {"OnALink", R"(p1="3" p2="0x4" percent="0.25")", -1, 3, 4, 0.25f, ""},
    {"MissingLinkEndsAreZero", R"(percent="0.5")", -1, 0, 0, 0.5f, ""},
    {"PointOutsideTheList", R"(point="40")", -1, -1, -1, 0.0f, "\"point\" 40"},
    {"NegativePoint", R"(point="-1")", -1, -1, -1, 0.0f, "\"point\" -1"},
    {"FirstEndOutsideTheList", R"(p1="99" p2="1" percent="0.5")", -1, -1, 1, 0.5f, "\"p1\" 99"},
    {"SecondEndOutsideTheList", R"(p1="1" p2="0x40")", -1, 1, -1, 0.0f, "\"p2\" 64"},
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class ObjectPlaceCases : public ObjectTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(ObjectPlaceCases, PlacementIdsAreCheckedAgainstTheField) {
    const PlaceCase& c = GetParam();
    MakeScene(40);
    // Capture begins after the scene is built, so only output from loading the object is examined.
    testing::internal::CaptureStdout();
    // The type is put in front of each case because the report names the object by it. The
    // trailing space keeps it apart from the attributes that follow.
    CBasePathObject* object = Load(std::string(R"(type="resource_wood" )") + c.attributes);
    const std::string out = testing::internal::GetCapturedStdout();
    // Turns a table id into the pointer to compare with, so a rejected id and an unset one are
    // both checked as null.
    const auto expected = [this](int id) { return id < 0 ? nullptr : PointAt(id); };
    EXPECT_EQ(object->GetPoint(), expected(c.point));
    EXPECT_EQ(object->GetP1(), expected(c.p1));
    EXPECT_EQ(object->GetP2(), expected(c.p2));
    EXPECT_FLOAT_EQ(object->GetPercent(), c.percent);
    if (*c.reported) {
        EXPECT_NE(out.find("object resource_wood"), std::string::npos) << out;
        EXPECT_NE(out.find(c.reported), std::string::npos) << out;
    } else {
        // Looks for this object's name instead of demanding empty output, so unrelated text
        // printed during loading does not fail the case.
        EXPECT_EQ(out.find("object resource_wood"), std::string::npos) << out;
    }
}

INSTANTIATE_TEST_SUITE_P(Node, ObjectPlaceCases, ::testing::ValuesIn(kPlaceCases),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

TEST_F(ObjectTest, NodeGivesTypeScriptsLayerPositionAndTheListener) {
    MakeScene();
    // The raw string needs the x delimiter because script values such as a() are followed by a
    // quote, and that pair of characters would end a plain raw string early.
    CBasePathObject* object = Load(R"x(type="resource_stone" init="a()" click="b()" before_take="c()" hit="d()"
                                      after_take="e()" store="f()" field_layer="0x10" x="12.5" y="-3" ox="1" template="t")x");
    EXPECT_EQ(object->GetResourceId(), "resource_stone");
    EXPECT_EQ(object->GetInitScript(), "a()");
    EXPECT_EQ(object->GetClickScript(), "b()");
    EXPECT_EQ(object->GetBeforeTakeScript(), "c()");
    EXPECT_EQ(object->GetHitScript(), "d()");
    EXPECT_EQ(object->GetAfterTakeScript(), "e()");
    EXPECT_EQ(object->GetStoreScript(), "f()");
    // Layers accept hexadecimal like the placement ids: 0x10 is 16.
    EXPECT_EQ(object->GetFieldLayer(), 16);
    EXPECT_EQ(object->GetPosition().x, 12.5f);
    EXPECT_EQ(object->GetPosition().y, -3.0f);
    EXPECT_TRUE(object->IsCatchTouch());
    EXPECT_TRUE(static_cast<bool>(object->GetListener()));

    // A layer is read only when given.
    CBasePathObject* other = Make();
    // A value set beforehand shows whether loading overwrites the layer. The node below has no
    // field_layer, so 7 has to survive.
    other->SetFieldLayer(7);
    pugi::xml_document doc;
    doc.load_string(R"(<object type="x"/>)");
    other->LoadFromNode(doc.child("object"));
    EXPECT_EQ(other->GetFieldLayer(), 7);
}

TEST_F(ObjectTest, WithoutASceneThePlacementIsNotRead) {
    // Placement ids are resolved against the scene's field, so with no scene the ids are ignored
    // although 1 and 0 would be ordinary values. Plain attributes such as x are still read.
    CBasePathObject* object = Load(R"(point="1" p1="0" p2="1" x="5")");
    EXPECT_EQ(object->GetPoint(), nullptr);
    EXPECT_EQ(object->GetP1(), nullptr);
    EXPECT_EQ(object->GetP2(), nullptr);
    EXPECT_EQ(object->GetPosition().x, 5.0f);
}

TEST_F(ObjectTest, SaveKeepsTheHitScriptAndWritesFlipAndSixScripts) {
    MakeScene();
    // The XML parser decodes the quote entities, so the script in memory holds real quotes, and
    // the saved attribute is compared in that decoded form. The flip spelling is normalised on
    // saving: "yes" comes back as "true".
    CBasePathObject* object = Load(R"x(type="t" hit="print(&quot;hit&quot;)" click="go()" flip="yes")x");
    pugi::xml_document out;
    pugi::xml_node node = out.append_child("object");
    object->SaveToNode(node);
    std::vector<std::pair<std::string, std::string>> written;
    for (const pugi::xml_attribute a : node.attributes()) written.emplace_back(a.name(), a.value());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"flip", "true"}, {"init", ""}, {"click", "go()"}, {"before_take", ""},
        {"hit", "print(\"hit\")"}, {"after_take", ""}, {"store", ""}};
    // Comparing the whole list pins the attribute order and also proves that nothing else is
    // written, including the type given on load.
    EXPECT_EQ(written, expected);

    CBasePathObject* plain = Make();
    pugi::xml_node second = out.append_child("object");
    plain->SaveToNode(second);
    EXPECT_STREQ(second.attribute("flip").value(), "false");
    // A pugixml attribute converts to true when it exists, whatever its value, so this checks that
    // an empty script is still written out.
    EXPECT_TRUE(second.attribute("store"));
}

TEST_F(ObjectTest, PlaceOnPointTakesThePointAndItsPosition) {
    MakeScene();
    CBasePathObject* object = Make();
    // Starts from a non-zero percent so that the reset to 0 by PlaceOnPoint can be seen. An object
    // standing on a point has no progress along a link.
    object->SetPercent(0.5f);
    object->PlaceOnPoint(PointAt(2));
    EXPECT_EQ(object->GetPoint(), PointAt(2));
    EXPECT_EQ(object->GetPercent(), 0.0f);
    EXPECT_EQ(object->GetPosition().x, 20.0f);
    EXPECT_TRUE(object->IsCatchTouch());
}

// ---- children and the template ----

TEST_F(ObjectTest, InitMakesTheChildrenInOrderHidden) {
    CBasePathObject* object = Make();
    const std::vector<ui::CBaseWidget*> expected = {
        object->GetProgressBar(), object->GetRedSelector(),   object->GetOrangeSelector(), object->GetGreenSelector(),
        object->GetObjectContainer(), object->GetQuestMark(), object->GetHelpMark()};
    // The comparison is order sensitive, so adding or reordering a child widget changes this
    // expectation. The container sits after the bar and the selectors and before both marks.
    EXPECT_EQ(object->GetChildren(), expected);
    for (ui::CBaseWidget* child : expected)
        if (child != object->GetObjectContainer()) {
            // The container is left out of the visibility check because it is not one of the
            // widgets expected to start hidden.
            EXPECT_FALSE(child->IsVisible());
        }
    EXPECT_FLOAT_EQ(object->GetGreenSelector()->GetScale().z, 0.75f);
    EXPECT_TRUE(object->GetHelpMark()->IsDisabled());
    EXPECT_FALSE(object->GetQuestMark()->IsUpdatable());
    EXPECT_EQ(object->GetSkin(), "night");
    EXPECT_EQ(object->GetBehaviour(), "base");
}

TEST_F(ObjectTest, UpdateRequirementsBindsTheTemplateAndMovesTheBarIntoTheOverlay) {
    MakeScene();
    SObjectConfig& config = Template("test_bound");
    config.size = Vector(40, 30, 0);
    config.selection = Vector(3, 4, 0);
    config.progressBar = Vector(0, -20, 0);
    config.questMark = Vector(5, -40, 0);
    config.hasQuestMark = true;
    CBasePathObject* object = Load(R"(type="test_bound")");
    object->UpdateRequirements();
    // The object points at the record itself and holds no copy. That is why editing config further
    // down and calling UpdateRequirements again is enough to change the selectors.
    EXPECT_EQ(object->GetTemplate(), &config);
    EXPECT_EQ(object->GetSize().x, 40.0f);
    EXPECT_EQ(object->GetProgressBar()->GetParent(), scene->GetChildByTag(304, false));
    EXPECT_EQ(object->GetRedSelector()->GetPosition().y, 4.0f);
    EXPECT_EQ(object->GetQuestMark()->GetPosition().y, -40.0f);
    EXPECT_EQ(object->GetGreenSelector()->GetTexturePath(), "images/hud/selector_small_green.png");

    // Switching the record to big selectors picks another texture on the second call. The repeat
    // also checks that a bar already moved out of the object stays under the same overlay parent.
    config.bigSelector = true;
    object->UpdateRequirements();
    EXPECT_EQ(object->GetOrangeSelector()->GetTexturePath(), "images/hud/selector_orange.png");
    EXPECT_EQ(object->GetProgressBar()->GetParent(), scene->GetChildByTag(304, false));
}

TEST_F(ObjectTest, WithoutASceneTheBarStaysOnTheObject) {
    Template("test_editor");
    CBasePathObject* object = Load(R"(type="test_editor")");
    // With no scene there is no overlay to receive the bar, so it keeps the object as its parent,
    // and the selectors get no texture path.
    object->UpdateRequirements();
    EXPECT_EQ(object->GetProgressBar()->GetParent(), object);
    EXPECT_EQ(object->GetRedSelector()->GetTexturePath(), "");
}

TEST_F(ObjectTest, ADescriptionWithoutARecordGetsAnEmptyOne) {
    CBasePathObject* object = Load(R"(type="test_never_configured")");
    // Binding a type that has no record creates one under that name instead of leaving the
    // template null, so the GetTemplate call below can be dereferenced. The name must not be
    // configured elsewhere or the test would prove nothing.
    object->UpdateRequirements();
    EXPECT_TRUE(CObjectsConfig::GetInstance()->HasConfig("test_never_configured"));
    EXPECT_EQ(object->GetTemplate()->takeTime, 0.0f);
}

TEST_F(ObjectTest, AddedToTheFieldTheHelpMarkGoesToTheOverlayAndFlippedSelectorsMirror) {
    MakeScene();
    SObjectConfig& config = Template("test_added");
    config.selection = Vector(12, 5, 0);
    CBasePathObject* object = Load(R"(type="test_added" flip="1")");
    object->UpdateRequirements();
    // Joining the scene container is the step under test: afterwards the help mark belongs to the
    // overlay, on layer 2 above the bar's layer 0. The record's selection x of 12 appears as -12
    // on all three selectors because the object is flipped.
    scene->GetSceneContainer()->AddChild(object);
    ui::CBaseWidget* overlay = scene->GetOverlayContainer();
    EXPECT_EQ(object->GetHelpMark()->GetParent(), overlay);
    EXPECT_EQ(object->GetHelpMark()->GetLayer(), 2);
    EXPECT_EQ(object->GetProgressBar()->GetLayer(), 0);
    for (ui::CBaseWidget* s : {object->GetRedSelector(), object->GetOrangeSelector(), object->GetGreenSelector()})
        EXPECT_EQ(s->GetPosition().x, -12.0f);
}

// ---- hit tests ----

struct HitCase {
    // Shared by the polygon and the bounds tables. The bounds suite does not read the flipped
    // member, so it stays false there.
    const char* name;
    bool flipped;
    Vector offset;  // from the object's centre
    bool hit;
};

// An L whose notch is the upper right quarter; flipped, the notch is on the left.
const HitCase kPolygonCases[] = {
    {"LowerLeftArm", false, Vector(-10, 10, 0), true},
    {"UpperLeftArm", false, Vector(-10, -10, 0), true},
    {"LowerRightArm", false, Vector(10, 10, 0), true},
    {"InTheNotch", false, Vector(10, -10, 0), false},
    {"Outside", false, Vector(30, 0, 0), false},
    {"FlippedNotchIsOnTheLeft", true, Vector(-10, -10, 0), false},
    {"FlippedUpperRightHits", true, Vector(10, -10, 0), true},
    {"FlippedLowerLeftArm", true, Vector(-10, 10, 0), true},
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class ObjectPolygonCases : public ObjectTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ObjectPolygonCases, ConcavePolygonMirroredWhenFlipped) {
    const HitCase& c = GetParam();
    MakeScene();
    SObjectConfig& config = Template("test_concave");
    config.size = Vector(40, 40, 0);
    // Y grows downwards, so the corner cut out at x > 0, y < 0 is the upper right. For example,
    // the offset (10, -10) lies in the notch and misses unflipped. A test against the outline's
    // bounding box alone would wrongly accept it.
    config.polygon = {Vector(-20, -20), Vector(0, -20), Vector(0, 0), Vector(20, 0), Vector(20, 20), Vector(-20, 20)};
    // The record carries both outlines, so the mirrored one is filled by hand here. Negating x
    // also reverses the winding, and the hit test has to work for either direction.
    for (const Vector& p : config.polygon) config.mirroredPolygon.push_back(Vector(-p.x, p.y));
    CBasePathObject* object = Load(c.flipped ? R"(type="test_concave" x="100" y="200" flip="t")"
                                             : R"(type="test_concave" x="100" y="200")");
    object->UpdateRequirements();
    // Points are passed in the parent's coordinates: the object stands at (100, 200), so the
    // offset (10, -10) is tested as (110, 190).
    EXPECT_EQ(object->HitTest(Vector(100 + c.offset.x, 200 + c.offset.y, 0)), c.hit);
}

INSTANTIATE_TEST_SUITE_P(Hit, ObjectPolygonCases, ::testing::ValuesIn(kPolygonCases),
                         [](const ::testing::TestParamInfo<HitCase>& info) { return info.param.name; });

TEST_F(ObjectTest, FlipKeyMirrorsTheHitPolygonToo) {
    MakeScene();
    SObjectConfig& config = Template("test_toggle");
    config.size = Vector(40, 40, 0);
    // The normal outline covers only the left half and the mirrored one only the right half, so
    // one point on each side tells which is in use.
    config.polygon = {Vector(-20, -20), Vector(0, -20), Vector(0, 20), Vector(-20, 20)};
    config.mirroredPolygon = {Vector(20, -20), Vector(0, -20), Vector(0, 20), Vector(20, 20)};
    CBasePathObject* object = Load(R"(type="test_toggle")");
    object->UpdateRequirements();
    EXPECT_TRUE(object->HitTest(Vector(-10, 0, 0)));
    // Flipping at run time has to switch both the drawn scale and the hit outline, with no further
    // UpdateRequirements call. The second toggle checks that the scale returns to its positive
    // value.
    object->ToggleFlip();
    EXPECT_TRUE(object->IsFlipped());
    EXPECT_FLOAT_EQ(object->GetObjectContainer()->GetScale().x, -0.75f);
    EXPECT_FALSE(object->HitTest(Vector(-10, 0, 0)));
    EXPECT_TRUE(object->HitTest(Vector(10, 0, 0)));
    object->ToggleFlip();
    EXPECT_FLOAT_EQ(object->GetObjectContainer()->GetScale().x, 0.75f);
}

const HitCase kBoundsCases[] = {
    {"Centre", false, Vector(0, 0, 0), true},
    {"NearTheCorner", false, Vector(-9.5f, 4.5f, 0), true},
    {"LeftEdge", false, Vector(-10, 0, 0), false},
    {"RightEdge", false, Vector(20, 0, 0), false},
    {"TopEdge", false, Vector(0, -5, 0), false},
    {"BottomEdge", false, Vector(0, 8, 0), false},
    {"JustInsideRight", false, Vector(19.9f, 0, 0), true},
};

// A separate fixture class lets this suite use its own table; sharing the polygon fixture would
// run each table against both tests.
class ObjectBoundsCases : public ObjectTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ObjectBoundsCases, BoundsAreStrict) {
    const HitCase& c = GetParam();
    MakeScene();
    SObjectConfig& config = Template("test_bounds");
    // The size agrees with the limits: 20 - (-10) = 30 wide and 8 - (-5) = 13 high.
    config.size = Vector(30, 13, 0);
    config.boundsLeft = -10;
    config.boundsTop = -5;
    config.boundsRight = 20;
    config.boundsBottom = 8;
    CBasePathObject* object = Load(R"(type="test_bounds" x="50" y="60")");
    object->UpdateRequirements();
    EXPECT_EQ(object->HitTest(Vector(50 + c.offset.x, 60 + c.offset.y, 0)), c.hit);
}

INSTANTIATE_TEST_SUITE_P(Hit, ObjectBoundsCases, ::testing::ValuesIn(kBoundsCases),
                         [](const ::testing::TestParamInfo<HitCase>& info) { return info.param.name; });

TEST_F(ObjectTest, AnEmptyRecordIsNeverHit) {
    MakeScene();
    Template("test_empty_record");
    CBasePathObject* object = Load(R"(type="test_empty_record" x="50" y="60")");
    // The object has a template, but neither an outline nor limits are filled in. Even its exact
    // centre misses, so there is no fallback box once a record is bound.
    object->UpdateRequirements();
    for (const Vector& p : {Vector(50, 60, 0), Vector(49, 59, 0), Vector(51, 61, 0)}) EXPECT_FALSE(object->HitTest(p));
}

TEST_F(ObjectTest, WithoutATemplateOnlyTheEditorHitsA64Box) {
    // With neither type nor scene, the object is hit inside a 64 by 64 box around its position,
    // which spans 68 to 132 on both axes. So (131, 69) hits, while x = 133 and y = 67 miss.
    CBasePathObject* object = Load(R"(x="100" y="100")");
    EXPECT_TRUE(object->HitTest(Vector(100, 100, 0)));
    EXPECT_TRUE(object->HitTest(Vector(131, 69, 0)));
    EXPECT_FALSE(object->HitTest(Vector(133, 100, 0)));
    EXPECT_FALSE(object->HitTest(Vector(100, 67, 0)));
    EXPECT_EQ(object->GetSize().x, 64.0f);

    // The same object stops being hit as soon as a scene exists, so in a running level an object
    // without a template does not catch the pointer.
    MakeScene();
    EXPECT_FALSE(object->HitTest(Vector(100, 100, 0)));
}

// ---- pointer and keys ----

class ObjectEventTest : public ObjectTest {
protected:
    // Gives an object at (50, 50) that can be hit within 10 units each way. UpdateRequirements has
    // to follow loading, since that is what binds the limits to the object. The extra attributes
    // are appended to the node, after the space that ends the type and position part.
    CountingObject* Clickable(const std::string& attributes) {
        SObjectConfig& config = Template("test_click");
        config.boundsLeft = config.boundsTop = -10;
        config.boundsRight = config.boundsBottom = 10;
        CountingObject* object = Load(R"(type="test_click" x="50" y="50" )" + attributes);
        object->UpdateRequirements();
        return object;
    }
};

TEST_F(ObjectEventTest, AClickCallsOnClickThenRunsTheClickScript) {
    MakeScene();
    CountingObject* object = Clickable(R"(click="g_clicked = true")");
    EXPECT_EQ(object->OnMouseUp(Vector(50, 50, 0), 0), ui::ReturnCodes_Handled);
    EXPECT_EQ(object->clicks, 1);
    ASSERT_EQ(scripts.runs.size(), 1u);
    // The script runs with the clicked object as its owner, so the recorder has to hold this
    // object's field interface next to the text.
    EXPECT_EQ(scripts.runs[0].first, static_cast<IFieldObject*>(object));
    EXPECT_EQ(scripts.runs[0].second, "g_clicked = true");
}

TEST_F(ObjectEventTest, AnEmptyClickScriptIsNotRun) {
    MakeScene();
    CountingObject* object = Clickable("");
    object->OnMouseUp(Vector(50, 50, 0), 0);
    // The click itself is still counted; just the script step is skipped when the text is empty.
    EXPECT_EQ(object->clicks, 1);
    EXPECT_TRUE(scripts.runs.empty());
}

TEST_F(ObjectEventTest, NoEventsWhileTheLevelIsCompleteOrWithoutAScene) {
    CountingObject* object = Clickable(R"x(click="x()")x");
    const ui::CBaseWidget_EventData data;
    // This first call is made before MakeScene, so it covers the case without a scene. The
    // level-complete case follows on the same object.
    EXPECT_EQ(object->HandleEvent(ui::WidgetEvent_MouseUpInside, data), ui::ReturnCodes_NotHandled);
    MakeScene();
    scene->SetLevelDone(true);
    for (ui::CBaseWidget_EventType kind :
         {ui::WidgetEvent_MouseUpInside, ui::WidgetEvent_MouseMoveInside, ui::WidgetEvent_MouseLeave})
        EXPECT_EQ(object->HandleEvent(kind, data), ui::ReturnCodes_NotHandled);
    EXPECT_EQ(object->clicks, 0);
    EXPECT_TRUE(scripts.runs.empty());
    EXPECT_EQ(scene->GetField().GetSelectedObject(), nullptr);

    // Clearing the flag and repeating the move and leave events shows that the flag caused the
    // refusals above. Moving inside selects the object in the field, and leaving clears the
    // selection again.
    scene->SetLevelDone(false);
    EXPECT_EQ(object->HandleEvent(ui::WidgetEvent_MouseMoveInside, data), ui::ReturnCodes_Handled);
    EXPECT_EQ(scene->GetField().GetSelectedObject(), static_cast<IFieldObject*>(object));
    EXPECT_EQ(object->HandleEvent(ui::WidgetEvent_MouseLeave, data), ui::ReturnCodes_Handled);
    EXPECT_EQ(scene->GetField().GetSelectedObject(), nullptr);
}

struct KeyCase {
    const char* name;
    int key;
    // Keys held down while the main key is released: in the cases below 16 is shift, which reduces
    // the step from 10 to 1, and 17 is ctrl, which redirects the move to the quest mark.
    std::vector<int> held;
    bool flipped;
    bool questMark;  // which mark moves
    Vector moved;
    const char* printed;
};

// Start values are (3, 4) for the selectors and (5, -40) for the quest mark. On a flipped object
// the shown x is the negated record x: the left arrow takes the selectors from -3 to -13, which is
// 13 in the record, and that is the number printed. The quest mark is not mirrored, so it keeps x
// = 5 and goes from -40 to -30. A key that is not an arrow still prints the position.
const KeyCase kKeyCases[] = {
    {"RightMovesTheSelectorsTen", 39, {}, false, false, Vector(13, 4, 0), "new pos: 13 4"},
    {"UpWithShiftMovesOne", 38, {16}, false, false, Vector(3, 3, 0), "new pos: 3 3"},
    {"LeftMovesTheFlippedSelectorsAndPrintsTheTemplatesX", 37, {}, true, false, Vector(-13, 4, 0), "new pos: 13 4"},
    {"DownWithCtrlMovesTheQuestMark", 40, {17}, true, true, Vector(5, -30, 0), "new pos: 5 -30"},
    {"OtherKeyPrintsTheUnchangedPosition", 65, {}, false, false, Vector(3, 4, 0), "new pos: 3 4"},
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class ObjectKeyCases : public ObjectTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ObjectKeyCases, CheatsArrowsMoveTheSelectedObjectsMarks) {
    const KeyCase& c = GetParam();
    MakeScene();
    m_app.GetConfigStore().SetBool("cheats", true);
    SObjectConfig& config = Template("test_keys");
    config.selection = Vector(3, 4, 0);
    config.questMark = Vector(5, -40, 0);
    config.hasQuestMark = true;
    CBasePathObject* object = Load(c.flipped ? R"(type="test_keys" flip="1")" : R"(type="test_keys")");
    object->UpdateRequirements();
    scene->GetSceneContainer()->AddChild(object);
    // Keys act on the field's selected object, so both this selection and the cheats setting are
    // needed before the event is sent.
    scene->GetField().SetSelectedObject(object);
    for (int key : c.held) m_app.GetInput().SetKeyDown(key, true);
    ui::CBaseWidget_EventData data;
    data.keyCode = c.key;
    testing::internal::CaptureStdout();
    // The key event is reported as not handled even though it moved a mark.
    EXPECT_EQ(object->HandleEvent(ui::WidgetEvent_KeyUp, data), ui::ReturnCodes_NotHandled);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.printed), std::string::npos) << out;
    ui::CBaseWidget* moved = c.questMark ? static_cast<ui::CBaseWidget*>(object->GetQuestMark())
                                         : object->GetGreenSelector();
    EXPECT_EQ(moved->GetPosition().x, c.moved.x);
    EXPECT_EQ(moved->GetPosition().y, c.moved.y);
    if (!c.questMark) {
        // The selectors share one position in the record, so the red one has to follow the green
        // one checked above.
        EXPECT_EQ(object->GetRedSelector()->GetPosition().x, c.moved.x);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, ObjectKeyCases, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(ObjectTest, KeysDoNothingWithoutCheatsOrSelection) {
    MakeScene();
    Template("test_keys_off").selection = Vector(3, 4, 0);
    CBasePathObject* object = Load(R"(type="test_keys_off")");
    object->UpdateRequirements();
    ui::CBaseWidget_EventData data;
    data.keyCode = 39;
    testing::internal::CaptureStdout();
    // First half: selected, but cheats are off. Further down the two conditions are swapped, so
    // each is shown to be necessary. One capture spans both halves, and any output at all fails
    // the test.
    scene->GetField().SetSelectedObject(object);
    object->HandleEvent(ui::WidgetEvent_KeyUp, data);
    m_app.GetConfigStore().SetBool("cheats", true);
    scene->GetField().SetSelectedObject(nullptr);
    object->HandleEvent(ui::WidgetEvent_KeyUp, data);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(object->GetGreenSelector()->GetPosition().x, 3.0f);
}

// ---- the G-key outline ----

TEST_F(ObjectTest, OutlineFollowsThePolygonWhileCheatsAndGAreOn) {
    m_app.GetConfigStore().SetBool("cheats", true);
    SObjectConfig& config = Template("test_outline");
    config.polygon = {Vector(-5, -5), Vector(5, -5), Vector(0, 5)};
    config.mirroredPolygon = {Vector(5, -5), Vector(-5, -5), Vector(0, 5)};
    CBasePathObject* object = Load(R"(type="test_outline" x="100" y="50")");
    object->UpdateRequirements();
    QVX::CRenderState state(&render);
    object->DrawAfterChildren(state);
    // Cheats alone draw nothing; the outline appears once key 71 is held as well.
    EXPECT_TRUE(render.lines.empty());
    m_app.GetInput().SetKeyDown(71, true);
    object->DrawAfterChildren(state);
    // Three corners give three lines, the last one closing the shape. With the object at (100,
    // 50), the first line starts at x = 100 - 5 = 95, and the closing line ends on the first
    // corner at y = 50 - 5 = 45.
    ASSERT_EQ(render.lines.size(), 3u);
    EXPECT_EQ(render.lines[0].x1, 95.0f);
    EXPECT_EQ(render.lines[2].y2, 45.0f);
    EXPECT_EQ(render.lines[0].width, 3.0f);
    EXPECT_EQ(render.lines[0].color, 0xB4FFFFFFu);
}

// ---- effects ----

TEST_F(ObjectTest, HideResourceFadesTheWidgetAndClearsItsQueue) {
    MakeScene();  // without one an object's update does nothing
    CBasePathObject* object = Make();
    object->HideResource(object->GetObjectContainer());
    ASSERT_NE(object->GetHideQueue(), nullptr);
    // Twelve steps of 0.1 give 1.2 seconds, enough for the effect to finish. The queue pointer
    // becomes null at the end, so it also tells whether hiding is still under way.
    for (int i = 0; i < 12; ++i) Frame(object, 0.1f);
    EXPECT_EQ(object->GetHideQueue(), nullptr);
    EXPECT_EQ(object->GetObjectContainer()->GetColor().GetA(), 0);
    // Grown by 0.2, then shrunk by 0.4.
    EXPECT_NEAR(object->GetObjectContainer()->GetScale().x, 0.55f, 1e-4f);
}

TEST_F(ObjectTest, BlockedEffectFlashesRedAndKeepsTheFlip) {
    MakeScene();
    CBasePathObject* object = Load(R"(flip="1")");
    object->PlayBlockedEffect();
    ui::CBaseWidget* container = object->GetObjectContainer();
    EXPECT_TRUE(container->IsCascadeColorChange());
    // At 0.2 seconds the tint is at its full red. The following three seconds let the effect end,
    // after which the colour is white again.
    Frame(object, 0.2f);
    EXPECT_EQ(container->GetOwnColor().packed, 0xFFFF5050u);
    for (int i = 0; i < 30; ++i) Frame(object, 0.1f);
    EXPECT_EQ(container->GetOwnColor().packed, 0xFFFFFFFFu);
    // Scaling during the effect has to return to -0.75 and not 0.75, otherwise a blocked click
    // would turn a flipped object around.
    EXPECT_FLOAT_EQ(container->GetScale().x, -0.75f);
    EXPECT_FLOAT_EQ(container->GetScale().y, 0.75f);
}

// ---- quest and help marks ----

TEST_F(ObjectTest, QuestMarkListsTheObjectAndFollowsItsCost) {
    MakeScene();
    CountingObject* object = Make();
    CountingObject* other = Make();
    object->payable = false;
    other->ActivateQuestMark();
    object->ActivateQuestMark();
    // Activating twice lists the object twice: the field now holds other, object, other.
    // Deactivating removes one entry, the first, which leaves object, other as checked at the end.
    other->ActivateQuestMark();
    EXPECT_TRUE(object->GetQuestMark()->IsVisible());
    EXPECT_TRUE(object->GetQuestMark()->IsUpdatable());
    EXPECT_FALSE(object->GetQuestMark()->IsReady());
    EXPECT_TRUE(other->GetQuestMark()->IsReady());
    object->payable = true;
    // Readiness is derived from whether the object can be paid for, so after the cost state
    // changes this call brings the mark up to date.
    object->UpdateQuestMarkState();
    EXPECT_TRUE(object->GetQuestMark()->IsReady());

    other->DeActivateQuestMark();
    const std::vector<IFieldObject*> left = {object, other};
    EXPECT_EQ(scene->GetField().GetQuestObjects(), left);
}

struct HelpCase {
    const char* name;
    float markY;
    float helpY;
    float degrees;
};

// Between a mark height of 70 and 80 the placement changes. At 70 the help mark goes 50 lower, to
// 120, and is turned by 180 degrees to point up at the mark; at 80 it sits 30 higher, at 50,
// unturned.
const HelpCase kHelpCases[] = {
    {"NearTheTopBelowTheMarkTurned", 70.0f, 70.0f + 50.0f, 180.0f},
    {"ElsewhereAboveTheMark", 80.0f, 50.0f, 0.0f},
};

void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.name; }

class ObjectHelpCases : public ObjectTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(ObjectHelpCases, HelpMarkFollowsTheQuestMark) {
    const HelpCase& c = GetParam();
    MakeScene();
    CountingObject* object = Make();
    object->SetSizeF(20, 50, 0);
    object->GetQuestMark()->SetPositionF(30, c.markY, 0);
    object->UpdateHelpMarkPosition();
    EXPECT_FALSE(object->GetHelpMark()->IsVisible());  // the quest mark is hidden
    object->ActivateQuestMark();
    // The position is updated again after activation, since the earlier call found the quest mark
    // hidden and left the help mark hidden too.
    object->UpdateHelpMarkPosition();
    EXPECT_TRUE(object->GetHelpMark()->IsVisible());
    EXPECT_EQ(object->GetHelpMark()->GetPosition().x, 30.0f);
    EXPECT_EQ(object->GetHelpMark()->GetPosition().y, c.helpY);
    EXPECT_EQ(object->GetHelpMark()->GetRotation(), c.degrees);
}

INSTANTIATE_TEST_SUITE_P(Marks, ObjectHelpCases, ::testing::ValuesIn(kHelpCases),
                         [](const ::testing::TestParamInfo<HelpCase>& info) { return info.param.name; });

// ---- work and the order ----

TEST_F(ObjectTest, TakeCompletesAtOnceAndRunsAfterTake) {
    MakeScene();
    CountingObject* object = Load(R"x(type="test_take" after_take="done()" before_take="never()")x");
    // The record may be created after loading, because the type is just a name until
    // UpdateRequirements looks it up.
    Template("test_take");
    object->UpdateRequirements();
    // No frame is run after this call, so the work has to complete inside Take itself. The single
    // recorded run shows that the before_take script is not started on this path, and the object
    // stops catching touches once taken.
    object->Take();
    EXPECT_TRUE(object->IsTaked());
    EXPECT_EQ(object->worksDone, 1);
    EXPECT_FALSE(object->IsCatchTouch());
    ASSERT_EQ(scripts.runs.size(), 1u);
    EXPECT_EQ(scripts.runs[0].second, "done()");
}

TEST_F(ObjectTest, TheQueuedOrderOutlivesTheQueuesHandle) {
    CBasePathObject* object = Make();
    auto order = std::make_shared<SGameAction>();
    order->target = object;
    order->kind = 3;
    object->SetExtraValue(order);
    // Drops the test's own reference, so the order stays alive only if the object took a share in
    // its ownership. An object that kept a plain pointer would be left with a dangling one.
    order.reset();
    ASSERT_NE(object->GetExtraValue(), nullptr);
    EXPECT_EQ(object->GetExtraValue()->target, static_cast<IFieldObject*>(object));
    EXPECT_EQ(object->GetExtraValue()->kind, 3);
}

}  // namespace
