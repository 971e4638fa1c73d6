// The layouts' decorations: their pictures and skins, the bush's and the fog's captured quads,
// the tree's corners, the cave trolley's endless trips, bad attributes, and a bush on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "GLDrawFixture.h"
#include "OutputLines.h"
#include "ReferencePicture.h"
#include "GLDrawing.h"
#include "ResourceTestSupport.h"
#include "core/SineTable.h"
#include "helpers/ActionQueue.h"
#include "helpers/SpriteAnimationWidget.h"
#include "objects/decor/BushDecor.h"
#include "objects/decor/CaveTrolleyDecor.h"
#include "objects/decor/DecorFactory.h"
#include "objects/decor/FogDecor.h"
#include "objects/decor/TreeDecor.h"
#include "core/TextureResource.h"
#include "ui/ImageWidget.h"
#include "ui/WidgetTypeFactory.h"

using QVX::Vector;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::CImageWidget;

namespace {

// Fixture for the decorations. Tests load one element at a time under root, drive it with Step,
// and draw it with DrawOnce where a test needs the quad that drawing produces.
class DecorTest : public resource_test::ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        // Pictures need a texture manager behind the cache; drawing stays with the recording renderer.
        pictures.Fill(services);
        // Comes after Fill so that the recording renderer is the one left in services, whatever
        // Fill put there.
        services.render = &render;
        // The result is dropped on purpose: the call makes sure the factory exists before Decor
        // loads an element by its type name.
        CDecorFactory::GetInstance();
        // With version 4 the pictures come from the folder shared by all skins, so tests that take
        // this default need no scene to choose a skin. The picture tests set their own version
        // over it.
        Config().SetInt("morvane_version", 4);
        root = widget_test::WidgetTest::Make("root");
    }
    // The decoration a layout makes of one "object" element, added to the root.
    template <class T>
    T* Decor(const std::string& element) {
        // The parsed document ends with this call, so a decoration must have read what it needs
        // from the node by then. The returned pointer is borrowed: the widget stays a child of
        // root.
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(element.c_str())) << element;
        // Some tests load several elements under the same root, so the count is taken before
        // loading. Without it, an element that made nothing would hand back the previous
        // decoration as if it were new.
        const size_t before = root->GetChildren().size();
        root->LoadFromXMLNode(doc.first_child(), root);
        if (root->GetChildren().size() != before + 1) return nullptr;
        // A decoration of another class than T also gives null, so a caller's null check covers
        // both a failed load and a wrong type.
        return dynamic_cast<T*>(root->GetChildren().back());
    }
    // Loads like Decor and also sets errors to the number of layout reports printed meanwhile.
    // Googletest allows one stdout capture at a time, so call it outside any other capture.
    template <class T>
    T* DecorReporting(const std::string& element, size_t& errors) {
        testing::internal::CaptureStdout();
        T* decor = Decor<T>(element);
        // Only the decoration's own reports: the scene's HUD may report missing services.
        const std::vector<std::string> lines = ErrorLines(testing::internal::GetCapturedStdout());
        // A line counts when ErrorLines has kept it and it contains the "Layout: " mark.
        errors = size_t(std::count_if(lines.begin(), lines.end(),
                                      [](const std::string& line) { return line.find("Layout: ") != std::string::npos; }));
        return decor;
    }
    // Frames as the scenes manager runs them: children added meanwhile join at the frame's end.
    void Step(CBaseWidget* widget, float seconds, float dt = 0.05f) {
        // The small margin absorbs the rounding of the summed float steps, which could otherwise
        // add a frame: 1.75 s at 0.05 s is 35 frames. A span that is no multiple of dt is rounded
        // up to a whole frame.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
            widget->Update(dt);
            // Pending changes are applied from root even when another widget is stepped, and
            // before the registry is flushed, once per frame.
            root->ApplyPendingChanges();
            QVX::stratum::managers::CWidgetRegistry::GetInstance().Flush();
        }
    }
    // Draws the root once with the recording renderer, which is when the quads are taken.
    void DrawOnce() {
        QVX::CRenderState state(&render);
        root->DrawTree(state);
    }
    // Counts the action queues directly under the trolley, which shows whether the queues of ended
    // trips have been removed.
    static size_t TripQueues(const CBaseWidget* trolley) {
        const auto& children = trolley->GetChildren();
        return size_t(std::count_if(children.begin(), children.end(), [](const CBaseWidget* child) {
            return dynamic_cast<const QVX::stratum::helpers::CActionQueue*>(child) != nullptr;
        }));
    }

    GLDrawing<> pictures;
    CBaseWidget* root = nullptr;
};

