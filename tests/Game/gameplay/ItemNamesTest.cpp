/*
 * Decides which item names count as known, and checks that the unknown ones in an object's record
 * are reported. The name table feeds the lookup directly, while the report is read back from the
 * captured standard output.
 */
#include <gtest/gtest.h>

#include <string>

#include "gameplay/ItemNames.h"

namespace {

struct NameCase {
    const char* name;
    const char* item;
    bool known;
};

// Names are matched exactly and with their case. The inventory prefix counts only at the start and
// only with something after it.
const NameCase kNameCases[] = {
    {"Food", "food", true},
    {"Gold", "gold", true},
    {"InventoryItem", "inventory:herb", true},
    {"PrefixWithoutAnItem", "inventory:", false},
    {"OtherName", "gems", false},
    {"CaseCounts", "Food", false},
    {"PrefixInside", "my_inventory:herb", false},
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class ItemNameCases : public ::testing::TestWithParam<NameCase> {};

TEST_P(ItemNameCases, BaseResourcesAndInventoryItemsAreKnown) {
    EXPECT_EQ(IsKnownItemName(GetParam().item), GetParam().known);
}

INSTANTIATE_TEST_SUITE_P(Names, ItemNameCases, ::testing::ValuesIn(kNameCases),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.name; });

TEST(ItemNamesTest, EachUnknownNeedAndGiveIsReportedOnce) {
    SObjectConfig record;
    record.needs = {{"food", 1}, {"gems", 2}};
    record.gives = {{"inventory:herb", 1}, {"stones", 3}};
    testing::internal::CaptureStdout();
    ReportUnknownItemNames("resource_odd", record);
    const std::string out = testing::internal::GetCapturedStdout();
    // Counts the places where the text occurs, so a doubled report fails as well as a missing one.
    const auto count = [&](const std::string& text) {
        size_t n = 0;
        for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("need \"gems\""), 1u) << out;
    EXPECT_EQ(count("give \"stones\""), 1u) << out;
    // The record's name appears once for the bad need and once for the bad give.
    EXPECT_EQ(count("resource_odd"), 2u) << out;
    EXPECT_EQ(count("food"), 0u) << out;
    EXPECT_EQ(count("herb"), 0u) << out;
}

}  // namespace
