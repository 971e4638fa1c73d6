/*
 * Loads plain resource piles through the object factory and checks the image they show, when they
 * are available and how they fade once taken. The kPiles table feeds both parameterized tests, so
 * a new row there runs through the two of them. MakePile builds a pile and puts it in the
 * fixture's made list, and the tests then drive it through clicks, Take and frames stepped by
 * hand. A separate test checks on disk that the selector images and the images named by the
 * progress bar layout exist.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <pugixml.hpp>

#include "ObjectTestSupport.h"
#include "gameplay/PathObjectFactory.h"
#include "objects/ObjectTypes.h"
#include "objects/PlainResourceObject.h"
#include "ui/ImageWidget.h"

using namespace object_test;

namespace {

struct PileCase {
    const char* type;
    const char* file;
    // True where one image serves both skins: lightning with the night skin is still expected at
    // images/elements/day/resources/lightning.png.
    bool dayOnly;
};

const PileCase kPiles[] = {
    {"resource_berry", "berry.png", false},       {"resource_feather", "feather.png", false},
    {"resource_food", "food.png", false},         {"resource_gold", "gold.png", false},
    {"resource_iron", "iron.png", false},         {"resource_lightning", "lightning.png", true},
    {"resource_mushroom", "mushroom.png", false}, {"resource_sand", "sand.png", true},
    {"resource_scarecrow_suit", "scarecrow_suit.png", false}, {"resource_spring", "spring.png", false},
    {"resource_stone", "stone.png", false},       {"resource_wood", "wood.png", false},
};

// GoogleTest finds this by argument-dependent lookup and prints the type name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const PileCase& c, std::ostream* os) { *os << c.type; }

class PileCases : public ObjectTest, public ::testing::WithParamInterface<PileCase> {
protected:
    CPlainResourceObject* MakePile(const std::string& skin) {
        RegisterObjectTypes();
        auto* pile = dynamic_cast<CPlainResourceObject*>(CPathObjectFactory::GetInstance().CreateByName(GetParam().type));
        if (!pile) return nullptr;
        made.push_back(pile);
        // The skin goes in before LoadFromNode, because the image path checked after the load
        // depends on it.
        pile->SetSkin(skin);
        pugi::xml_document doc;
        pugi::xml_node node = doc.append_child("object");
        node.append_attribute("type") = GetParam().type;
        pile->LoadFromNode(node);
        return pile;
    }
};

TEST_P(PileCases, ShowsTheSkinsImageInItsContainer) {
    const PileCase& c = GetParam();
    for (const char* skin : {"night", "day"}) {
        CPlainResourceObject* pile = MakePile(skin);
        ASSERT_NE(pile, nullptr);
        const std::string expected =
            std::string("images/elements/") + (c.dayOnly ? "day" : skin) + "/resources/" + c.file;
        ASSERT_NE(pile->GetImage(), nullptr);
        EXPECT_EQ(pile->GetImage()->GetTexturePath(), expected);
        EXPECT_EQ(pile->GetImage()->GetParent(), pile->GetObjectContainer());
        // The sample game has every image a pile names.
        EXPECT_TRUE(std::filesystem::exists(std::string(MORVANE_GENERATED_DIR) + "/" + expected)) << expected;
    }
}

TEST_P(PileCases, BlocksUntilTakenThenFadesAway) {
    MakeScene();
    CPlainResourceObject* pile = MakePile("night");
    ASSERT_NE(pile, nullptr);
    EXPECT_TRUE(pile->IsAvailable());
    pile->OnClick();
    // A click alone must not free the way; it is Take that changes the state.
    EXPECT_TRUE(pile->IsAvailable());
    pile->Take();
    EXPECT_TRUE(pile->IsTaked());
    EXPECT_FALSE(pile->IsAvailable());
    ASSERT_NE(pile->GetHideQueue(), nullptr);
    // Twelve frames of 0.1 s give the fade 1.2 s to end, after which the queue is gone and the
    // alpha is 0.
    for (int i = 0; i < 12; ++i) Frame(pile, 0.1f);
    EXPECT_EQ(pile->GetHideQueue(), nullptr);
    EXPECT_EQ(pile->GetColor().GetA(), 0);
}

INSTANTIATE_TEST_SUITE_P(Piles, PileCases, ::testing::ValuesIn(kPiles),
                         [](const ::testing::TestParamInfo<PileCase>& info) { return std::string(info.param.type); });

TEST(FieldSampleData, SelectorsAndTheProgressBarLayoutHaveTheirImages) {
    const std::string generated = std::string(MORVANE_GENERATED_DIR) + "/";
    // Two sizes by three colours make six paths, such as images/hud/selector_small_red.png.
    for (const char* colour : {"red", "orange", "green"})
        for (const char* size : {"", "small_"}) {
            const std::string path = generated + "images/hud/selector_" + size + colour + ".png";
            EXPECT_TRUE(std::filesystem::exists(path)) << path;
        }
    pugi::xml_document layout;
    const std::string file = std::string(MORVANE_SOURCE_DIR) + "/Resources/" + CBasePathObject::kProgressBarLayout;
    ASSERT_TRUE(layout.load_file(file.c_str())) << file;
    const pugi::xml_node slider = layout.first_child();
    for (const char* image : {"base", "fill"}) {
        const std::string path = generated + slider.attribute(image).value();
        EXPECT_TRUE(std::filesystem::exists(path)) << image << ": " << path;
    }
    EXPECT_FALSE(slider.attribute("button"));
}

}  // namespace