TEST_F(DecorTest, TheLayoutTypeNamesMakeTheFourDecorations) {
    EXPECT_NE(Decor<CBushDecor>("<object type='decor_bush'/>"), nullptr);
    EXPECT_NE(Decor<CTreeDecor>("<object type='decor_tree'/>"), nullptr);
    EXPECT_NE(Decor<CFogDecor>("<object type='decor_fog'/>"), nullptr);
    EXPECT_NE(Decor<CCaveTrolleyDecor>("<object type='decor_cave_trolley'/>"), nullptr);
    // The exact count makes this test fail when a decoration is added to the factory, a reminder
    // to cover the new type here.
    EXPECT_EQ(CDecorFactory::GetInstance().GetCreators().size(), 4u);
    EXPECT_EQ(CDecorFactory::GetInstance().Create("decor_rock"), nullptr);
}

// ---- pictures and skins ----

struct SPictureCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    const char* type;
    int version;
    // Null: no level is being played (the title, the preloader).
    const char* sceneSkin;
    // The full expected path. It ends in 3.png in each case because the test gives every element
    // tree_type 3.
    const char* picture;
};

// Googletest finds this overload by the argument's type and prints the case's name; without it, a
// failure would show the struct's raw bytes, mostly pointer values.
void PrintTo(const SPictureCase& c, std::ostream* os) { *os << c.name; }

class DecorPictureTest : public DecorTest, public testing::WithParamInterface<SPictureCase> {};

TEST_P(DecorPictureTest, ThePictureComesFromTheVersionsFolderAndTheLevelsSkin) {
    const SPictureCase& c = GetParam();
    // Version and skin are both set before the element is loaded, so the decoration finds them
    // when it picks its picture.
    Config().SetInt("morvane_version", c.version);
    if (c.sceneSkin) {
        MakeScene(1);
        scene->GetField().SetSkin(c.sceneSkin);
    }
    const std::string element = std::string("<object type='") + c.type + "' tree_type='3'/>";
    CImageWidget* picture = nullptr;
    // GetPicture is called on the concrete class, so each branch casts to its own type and the
    // checks below are shared.
    if (std::string(c.type) == "decor_bush") {
        CBushDecor* bush = Decor<CBushDecor>(element);
        ASSERT_NE(bush, nullptr);
        picture = bush->GetPicture();
    } else {
        CTreeDecor* tree = Decor<CTreeDecor>(element);
        ASSERT_NE(tree, nullptr);
        picture = tree->GetPicture();
    }
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetTexturePath(), c.picture);
    EXPECT_FLOAT_EQ(picture->GetScale().x, 0.75f);
    // The generated picture was found, so the decoration took its scaled size.
    EXPECT_FLOAT_EQ(picture->GetParent()->GetSize().x, picture->GetSize().x * 0.75f);
    // The size ratio above says nothing about which texture was loaded, so this check separately
    // rules out one of placeholder size.
    EXPECT_GT(picture->GetSize().x, float(QVX::CTextureResource::kPlaceholderSize));
}

// Versions 1 and 2 look in the skin's folder, and without a scene the skin is night. Versions 3
// and 4 use the shared folder and leave the skin out of the path, even when the scene has one.
INSTANTIATE_TEST_SUITE_P(
    Skins, DecorPictureTest,
    testing::Values(
        SPictureCase{"BushOfTheDaySkin", "decor_bush", 2, "day", "images/elements/day/decor/bush/3.png"},
        SPictureCase{"BushOfTheFirstGeneration", "decor_bush", 1, "day", "images/elements/day/decor/bush/3.png"},
        SPictureCase{"BushSharedFromVersion3", "decor_bush", 3, "day", "images/elements/decor/bush/3.png"},
        SPictureCase{"BushOutsideALevelIsNight", "decor_bush", 2, nullptr, "images/elements/night/decor/bush/3.png"},
        SPictureCase{"TreeOfTheDaySkin", "decor_tree", 2, "day", "images/elements/day/decor/tree/3.png"},
        SPictureCase{"TreeSharedFromVersion3", "decor_tree", 4, nullptr, "images/elements/decor/tree/3.png"},
        SPictureCase{"TreeOutsideALevelIsNight", "decor_tree", 1, nullptr, "images/elements/night/decor/tree/3.png"}),
    [](const testing::TestParamInfo<SPictureCase>& info) { return std::string(info.param.name); });

