/*
 * Tests boxes, food trees, drug plants, lux collectibles and stickers, and scripted objects, plus
 * the sample clips and images on disk. Tests put config values, templates and profile entries in
 * place, load objects from XML attributes, and step them by hand with Frame or RunUntil. Orders
 * made by a click are read from a queue that the tests reset before they expect a fresh list.
 * Calling MakeScene puts an object in the game; without it the lux and scripted objects behave as
 * in the editor.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "OutputLines.h"
#include "MemoryFileSystem.h"
#include "ResourceTestSupport.h"
#include "gameplay/PathObjectFactory.h"
#include "gameplay/ProductionTime.h"
#include "helpers/ClipWidget.h"
#include "helpers/SpriteAnimationWidget.h"
#include "objects/BoxObject.h"
#include "objects/DrugPlantsObject.h"
#include "objects/FoodTreeObject.h"
#include "objects/LuxCollectionObject.h"
#include "objects/LuxStickerObject.h"
#include "objects/ObjectTypes.h"
#include "objects/ScriptedObject.h"
#include "platform/NullAudioDevice.h"
#include "ui/ImageWidget.h"
#include "ui/SliderWidget.h"

using namespace resource_test;
using QVX::stratum::ui::CClipWidget;
using QVX::stratum::ui::CImageWidget;

namespace {

// The texture of a clip's first part: which clip of the file was read.
std::string FirstPartTexture(const CClipWidget* clip) {
    // A null clip, a clip without parts and a first part without an image all give an empty
    // string, so a failed load shows up as a path mismatch in the calling test and not as a crash.
    if (!clip || clip->GetParts().empty() || !clip->GetParts().front()->GetImage()) return std::string();
    return clip->GetParts().front()->GetImage()->GetTexturePath();
}

// Looks at direct children only: a clip that could not be read holds an image widget of its own,
// which stands in for the missing parts.
bool HasPlaceholder(const CClipWidget* clip) {
    for (const auto* child : clip->GetChildren())
        if (dynamic_cast<const CImageWidget*>(child)) return true;
    return false;
}

// Objects whose work speed a test sets, as the working bonus and the "boots" booster would.
template <class Base>
class Sped : public Base {
public:
    static Sped* Create() { return QVX::stratum::ui::CBaseWidget::CreateWidget<Sped>(); }
    // The factor is read through this override whenever the object asks for it, so a test can set
    // it after the object is loaded.
    float GetWorkSpeedFactor() const override { return factor; }
    float factor = 1.0f;

private:
    // CreateWidget is a member of CBaseWidget and the constructor below is private, so without
    // this friend Create would not compile.
    friend class QVX::stratum::ui::CBaseWidget;
    Sped() = default;
};

using ResourceObjects = ResourceTest;

// ---- box ----

struct BoxCase {
    const char* name;
    const char* attribute;  // null: none
    const char* folder;
    const char* descriptionId;
    // The number expected back from SaveToNode. It can differ from what is shown: type 7 is drawn
    // as wood but must still be saved as 7, so that loading and saving a level does not change it.
    int saved;
};

// The rows cover a missing attribute, decimal and hexadecimal text, and values outside the known
// types. "0x2" must read as 2 and pick iron, while 7 and -1 fall back to the wood look and the
// wood template.
const BoxCase kBoxCases[] = {
    {"MissingIsWood", nullptr, "wood", "box_resource_wood", 0},
    {"TwoIsIron", "2", "iron", "box_resource_iron", 2},
    {"HexTwoIsIron", "0x2", "iron", "box_resource_iron", 2},
    {"FourIsRope", "4", "rope", "box_resource_rope", 4},
    {"SevenShowsAsWoodAndSavesSeven", "7", "wood", "box_resource_wood", 7},
    {"NegativeShowsAsWood", "-1", "wood", "box_resource_wood", -1},
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class BoxTypes : public ResourceTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxTypes, TypePicksClipsAndTemplateAndSavesAsRead) {
    const BoxCase& c = GetParam();
    const std::string attributes = c.attribute ? std::string("box_type='") + c.attribute + "'" : std::string();
    CBoxObject* box = Load<CBoxObject>("type='resource_box' " + attributes);
    const std::string folder = std::string("images/elements/box/") + c.folder + "/";
    EXPECT_EQ(FirstPartTexture(box->GetIdleClip()), folder + "body.png");
    EXPECT_EQ(FirstPartTexture(box->GetCarryClip()), folder + "body.png");
    // Right after loading, the idle clip is the one that runs; the carry clip is built too but
    // stays hidden until work starts.
    EXPECT_FALSE(box->GetIdleClip()->IsStopped());
    EXPECT_FALSE(box->GetCarryClip()->IsVisible());
    EXPECT_EQ(box->GetCarryClip()->GetAnimationType(), QVX::stratum::ui::AnimationType_ForwardOnce);
    EXPECT_EQ(box->GetDescriptionId(), c.descriptionId);
    // Compares addresses, not contents: the box must point at the config's own entry for its
    // description id, not at an equal copy.
    EXPECT_EQ(box->GetTemplate(), &CObjectsConfig::GetInstance()->GetConfig(c.descriptionId));
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("object");
    box->SaveToNode(node);
    EXPECT_EQ(node.attribute("box_type").as_int(), c.saved);
}

INSTANTIATE_TEST_SUITE_P(Box, BoxTypes, ::testing::ValuesIn(kBoxCases),
                         [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

// Types run from 0 to 4 and wrap at both ends: from 4, NextType gives 0, PrevType goes back to 4,
// and one more PrevType gives 3.
TEST_F(ResourceObjects, BoxTypeKeysWrapBothWaysAndRebuildTheClips) {
    CBoxObject* box = Load<CBoxObject>("type='resource_box' box_type='4'");
    box->NextType();
    EXPECT_EQ(box->GetType(), 0);
    EXPECT_EQ(FirstPartTexture(box->GetIdleClip()), "images/elements/box/wood/body.png");
    box->PrevType();
    EXPECT_EQ(box->GetType(), 4);
    EXPECT_EQ(FirstPartTexture(box->GetCarryClip()), "images/elements/box/rope/body.png");
    box->PrevType();
    EXPECT_EQ(box->GetType(), 3);
    // A frame passes before the children are counted, which leaves room for removal that is put
    // off until the next update. The load and three type changes built four pairs of clips, so
    // without removal the container would hold eight children and not two.
    Frame(box);
    // The old clips are gone: one idle and one carry clip.
    EXPECT_EQ(box->GetObjectContainer()->GetChildren().size(), 2u);
}

TEST_F(ResourceObjects, BoxIsBrokenByAWorkerAtWorkSpeedThenHides) {
    MakeOrderScene();
    // Type 3 is the gold box, so its template is the one to change. One second at a work speed of
    // 2 should take 0.5 s.
    Template("box_resource_gold").takeTime = 1.0f;
    auto* box = OnRoad<Sped<CBoxObject>>("resource_box", "box_type='3'");
    box->factor = 2.0f;
    box->OnClick();
    EXPECT_EQ(Orders(), std::vector<std::string>{"3/0"});
    Queue()->Reset();
    box->Take();
    EXPECT_FALSE(box->GetIdleClip()->IsVisible());
    EXPECT_TRUE(box->GetCarryClip()->IsVisible());
    EXPECT_FALSE(box->GetCarryClip()->IsStopped());
    // Emptied here so that sounds from the click or from Take cannot mix with the hit sound
    // checked next.
    sounds.played.clear();
    box->OnHit();
    EXPECT_EQ(sounds.played, std::vector<std::string>{"game_hit_pick_wood"});
    // Work speed reaches the carry clip during an update, so a frame has to pass before the clip's
    // speed is read. This short frame also leaves the box unbroken, hence still available.
    Frame(box, 0.1f);
    EXPECT_EQ(box->GetCarryClip()->GetSpeed(), 2.0f);
    EXPECT_TRUE(box->IsAvailable());
    // Twice as fast: half the take time.
    const float took = RunUntil(box, [&] { return box->IsTaked(); }, 2.0f);
    // The 0.1 s frame above already counts towards the work, so about 0.4 s is left at double
    // speed. At normal speed about 0.9 s would be left, which the limit of 0.7 s rules out.
    EXPECT_LT(took, 0.7f);
    EXPECT_FALSE(box->IsAvailable());
    EXPECT_NE(box->GetHideQueue(), nullptr);
}

TEST_F(ResourceObjects, MissingClipFileIsReportedShowsThePlaceholderAndStillBlocks) {
    // An empty file system makes the clip files unreadable. It has to be in place before the
    // objects load, since that is when they read their clips.
    UseFiles(std::make_unique<MemoryFileSystem>());
    MakeScene();
    testing::internal::CaptureStdout();
    CBoxObject* box = Load<CBoxObject>("type='resource_box' point='2' box_type='1'");
    CFoodTreeObject* tree = Load<CFoodTreeObject>("type='resource_food_tree' point='1'");
    // Reading the captured text also ends the capture, so later output goes to the console again.
    const std::vector<std::string> errors = ErrorLines(testing::internal::GetCapturedStdout());
    bool named = false;
    for (const std::string& line : errors) named = named || line.find("animations/box.xml") != std::string::npos;
    EXPECT_TRUE(named) << ::testing::PrintToString(errors);
    for (CClipWidget* clip : {box->GetIdleClip(), box->GetCarryClip(), tree->GetIdleClip(), tree->GetGrowClip()}) {
        EXPECT_FALSE(clip->IsLoaded());
        EXPECT_TRUE(HasPlaceholder(clip));
    }
    EXPECT_TRUE(box->IsAvailable());
    EXPECT_TRUE(tree->IsAvailable());
    // Updating objects whose clips never loaded must work too; these frames have no expectation of
    // their own beyond not crashing.
    Frame(box);
    Frame(tree);
}

// ---- food tree ----

TEST_F(ResourceObjects, FoodTreeRefusesOrdersUntilItsGrowClipEnds) {
    MakeOrderScene();
    Template("resource_food_tree").takeTime = 1.0f;
    CFoodTreeObject* tree = OnRoad<CFoodTreeObject>("resource_food_tree");
    MissingList missing;
    EXPECT_TRUE(tree->PayRequirements(missing, true));
    tree->OnClick();
    EXPECT_EQ(Orders(), std::vector<std::string>{"1/0"});
    // The first order must leave the queue here, because the refusal checks below expect it to be
    // empty after their own clicks.
    Queue()->Reset();

    tree->Take();
    EXPECT_TRUE(tree->GetCarryClip()->IsVisible());
    EXPECT_FALSE(tree->GetIdleClip()->IsVisible());
    // Tries both ways in, paying directly and clicking, and expects neither to work. The trace
    // names the stage, since the same lines run for three of them.
    const auto refuses = [&](const char* when) {
        SCOPED_TRACE(when);
        MissingList lacking;
        EXPECT_FALSE(tree->PayRequirements(lacking, true));
        tree->OnClick();
        EXPECT_TRUE(Orders().empty());
    };
    refuses("working");
    RunUntil(tree, [&] { return tree->IsTaked(); }, 2.0f);
    ASSERT_TRUE(tree->IsTaked());
    EXPECT_FALSE(tree->IsAvailable());
    // No hide queue even though the tree counts as taken: it stays in place to grow back.
    EXPECT_EQ(tree->GetHideQueue(), nullptr);
    refuses("carrying");
    // Being taken does not end the carry clip, so the test waits for the grow clip to show and
    // only then expects the carry clip to be hidden.
    RunUntil(tree, [&] { return tree->GetGrowClip()->IsVisible(); }, 10.0f);
    ASSERT_TRUE(tree->GetGrowClip()->IsVisible());
    EXPECT_FALSE(tree->GetCarryClip()->IsVisible());
    refuses("growing");
    // The orange selector is switched on by hand so that the return to idle has something to undo:
    // it must go off and the green one come on.
    tree->GetOrangeSelector()->SetVisible(true);
    RunUntil(tree, [&] { return tree->IsIdle(); }, 10.0f);
    ASSERT_TRUE(tree->IsIdle());
    EXPECT_FALSE(tree->GetGrowClip()->IsVisible());
    EXPECT_FALSE(tree->IsTaked());
    EXPECT_TRUE(tree->IsCatchTouch());
    EXPECT_FALSE(tree->GetOrangeSelector()->IsVisible());
    EXPECT_TRUE(tree->GetGreenSelector()->IsVisible());
    EXPECT_TRUE(tree->PayRequirements(missing, true));
    tree->OnClick();
    EXPECT_EQ(Orders(), std::vector<std::string>{"1/0"});
}

TEST_F(ResourceObjects, FoodTreeCarryClipKeepsWorkSpeed) {
    MakeScene();
    // Five seconds of work leave the tree still busy after the single 0.1 s frame, while its carry
    // clip is running.
    Template("resource_food_tree").takeTime = 5.0f;
    auto* tree = OnRoad<Sped<CFoodTreeObject>>("resource_food_tree");
    tree->factor = 1.5f;
    tree->Take();
    Frame(tree, 0.1f);
    EXPECT_EQ(tree->GetCarryClip()->GetSpeed(), 1.5f);
}

// ---- drug plants ----

TEST_F(ResourceObjects, DrugPlantsRegrowOverTheProductionTimeWhateverTheWorkSpeed) {
    MakeOrderScene();
    Config().SetFloat("building_production_time", 10.0f);
    Template("resource_drug_plants").takeTime = 2.0f;
    for (float factor : {1.0f, 4.0f}) {
        SCOPED_TRACE(factor);
        auto* plants = OnRoad<Sped<CDrugPlantsObject>>("resource_drug_plants");
        plants->factor = factor;
        plants->OnClick();
        EXPECT_EQ(Orders(), std::vector<std::string>{"22/3"});
        // Clears the accepted order, so that the empty check after the second click proves that
        // the click was refused.
        Queue()->Reset();
        plants->Take();
        // Plants stop being grown at the moment the work ends, so this measures the picking alone
        // and the growth starts from here.
        const float worked = RunUntil(plants, [&] { return !plants->IsGrown(); }, 5.0f);
        EXPECT_NEAR(worked, 2.0f / factor, 0.11f);
        plants->OnClick();
        MissingList missing;
        EXPECT_FALSE(plants->PayRequirements(missing, true));
        EXPECT_TRUE(Orders().empty());
        EXPECT_TRUE(plants->GetProgressBar()->IsVisible());
        const float grew = RunUntil(plants, [&] { return plants->IsGrown(); }, 20.0f);
        EXPECT_NEAR(grew, 10.0f, 0.11f);
        EXPECT_FALSE(plants->GetProgressBar()->IsVisible());
        EXPECT_TRUE(plants->PayRequirements(missing, true));
    }
}

TEST_F(ResourceObjects, DrugPlantsBarShowsTheGrowthDone) {
    MakeScene();
    Config().SetFloat("building_production_time", 4.0f);
    Template("resource_drug_plants").takeTime = 0.5f;
    CDrugPlantsObject* plants = OnRoad<CDrugPlantsObject>("resource_drug_plants");
    plants->Take();
    RunUntil(plants, [&] { return !plants->IsGrown(); }, 2.0f);
    // Twenty frames of 0.05 s are 1 s of a 4 s growth, so the bar should stand near 0.25. It
    // counts up with the time done, not down with the time left.
    for (int i = 0; i < 20; ++i) Frame(plants, 0.05f);
    EXPECT_NEAR(plants->GetProgressBar()->GetPercent(), 0.25f, 0.02f);
}

struct ProductionCase {
    const char* name;
    // When false the config key is left unset and the value in the row is not used, which tells a
    // missing key from an explicit zero.
    bool given;
    float value;
    float used;
};

// Zero and negative values count as unusable just like a missing key, so -3 gives
// kDefaultProductionTime, while 12 is taken as it stands.
const ProductionCase kProductionCases[] = {
    {"Missing", false, 0.0f, kDefaultProductionTime},
    {"Zero", true, 0.0f, kDefaultProductionTime},
    {"Negative", true, -3.0f, kDefaultProductionTime},
    {"Given", true, 12.0f, 12.0f},
};

void PrintTo(const ProductionCase& c, std::ostream* os) { *os << c.name; }

class ProductionTimes : public ResourceTest, public ::testing::WithParamInterface<ProductionCase> {};

TEST_P(ProductionTimes, UnusableValueGetsThePositiveDefault) {
    const ProductionCase& c = GetParam();
    if (c.given) Config().SetFloat("building_production_time", c.value);
    MakeScene();
    Template("resource_drug_plants").takeTime = 0.1f;
    // Capture starts before the first object loads and ends after the second, so a message
    // repeated for each object would be counted twice.
    testing::internal::CaptureStdout();
    CDrugPlantsObject* first = OnRoad<CDrugPlantsObject>("resource_drug_plants");
    CDrugPlantsObject* second = OnRoad<CDrugPlantsObject>("resource_drug_plants");
    const std::vector<std::string> errors = ErrorLines(testing::internal::GetCapturedStdout());
    EXPECT_EQ(first->GetProductionTime(), c.used);
    EXPECT_EQ(second->GetProductionTime(), c.used);
    // Said once for the whole run, not once an object.
    int reports = 0;
    for (const std::string& line : errors) reports += line.find("building_production_time") != std::string::npos;
    // At most one, not exactly one: a usable value needs no message, and an earlier case in the
    // same run may already have used up the single report.
    EXPECT_LE(reports, 1);
    first->Take();
    RunUntil(first, [&] { return !first->IsGrown(); }, 1.0f);
    Frame(first, 0.5f);
    // Dividing by a production time of zero would give an infinite or undefined percentage. After
    // half a second the bar must be finite and above zero; with 12 s it is at about 0.04.
    EXPECT_TRUE(std::isfinite(first->GetProgressBar()->GetPercent()));
    EXPECT_GT(first->GetProgressBar()->GetPercent(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Plants, ProductionTimes, ::testing::ValuesIn(kProductionCases),
                         [](const ::testing::TestParamInfo<ProductionCase>& info) { return std::string(info.param.name); });

// ---- lux collection and sticker ----

struct ShownCase {
    const char* name;
    bool lux;
    bool found;
    // False skips MakeScene, which is how the objects come to behave as in the editor.
    bool inGame;
    bool shown;
};

// In the game an item shows only with lux on and the item not yet found. The last row turns both
// conditions against it and still expects it to show, because the editor has to display whatever a
// level contains.
const ShownCase kShownCases[] = {
    {"LuxNotFound", true, false, true, true},
    {"LuxOff", false, false, true, false},
    {"AlreadyFound", true, true, true, false},
    {"EditorShowsEvenFoundWithLuxOff", false, true, false, true},
};

void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

class LuxShown : public ResourceTest, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(LuxShown, OnlyWhileNotFoundWithLuxOnOrInTheEditor) {
    const ShownCase& c = GetParam();
    Config().SetBool("lux", c.lux);
    if (c.inGame) MakeScene();
    // The profile is filled before the objects load, as they decide then whether to build their
    // image or animation. An object that is not shown has none at all and takes no touches.
    if (c.found) profile->collection.insert("gem"), profile->stickers.insert("cat");
    auto* item = Load<CLuxCollectionObject>("type='lux_collection' collection_id='gem'");
    auto* sticker = Load<CLuxStickerObject>("type='lux_sticker' sticker_id='cat'");
    EXPECT_EQ(item->GetImage() != nullptr, c.shown);
    EXPECT_EQ(item->IsCatchTouch(), c.shown);
    EXPECT_EQ(sticker->GetAnimation() != nullptr, c.shown);
    EXPECT_EQ(sticker->IsCatchTouch(), c.shown);
    for (CBasePathObject* object : {static_cast<CBasePathObject*>(item), static_cast<CBasePathObject*>(sticker)}) {
        // Shown or not, lux objects do not count as available and open no info panel.
        EXPECT_FALSE(object->IsAvailable());
        EXPECT_FALSE(object->IsShowInfoPanel());
    }
}

INSTANTIATE_TEST_SUITE_P(Lux, LuxShown, ::testing::ValuesIn(kShownCases),
                         [](const ::testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

TEST_F(ResourceObjects, CollectionImageFollowsTheSkinAndExists) {
    Config().SetBool("lux", true);
    MakeScene();
    for (const char* skin : {"day", "night"}) {
        CLuxCollectionObject* item = Make<CLuxCollectionObject>();
        // Built step by step, because the skin has to be set before the node is loaded for the
        // image path to follow it.
        item->SetSkin(skin);
        pugi::xml_document doc;
        doc.load_string("<object type='lux_collection' collection_id='gem'/>");
        item->LoadFromNode(doc.child("object"));
        ASSERT_NE(item->GetImage(), nullptr);
        const std::string path = std::string("images/elements/lux/collection_") + skin + ".png";
        EXPECT_EQ(item->GetImage()->GetTexturePath(), path);
        EXPECT_TRUE(std::filesystem::exists(std::string(MORVANE_GENERATED_DIR) + "/" + path)) << path;
    }
}

TEST_F(ResourceObjects, CollectionClickRecordsAndHides) {
    Config().SetBool("lux", true);
    MakeScene();
    auto* item = Load<CLuxCollectionObject>("type='lux_collection' collection_id='gem'");
    // The collectible is recorded on the click itself, whereas the sticker below is recorded only
    // when its animation reaches the last frame.
    item->OnClick();
    EXPECT_EQ(profile->collection, std::set<std::string>{"gem"});
    EXPECT_FALSE(item->IsCatchTouch());
    EXPECT_NE(item->GetHideQueue(), nullptr);
}

TEST_F(ResourceObjects, StickerRecordsAtItsLastFrameOnceAndHides) {
    Config().SetBool("lux", true);
    MakeScene();
    auto* sticker = Load<CLuxStickerObject>("type='lux_sticker' sticker_id='cat'");
    QVX::stratum::ui::CSpriteAnimationWidget* animation = sticker->GetAnimation();
    ASSERT_NE(animation, nullptr);
    // The animation waits stopped on frame 1 until the click starts it. Frames are numbered from
    // 1, so the nine images are frames 1 to 9.
    EXPECT_TRUE(animation->IsStopped());
    EXPECT_EQ(animation->GetCurrentFrame(), 1);
    EXPECT_EQ(animation->GetFramesCount(), 9);
    EXPECT_EQ(animation->GetImage()->GetTexturePath(), "images/elements/lux/sticker/1.png");
    for (int frame = 1; frame <= 9; ++frame) {
        const std::string path = std::string(MORVANE_GENERATED_DIR) + "/" + animation->GetFramePath(frame);
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
    sticker->OnClick();
    EXPECT_FALSE(sticker->IsCatchTouch());
    // Eight steps of 0.046 s bring frame 9.
    for (int i = 0; i < 7; ++i) Frame(sticker, 0.047f);
    // Seven frames make 0.329 s, which is past seven steps (0.322 s) but short of eight (0.368 s).
    // The animation is therefore on frame 8 and nothing is recorded yet.
    EXPECT_EQ(animation->GetCurrentFrame(), 8);
    EXPECT_EQ(profile->stickerAdds, 0);
    EXPECT_EQ(sticker->GetHideQueue(), nullptr);
    Frame(sticker, 0.047f);
    EXPECT_EQ(animation->GetCurrentFrame(), 9);
    EXPECT_EQ(profile->stickers, std::set<std::string>{"cat"});
    EXPECT_NE(sticker->GetHideQueue(), nullptr);
    // Keeps stepping well past the end, since an object that sits on its last frame could
    // otherwise record the sticker again on each update.
    for (int i = 0; i < 20; ++i) Frame(sticker, 0.047f);
    EXPECT_EQ(profile->stickerAdds, 1);
}

struct SaveCase {
    const char* type;
    const char* attribute;
};

const SaveCase kSaveCases[] = {{"lux_collection", "collection_id"}, {"lux_sticker", "sticker_id"}};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.type; }

class LuxSaved : public ResourceTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(LuxSaved, IdIsItsOwnFieldNeverTheInitScript) {
    const SaveCase& c = GetParam();
    RegisterObjectTypes();
    auto* object = dynamic_cast<CBasePathObject*>(CPathObjectFactory::GetInstance().CreateByName(c.type));
    ASSERT_NE(object, nullptr);
    made.push_back(object);
    pugi::xml_document level;
    pugi::xml_node element = level.append_child("object");
    element.append_attribute("type") = c.type;
    // The id is text that would fail if it were run as Lua, and it differs from the init script,
    // so the two cannot be mistaken for each other after the load.
    element.append_attribute(c.attribute) = "x = nil error(";
    element.append_attribute("init") = "print('init')";
    object->LoadFromNode(element);
    // The loader runs the init script as Lua.
    EXPECT_EQ(object->GetInitScript(), "");
    pugi::xml_document saved;
    pugi::xml_node node = saved.append_child("object");
    object->SaveToNode(node);
    EXPECT_STREQ(node.attribute(c.attribute).value(), "x = nil error(");
    // Presence is checked first because pugixml returns an empty string for the value of a missing
    // attribute as well, and the next line alone could not tell the two apart.
    ASSERT_TRUE(node.attribute("init"));
    EXPECT_STREQ(node.attribute("init").value(), "");
}

INSTANTIATE_TEST_SUITE_P(Lux, LuxSaved, ::testing::ValuesIn(kSaveCases),
                         [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.type); });

// ---- scripted object ----

TEST_F(ResourceObjects, ScriptedObjectBlocksWhileAnObstacleAndNotTaken) {
    MakeScene();
    auto* object = Load<CScriptedObject>("type='resource_scripted' point='1'");
    EXPECT_EQ(object->GetBehaviour(), "scripted");
    EXPECT_TRUE(object->IsObstacle());
    EXPECT_TRUE(object->IsAvailable());
    EXPECT_TRUE(object->GetObjectContainer()->IsCatchTouch());
    // No look of its own in the game.
    EXPECT_TRUE(object->GetObjectContainer()->GetChildren().empty());
    object->SetObstacle(false);
    EXPECT_FALSE(object->IsAvailable());
    // The obstacle flag is put back on so that the taken flag is the only thing left that can make
    // the object unavailable.
    object->SetObstacle(true);
    object->SetTaked(true);
    EXPECT_FALSE(object->IsAvailable());
}

// There is no scene here, so the object gets one image as a marker; in the game its container is
// empty.
TEST_F(ResourceObjects, ScriptedObjectHasAMarkerInTheEditor) {
    auto* object = Load<CScriptedObject>("type='resource_scripted'");
    ASSERT_EQ(object->GetObjectContainer()->GetChildren().size(), 1u);
    EXPECT_NE(dynamic_cast<CImageWidget*>(object->GetObjectContainer()->GetChildren().front()), nullptr);
}

TEST_F(ResourceObjects, ScriptedHitSoundPlaysOnlyWhenKnown) {
    // The loader serves a single sound list from memory and returns an empty file for other paths.
    // The shared pointer travels along with the raw bytes, because they belong to the string and
    // would dangle once this function returns.
    sounds.Init([](const std::string& path) -> QVX::SSoundFile {
        if (path != "list.xml") return {};
        auto text = std::make_shared<std::string>("<sounds><sound name='game_hit_repair' path='hit.ogg'/></sounds>");
        return {reinterpret_cast<const uint8_t*>(text->data()), text->size(), text};
    }, nullptr, QVX::platform::CreateNullAudioDevice());
    sounds.LoadSounds("list.xml");
    MakeScene();
    auto* object = Load<CScriptedObject>("type='resource_scripted'");
    EXPECT_EQ(object->GetHitSound(), "game_hit_repair");
    object->OnHit();
    EXPECT_EQ(sounds.played, std::vector<std::string>{"game_hit_repair"});
    object->SetHitSound("game_hit_unknown");
    object->OnHit();
    // The unknown name must add nothing, so the list still holds just the first hit.
    EXPECT_EQ(sounds.played, std::vector<std::string>{"game_hit_repair"});
}

// ---- sample data ----

TEST(ResourceSampleData, EveryClipPartAndImageIsGenerated) {
    const std::string resources = std::string(MORVANE_SOURCE_DIR) + "/Resources/";
    const std::string generated = std::string(MORVANE_GENERATED_DIR) + "/";
    struct Clips {
        const char* file;
        std::vector<std::string> names;
    };
    // The names have to match the element names under the root of the clip file: five box types,
    // each with an idle and a carry clip, and the three clips of the tree.
    const Clips files[] = {
        {CBoxObject::kClipFile,
         {"Idle_Wood", "Idle_Stone", "Idle_Iron", "Idle_Gold", "Idle_Rope", "Carry_Wood", "Carry_Stone", "Carry_Iron",
          "Carry_Gold", "Carry_Rope"}},
        {CFoodTreeObject::kClipFile, {"Idle", "Carry", "Grow"}},
    };
    for (const Clips& clips : files) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((resources + clips.file).c_str())) << clips.file;
        for (const std::string& name : clips.names) {
            const pugi::xml_node clip = doc.first_child().child(name.c_str());
            ASSERT_TRUE(clip) << clips.file << " " << name;
            EXPECT_GT(clip.attribute("time").as_float(), 0.0f) << name;
            // The query finds elements with a texture attribute at any depth below the clip, so
            // nested parts are checked as well.
            for (const pugi::xpath_node& part : clip.select_nodes(".//*[@texture]")) {
                const std::string path = generated + part.node().attribute("texture").value();
                EXPECT_TRUE(std::filesystem::exists(path)) << name << ": " << path;
            }
        }
    }
    for (const char* image : {CDrugPlantsObject::kBaseImage, CDrugPlantsObject::kFlowersImage})
        EXPECT_TRUE(std::filesystem::exists(generated + image)) << image;
}

}  // namespace
