// A map marker from its layout attributes: level, number, font, scale, stars and layer, and how
// it looks disabled.
#include "frontend/MapMarker.h"

#include <gtest/gtest.h>

#include <ostream>
#include <pugixml.hpp>
#include <string>

#include "FrontEndWindowTestSupport.h"
#include "managers/EngineWidgetTypes.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"

namespace front_end_test {
namespace {

// Feeds layout attributes to a CMapMarker and checks what the marker then reports. Parse wraps the
// attribute text in an object element, makes a new marker and lets it read that element. The
// fixture holds one marker at a time: a second Parse destroys the one before, and TearDown
// destroys the last. The attribute table covers the plain values, while the later tests keep one
// marker and change it further through a second read, a star count or the disabled state.
class MapMarkerTest : public FrontEndWindowTest {
protected:
    void SetUp() override {
        FrontEndWindowTest::SetUp();
        QVX::stratum::managers::RegisterEngineWidgetTypes();
    }
    void TearDown() override {
        // The marker goes before the registry is flushed and the base fixture is taken down, the
        // reverse of the order in SetUp.
        if (marker) marker->Destroy();
        CWidgetRegistry::GetInstance().Flush();
        FrontEndWindowTest::TearDown();
    }
    CMapMarker* Parse(const std::string& attributes) {
        if (marker) marker->Destroy();
        marker = CMapMarker::Create();
        pugi::xml_document doc;
        // The attributes are pasted in unescaped, so they must be well-formed XML attribute text.
        // The document dies when Parse returns; only what the marker took from it remains.
        EXPECT_TRUE(doc.load_string(("<object type=\"map_marker\" " + attributes + "/>").c_str()));
        marker->ParseXMLAttributes(doc.first_child());
        return marker;
    }
    CMapMarker* marker = nullptr;
};

struct SAttributeCase {
    const char* name;
    const char* attributes;
    int level;
    const char16_t* number;
    float scale;
    int layer;
};
// Makes a failing case print its name rather than its raw bytes.
std::ostream& operator<<(std::ostream& out, const SAttributeCase& c) { return out << c.name; }

class MapMarkerAttributeTest : public MapMarkerTest, public ::testing::WithParamInterface<SAttributeCase> {};

TEST_P(MapMarkerAttributeTest, TheAttributesGiveLevelNumberScaleAndLayer) {
    const SAttributeCase& c = GetParam();
    Parse(c.attributes);
    EXPECT_EQ(marker->GetLevel(), c.level);
    EXPECT_EQ(marker->GetNumberText()->GetText(), c.number);
    EXPECT_EQ(marker->GetNumberText()->GetScale(), Vector(c.scale, c.scale, c.scale));
    EXPECT_EQ(marker->GetMarkerLayer(), c.layer);
}

// The text gives both the level and the shown number, but only the level is converted: "0x0F"
// counts as 15 and still shows as "0x0F", and "abc" counts as 0 and still shows. A font scale that
// is absent or unreadable gives 0, not 1.
INSTANTIATE_TEST_SUITE_P(
    Layouts, MapMarkerAttributeTest,
    ::testing::Values(SAttributeCase {"decimal", R"(text="7" font_scale="1.5" _layer="4")", 7, u"7", 1.5f, 4},
                      SAttributeCase {"hexadecimal", R"(text="0x0F" font_scale="1")", 15, u"0x0F", 1.0f, 0},
                      SAttributeCase {"no_font_scale_is_scale_0", R"(text="3")", 3, u"3", 0.0f, 0},
                      SAttributeCase {"nothing", "", 0, u"", 0.0f, 0},
                      SAttributeCase {"not_a_number", R"(text="abc" font_scale="x" _layer="y")", 0, u"abc", 0.0f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapMarkerTest, AFontNotInTheTableIsReportedAndTheNumberKeepsItsFont) {
    Parse(R"(text="2" font="dejavu_sans_20")");
    const QVX::CFont* font = marker->GetNumberText()->GetFont();
    ASSERT_NE(font, nullptr);
    const size_t fontsBefore = fonts.GetFonts().size();

    testing::internal::CaptureStdout();
    pugi::xml_document doc;
    doc.load_string(R"(<object text="3" font="no_such_font"/>)");
    // Read into the same marker rather than through Parse, which would destroy it along with the
    // number whose font is compared.
    marker->ParseXMLAttributes(doc.first_child());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("no_such_font"), std::string::npos) << out;
    EXPECT_EQ(marker->GetNumberText()->GetFont(), font);
    EXPECT_EQ(marker->GetNumberText()->GetText(), u"3");
    EXPECT_EQ(fonts.GetFonts().size(), fontsBefore) << "a lookup adds nothing to the table";
    EXPECT_EQ(fonts.GetFont("no_such_font"), nullptr);
}

TEST_F(MapMarkerTest, StarsShowBelowTheCountAndADisabledMarkerHidesNumberAndStars) {
    Parse(R"(text="1" texture="images/map/marker/" stars_xml="xml/screens/map/stars.xml")");
    // The count is held to the three stars of the layout: -1 shows 0 and 7 shows 3.
    for (auto [count, shown] : {std::pair {-1, 0}, std::pair {0, 0}, std::pair {2, 2}, std::pair {3, 3}, std::pair {7, 3}}) {
        marker->SetStars(count);
        EXPECT_EQ(marker->GetShownStars(), shown) << count;
    }
    // The loop ended with all three stars shown, so this also proves that lowering the count hides
    // stars again. Tags count from 0: with a count of 1, tag 0 shows and tag 1 does not.
    marker->SetStars(1);
    EXPECT_TRUE(marker->GetStarsHolder()->GetChildByTag(0, false)->IsVisible());
    EXPECT_FALSE(marker->GetStarsHolder()->GetChildByTag(1, false)->IsVisible());

    marker->SetDisabled(true);
    EXPECT_EQ(marker->GetButton()->GetCurrentImage(), marker->GetButton()->GetDisabledImage());
    EXPECT_FALSE(marker->GetNumberText()->IsVisible());
    EXPECT_FALSE(marker->GetStarsHolder()->IsVisible());
    marker->SetDisabled(false);
    EXPECT_EQ(marker->GetButton()->GetCurrentImage(), marker->GetButton()->GetNormalImage());
    EXPECT_TRUE(marker->GetNumberText()->IsVisible());
    EXPECT_TRUE(marker->GetStarsHolder()->IsVisible());
}

}  // namespace
}  // namespace front_end_test