// ---- bad attributes ----

struct SBadTypeCase {
    const char* name;
    const char* element;
    // The number the decoration should end up with, not the text it was given.
    int type;
    size_t errors;
};

void PrintTo(const SBadTypeCase& c, std::ostream* os) { *os << c.name; }

class DecorBadTypeTest : public DecorTest, public testing::WithParamInterface<SBadTypeCase> {};

// A bad number must not cost the layout its decoration: the object is still made, with picture 0
// and one report.
TEST_P(DecorBadTypeTest, APictureNumberThatIsNoIntegerIsReportedAndZero) {
    const SBadTypeCase& c = GetParam();
    size_t errors = 0;
    // Loaded through the common base so that one test body serves bushes, trees and fogs.
    IBaseDecor* decor = DecorReporting<IBaseDecor>(c.element, errors);
    ASSERT_NE(decor, nullptr);
    // No case expects -1, so a decoration that matches none of the casts below fails the
    // comparison instead of passing as 0.
    int type = -1;
    if (auto* bush = dynamic_cast<CBushDecor*>(decor)) type = bush->GetType();
    if (auto* tree = dynamic_cast<CTreeDecor*>(decor)) type = tree->GetType();
    if (auto* fog = dynamic_cast<CFogDecor*>(decor)) type = fog->GetType();
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(errors, c.errors);
}

// The whole text must be an integer: 1.5 is refused, not cut to 1, and 99999999999 is beyond a
// 32-bit int. A leading space is accepted. An empty attribute is reported, while an absent one
// quietly means 0.
INSTANTIATE_TEST_SUITE_P(
    Values, DecorBadTypeTest,
    testing::Values(SBadTypeCase{"BushWord", "<object type='decor_bush' tree_type='oak'/>", 0, 1},
                    SBadTypeCase{"BushEmpty", "<object type='decor_bush' tree_type=''/>", 0, 1},
                    SBadTypeCase{"TreeHuge", "<object type='decor_tree' tree_type='99999999999'/>", 0, 1},
                    SBadTypeCase{"FogFraction", "<object type='decor_fog' fog='1.5'/>", 0, 1},
                    SBadTypeCase{"FogGood", "<object type='decor_fog' fog=' 1'/>", 1, 0},
                    SBadTypeCase{"TreeAbsent", "<object type='decor_tree'/>", 0, 0}),
    [](const testing::TestParamInfo<SBadTypeCase>& info) { return std::string(info.param.name); });

struct SSpeedCase {
    const char* name;
    const char* attributes;
    float speed;
    size_t errors;
};

void PrintTo(const SSpeedCase& c, std::ostream* os) { *os << c.name; }

class TrolleySpeedTest : public DecorTest, public testing::WithParamInterface<SSpeedCase> {};

// The trip runs from the default p1 at the origin to (300, 400), which is 500 units. At the
// fallback speed of 100 it takes 5 s, at 250 it takes 2 s.
TEST_P(TrolleySpeedTest, ASpeedThatCannotEndATripIs100) {
    const SSpeedCase& c = GetParam();
    size_t errors = 0;
    auto* trolley = DecorReporting<CCaveTrolleyDecor>(
        std::string("<object type='decor_cave_trolley' p2_x='300' p2_y='400' ") + c.attributes + "/>", errors);
    ASSERT_NE(trolley, nullptr);
    EXPECT_FLOAT_EQ(trolley->GetSpeed(), c.speed);
    EXPECT_FLOAT_EQ(trolley->GetTravelTime(), 500.0f / c.speed);
    EXPECT_EQ(errors, c.errors);
}

// Checking for a speed above zero is not enough: 1e-44 is a positive, finite float, yet 500
// divided by it overflows to infinity. A NaN also slips past a test for zero or less, since its
// comparisons are false.
INSTANTIATE_TEST_SUITE_P(
    Values, TrolleySpeedTest,
    testing::Values(SSpeedCase{"Absent", "", 100.0f, 0}, SSpeedCase{"Given", "speed='250'", 250.0f, 0},
                    SSpeedCase{"Zero", "speed='0'", 100.0f, 1}, SSpeedCase{"Negative", "speed='-50'", 100.0f, 1},
                    SSpeedCase{"NotANumber", "speed='nan'", 100.0f, 1}, SSpeedCase{"Infinite", "speed='inf'", 100.0f, 1},
                    SSpeedCase{"Word", "speed='fast'", 100.0f, 1},
                    SSpeedCase{"TinyMakesAnEndlessTrip", "speed='1e-44'", 100.0f, 1}),
    [](const testing::TestParamInfo<SSpeedCase>& info) { return std::string(info.param.name); });

// The two bad p1 coordinates account for two reports. 3e38 still fits a float, so p2 is readable,
// but the squares in the distance overflow, which accounts for the third.
TEST_F(DecorTest, TrolleyPointsThatAreNoNumbersAreReportedAndZero) {
    size_t errors = 0;
    auto* trolley = DecorReporting<CCaveTrolleyDecor>(
        "<object type='decor_cave_trolley' p1_x='nan' p1_y='-inf' p2_x='3e38' p2_y='-3e38'/>", errors);
    ASSERT_NE(trolley, nullptr);
    EXPECT_EQ(trolley->GetPoints()[0], Vector(0, 0, 0));
    // Too far apart to drive: the trolley stays where it is.
    EXPECT_FLOAT_EQ(trolley->GetTravelTime(), 0.0f);
    EXPECT_EQ(errors, 3u);
    // Twenty seconds is far longer than the longest first pause of 2.2 s, so a trolley that meant
    // to drive would have left by now.
    Step(root, 20.0f, 0.5f);
    EXPECT_EQ(trolley->GetPosition(), Vector(0, 0, 0));
}

// ---- the cave trolley ----

TEST_F(DecorTest, ATrolleyWithoutSpeedDrivesFiveHundredUnitsInFiveSecondsAndBackForEver) {
    auto* trolley = Decor<CCaveTrolleyDecor>("<object type='decor_cave_trolley' p2_x='300' p2_y='400' cargo='gold'/>");
    ASSERT_NE(trolley, nullptr);
    EXPECT_FLOAT_EQ(trolley->GetDistance(), 500.0f);
    EXPECT_FLOAT_EQ(trolley->GetTravelTime(), 5.0f);
    // Index 0 is p1 and index 1 is p2. The trolley starts at p1, so its first trip goes to p2.
    EXPECT_EQ(trolley->GetTargetIndex(), 1);
    ASSERT_NE(trolley->GetCargo(), nullptr);
    // The cargo exists from the start but stays hidden until the trolley reaches p2.
    EXPECT_FALSE(trolley->GetCargo()->IsVisible());

    // The first pause is 1.8 to 2.2 s.
    Step(root, 1.75f);
    // At 1.75 s even the shortest first pause, 1.8 s, has not ended.
    EXPECT_EQ(trolley->GetPosition(), Vector(0, 0, 0));
    EXPECT_FLOAT_EQ(trolley->GetWheelFactor(), 0.0f);
    Step(root, 2.75f);
    // Now 4.5 s have passed, after the latest start at 2.2 s and before the earliest arrival at
    // 6.8 s, so the trolley is under way whatever pause was drawn.
    EXPECT_GT(trolley->GetWheelFactor(), 0.0f);
    EXPECT_NE(trolley->GetPosition(), Vector(0, 0, 0));
    // At most 2.2 + 5 s after load (and a few frames for the queue) it stands at p2 with its
    // wheels still and the cargo shown.
    Step(root, 3.0f);
    // At 7.5 s the latest arrival, 7.2 s, is past, and the earliest one at 6.8 s is still within
    // its pause of at least 1.5 s. The exact comparison needs the trip to end on the point itself.
    EXPECT_EQ(trolley->GetPosition(), Vector(300, 400, 0));
    EXPECT_FLOAT_EQ(trolley->GetWheelFactor(), 0.0f);
    EXPECT_TRUE(trolley->GetCargo()->IsVisible());
    for (auto* wheel : trolley->GetWheels()) EXPECT_EQ(wheel->GetCurrentFrame(), 1);

    // Pause 1.5 to 2 s, next pause, drive back: the cargo goes at p1.
    Step(root, 2.0f + 2.2f + 5.0f + 0.3f);
    EXPECT_EQ(trolley->GetTargetIndex(), 0);
    EXPECT_EQ(trolley->GetPosition(), Vector(0, 0, 0));
    EXPECT_FALSE(trolley->GetCargo()->IsVisible());
    // Ended trips do not pile up under the trolley.
    for (int trip = 0; trip < 6; ++trip) Step(root, 10.0f, 0.1f);
    // A minute holds six or seven trips, each 8.3 to 9.2 s with its two pauses, so queues that
    // were left behind would clearly exceed two.
    EXPECT_LE(TripQueues(trolley), 2u);
}

struct SCargoCase {
    const char* name;
    const char* attribute;
    const char* picture;  // null: no cargo
    // Height of the cargo relative to the trolley's body; ignored when there is no cargo.
    float y;
    size_t errors;
};

void PrintTo(const SCargoCase& c, std::ostream* os) { *os << c.name; }

class TrolleyCargoTest : public DecorTest, public testing::WithParamInterface<SCargoCase> {};

// An unknown cargo is reported and left out, a missing attribute is left out silently, and neither
// keeps the trolley from driving.
TEST_P(TrolleyCargoTest, OnlyGoldAndWoodAreCargo) {
    const SCargoCase& c = GetParam();
    size_t errors = 0;
    auto* trolley = DecorReporting<CCaveTrolleyDecor>(
        std::string("<object type='decor_cave_trolley' p2_x='100' ") + c.attribute + "/>", errors);
    ASSERT_NE(trolley, nullptr);
    EXPECT_EQ(errors, c.errors);
    if (!c.picture) {
        EXPECT_EQ(trolley->GetCargo(), nullptr);
    } else {
        ASSERT_NE(trolley->GetCargo(), nullptr);
        EXPECT_EQ(trolley->GetCargo()->GetTexturePath(), c.picture);
        // As a child of the body, the cargo is placed relative to it and needs no movement of its
        // own.
        EXPECT_EQ(trolley->GetCargo()->GetParent(), trolley->GetBody());
        EXPECT_FLOAT_EQ(trolley->GetCargo()->GetPosition().y, c.y);
    }
    // It drives all the same.
    Step(root, 2.2f + 1.0f + 0.1f);
    // One hundred units take 1 s at the default speed, so arrival is 2.8 to 3.2 s after loading.
    // At 3.3 s the trolley is there and still pausing.
    EXPECT_EQ(trolley->GetPosition(), Vector(100, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TrolleyCargoTest,
    testing::Values(SCargoCase{"Gold", "cargo='gold'", "images/misc/cave_trolley/gold.png", -20.0f, 0},
                    SCargoCase{"Wood", "cargo='wood'", "images/misc/cave_trolley/wood.png", -28.0f, 0},
                    SCargoCase{"StoneIsNone", "cargo='stone'", nullptr, 0.0f, 1},
                    SCargoCase{"AbsentIsNone", "", nullptr, 0.0f, 0}),
    [](const testing::TestParamInfo<SCargoCase>& info) { return std::string(info.param.name); });

struct SFlipCase {
    const char* value;
    bool mirrored;
};

void PrintTo(const SFlipCase& c, std::ostream* os) { *os << "flip " << c.value; }

class TrolleyFlipTest : public DecorTest, public testing::WithParamInterface<SFlipCase> {};

// Mirroring is a negative x scale, so the size stays at 0.75 and y is unaffected. The first
// character decides, in either case for y, and an empty value means no flip.
TEST_P(TrolleyFlipTest, AFlipBeginningWithATrueLetterMirrors) {
    auto* trolley = Decor<CCaveTrolleyDecor>(std::string("<object type='decor_cave_trolley' flip='") +
                                             GetParam().value + "'/>");
    ASSERT_NE(trolley, nullptr);
    EXPECT_FLOAT_EQ(trolley->GetScale().x, GetParam().mirrored ? -0.75f : 0.75f);
    EXPECT_FLOAT_EQ(trolley->GetScale().y, 0.75f);
}

INSTANTIATE_TEST_SUITE_P(Values, TrolleyFlipTest,
                         testing::Values(SFlipCase{"y", true}, SFlipCase{"Yes", true}, SFlipCase{"1", true},
                                         SFlipCase{"true", true}, SFlipCase{"0", false}, SFlipCase{"no", false},
                                         SFlipCase{"", false}),
                         [](const testing::TestParamInfo<SFlipCase>& info) {
                             // Googletest rejects an empty test name, so the case with the empty
                             // value gets a word of its own.
                             const std::string v = info.param.value;
                             return v.empty() ? std::string("Empty") : v;
                         });

// ---- bush, tree and fog ----

TEST_F(DecorTest, TheBushMovesOnlyTheTopOfTheQuadItTookAtItsFirstDraw) {
    auto* bush = Decor<CBushDecor>("<object type='decor_bush' x='40' y='20'/>");
    ASSERT_NE(bush, nullptr);
    // An update before any draw must cope with there being no quad yet: it neither takes one nor
    // marks the bush as captured.
    bush->Update(0.1f);
    EXPECT_FALSE(bush->IsCaptured());
    DrawOnce();
    ASSERT_TRUE(bush->IsCaptured());
    const QVX::CMesh& mesh = bush->GetPicture()->GetMesh();
    // A copy is needed because the bush moves the vertices in the mesh itself. Vertices 0 and 1
    // are the top corners, 2 and 3 the bottom ones.
    std::vector<QVX::SVertex> taken(mesh.vertices.get(), mesh.vertices.get() + 4);
    // The quad stands where the bush is: centred on (40, 20), 0.75 of the picture.
    const float w = bush->GetPicture()->GetSize().x * 0.75f;
    EXPECT_NEAR(taken[1].x - taken[0].x, w, 0.01f);
    EXPECT_NEAR((taken[0].x + taken[1].x) / 2, 40.0f, 0.01f);

    // Fixes the phase so that the expected sines are known. One second then brings it to 1.
    bush->SetPhase(0.0f);
    bush->Update(1.0f);
    DrawOnce();
    // Checked after a second draw, so this also shows that drawing neither retakes the quad nor
    // overwrites the moved corners. The offset is added to the captured position.
    EXPECT_NEAR(mesh.vertices[0].x, taken[0].x + 2 * QVX::FastSin(1.0f), 1e-4f);
    EXPECT_NEAR(mesh.vertices[1].x, taken[1].x + 2 * QVX::FastSin(1.0f), 1e-4f);
    EXPECT_NEAR(mesh.vertices[0].y, taken[0].y + 0.8f * QVX::FastSin(1.0f), 1e-4f);
    EXPECT_NEAR(mesh.vertices[1].y, taken[1].y + 0.8f * QVX::FastSin(1.35f), 1e-4f);
    for (int i = 2; i < 4; ++i) {
        // Exact equality is right here: the bottom corners are not to be recomputed at all, or the
        // bush would slide on the ground.
        EXPECT_EQ(mesh.vertices[i].x, taken[size_t(i)].x);
        EXPECT_EQ(mesh.vertices[i].y, taken[size_t(i)].y);
    }
}

TEST_F(DecorTest, TheTreeSwaysByItsCornerOffsetsAndQPrintsItsName) {
    auto* tree = Decor<CTreeDecor>("<object type='decor_tree' name='old_oak'/>");
    ASSERT_NE(tree, nullptr);
    // Unlike the bush, the tree has its corner offsets straight after loading, without a first
    // draw.
    ASSERT_TRUE(tree->HasCorners());
    tree->SetPhase(0.0f);
    tree->Update(0.5f);
    const QVX::CMesh& mesh = tree->GetPicture()->GetMesh();
    EXPECT_FLOAT_EQ(mesh.cornerOffsets[0].x, 2 * QVX::FastSin(0.5f));
    EXPECT_FLOAT_EQ(mesh.cornerOffsets[1].x, 2 * QVX::FastSin(0.5f));
    EXPECT_FLOAT_EQ(mesh.cornerOffsets[0].y, 0.8f * QVX::FastSin(0.5f));
    // The second corner's height runs 1.35 times as fast as the first's: 0.5 * 1.35 is 0.675. This
    // keeps the top edge from rising and falling as one stiff line.
    EXPECT_FLOAT_EQ(mesh.cornerOffsets[1].y, 0.8f * QVX::FastSin(0.675f));
    EXPECT_EQ(mesh.cornerOffsets[2], Vector());
    // The quad drawn next carries the offsets.
    DrawOnce();
    const float w = tree->GetPicture()->GetSize().x * 0.75f;
    // The tree stands at the origin and its quad is centred there, so the left edge is at minus
    // half the scaled width before the offset is added.
    EXPECT_NEAR(mesh.vertices[0].x, -w / 2 + 2 * QVX::FastSin(0.5f), 0.01f);

    QVX::CInputManager& input = m_app.GetInput();
    input.SetMousePosition(0, 0, false);
    testing::internal::CaptureStdout();
    // Three updates, one line expected: pointer on the tree with the key up prints nothing, with
    // the key down prints the name, and with the key still down but the pointer far away prints
    // nothing.
    tree->Update(0.1f);
    input.SetKeyDown(CTreeDecor::kNameKey, true);
    tree->Update(0.1f);
    input.SetMousePosition(5000, 0, false);
    tree->Update(0.1f);
    input.SetKeyDown(CTreeDecor::kNameKey, false);
    EXPECT_EQ(Lines(testing::internal::GetCapturedStdout()), std::vector<std::string>{"old_oak"});
}

TEST_F(DecorTest, AFaintFogKeepsItsVertexAlphaWithinRange) {
    auto* fog = Decor<CFogDecor>("<object type='decor_fog' fog='1' color='10 255 255 255'/>");
    ASSERT_NE(fog, nullptr);
    // The colour attribute lists alpha first, so its 10 is the alpha.
    EXPECT_EQ(fog->GetBaseColor().GetA(), 10);
    EXPECT_EQ(fog->GetPicture()->GetScale().x, 2.0f);
    DrawOnce();
    ASSERT_TRUE(fog->IsCaptured());
    const QVX::CMesh& mesh = fog->GetPicture()->GetMesh();
    int lowest = 255, highest = 0;
    // Over a whole breath (the phase moves 0.6 a second, the alpha with twice the phase).
    for (int i = 0; i < 120; ++i) {
        fog->Update(0.05f);
        for (int v = 0; v < 4; ++v) {
            // Alpha is the top byte of the packed vertex colour.
            const int a = int(mesh.vertices[v].color >> 24);
            lowest = std::min(lowest, a);
            highest = std::max(highest, a);
        }
    }
    // The alpha is 10 + 20 * cos, which runs from -10 to 30. Without the clamp at 0, -10 stored in
    // a byte would read as 246 and the faint fog would flash nearly opaque. The 120 steps make 6
    // s, or 7.2 radians of the doubled phase, more than a full turn.
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 30);
}

TEST_F(DecorTest, TheFogDriftsItsTopAndKeepsItsBottom) {
    auto* fog = Decor<CFogDecor>("<object type='decor_fog'/>");
    ASSERT_NE(fog, nullptr);
    DrawOnce();
    const QVX::CMesh& mesh = fog->GetPicture()->GetMesh();
    std::vector<QVX::SVertex> taken(mesh.vertices.get(), mesh.vertices.get() + 4);
    fog->SetPhase(0.0f);
    fog->Update(1.0f);
    // The phase is 0.6 after one second. The second corner's height again uses 1.35 times that,
    // 0.81.
    EXPECT_NEAR(mesh.vertices[0].x, taken[0].x + 35 * QVX::FastSin(0.6f), 1e-3f);
    EXPECT_NEAR(mesh.vertices[1].y, taken[1].y + 14.8f * QVX::FastSin(0.81f), 1e-3f);
    EXPECT_EQ(mesh.vertices[3].x, taken[3].x);
    // An opaque fog breathes out and back: above 255 it stays 255.
    EXPECT_EQ(mesh.vertices[3].color >> 24, 255u);
    fog->SetPhase(0.0f);
    fog->Update(2.0f);
    // After 2 s the phase is 1.2 and its double 2.4, so the alpha is 255 - 14.7, rounded to 240.
    // The phase was reset first because it would otherwise continue from 0.6.
    EXPECT_EQ(mesh.vertices[3].color >> 24, uint32_t(std::lround(255 + 20 * QVX::FastCos(2.4f))));
}

// The trolley writes nothing back, even for a speed and cargo that were given, which its null
// attribute stands for.
TEST_F(DecorTest, WriteBackAppendsTheOwnAttribute) {
    struct {
        const char* element;
        const char* attribute;
        const char* value;
    } cases[] = {{"<object type='decor_bush' tree_type='2'/>", "tree_type", "2"},
                 {"<object type='decor_tree' tree_type='3'/>", "tree_type", "3"},
                 {"<object type='decor_fog' fog='1'/>", "fog", "1"},
                 {"<object type='decor_cave_trolley' speed='40' cargo='gold'/>", nullptr, nullptr}};
    for (const auto& c : cases) {
        auto* decor = Decor<IBaseDecor>(c.element);
        ASSERT_NE(decor, nullptr) << c.element;
        pugi::xml_document doc;
        pugi::xml_node node = doc.append_child("object");
        decor->WriteBack(node);
        if (!c.attribute) {
            EXPECT_FALSE(node.first_attribute()) << c.element;
            continue;
        }
        EXPECT_STREQ(node.first_attribute().name(), c.attribute) << c.element;
        EXPECT_STREQ(node.first_attribute().value(), c.value) << c.element;
        // Together with the checks above, this proves that exactly one attribute was appended.
        EXPECT_FALSE(node.first_attribute().next_attribute()) << c.element;
    }
}

// ---- a bush on screen ----

constexpr int kW = 160, kH = 120;
const char* const kFrameFile = "gl_bush_sway.png";

// Adds real drawing and pixel comparison to DecorTest, whose Decor helper it still uses.
class BushDrawGL : public GLDrawFixture<DecorTest> {
protected:
    BushDrawGL() : GLDrawFixture(kW, kH, kFrameFile) {}
    // Compares pixels with a stored picture, or writes that picture when references are being
    // updated. The caller must have filled pixels first. A failed ASSERT in here leaves this
    // helper, not the test that called it.
    void Compare(const char* file) {
        const ReferencePicture reference(std::string(MORVANE_TEST_DATA) + "/objects/" + file, kW, kH);
        if (ReferencePicture::IsUpdating()) {
            ASSERT_TRUE(reference.Write(pixels));
            return;
        }
        // The count allowed grows with the picture: 160 * 120 / 1000 is 19 in whole numbers.
        EXPECT_TRUE(reference.Matches(pixels, 10, size_t(kW) * kH / 1000, kFrameFile)) << file;
    }
};

TEST_F(BushDrawGL, ABushSwayingMatchesTheReferencesAtTwoTimes) {
    CBaseWidget* frame = widget_test::WidgetTest::Make("frame");
    frame->SetSizeF(kW, kH, 0);
    auto* bush = Decor<CBushDecor>("<object type='decor_bush' tree_type='1' scale='1.5'/>");
    ASSERT_NE(bush, nullptr);
    // Decor hangs the bush under root, but only frame is drawn, so it changes parent before the
    // first draw and is captured in its new place.
    root->RemoveChild(bush);
    frame->AddChild(bush);
    bush->SetPhase(0.0f);
    gl.Draw(frame);
    ASSERT_TRUE(gl.ReadPixels(pixels));
    // Kept as a copy because the next ReadPixels overwrites pixels.
    const std::vector<uint8_t> still = pixels;
    Compare("bush_sway_0.png");

    // A quarter of a sway on: the crown leans right by 2 units and rises.
    bush->Update(1.5707964f);
    gl.Draw(frame);
    ASSERT_TRUE(gl.ReadPixels(pixels));
    Compare("bush_sway_1.png");
    // The reference comparisons allow small differences, so this makes sure the picture changed at
    // all between the two times.
    EXPECT_NE(pixels, still);
    // Skipping comes last so that both references are written first, and an updating run is not
    // mistaken for a passed comparison.
    if (ReferencePicture::IsUpdating()) GTEST_SKIP() << "references written";
}

}  // namespace
