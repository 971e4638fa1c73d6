#include <gtest/gtest.h>

#include "platform/KeyTable.h"

namespace {

// SDL keycodes: printable keys are their ASCII value, the others a scancode with bit 30 set.
constexpr int32_t Special(int scancode) { return scancode | (1 << 30); }

struct KeyCase {
    int32_t keycode;
    int32_t scancode;
    int virtualKey;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << "keycode " << c.keycode << " scancode " << c.scancode << " -> " << c.virtualKey;
}

class KeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, GivesTheWindowsNumber) {
    EXPECT_EQ(QVX::platform::VirtualKeyFromSdl(GetParam().keycode, GetParam().scancode), GetParam().virtualKey);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTable, ::testing::Values(
    KeyCase {'r', 21, 82}, KeyCase {'a', 4, 65}, KeyCase {'z', 29, 90}, KeyCase {'0', 39, 48},
    KeyCase {'9', 38, 57}, KeyCase {Special(58), 58, 112} /* F1 */, KeyCase {Special(60), 60, 114} /* F3 */,
    KeyCase {Special(69), 69, 123} /* F12 */, KeyCase {27, 41, 27}, KeyCase {Special(225), 225, 16} /* LShift */,
    KeyCase {Special(229), 229, 16} /* RShift */, KeyCase {Special(224), 224, 17} /* LCtrl */,
    KeyCase {Special(80), 80, 37}, KeyCase {Special(82), 82, 38}, KeyCase {Special(79), 79, 39},
    KeyCase {Special(81), 81, 40}, KeyCase {Special(75), 75, 33}, KeyCase {Special(78), 78, 34},
    KeyCase {Special(73), 73, 45}, KeyCase {127, 76, 46} /* Delete */, KeyCase {8, 42, 8}, KeyCase {13, 40, 13},
    KeyCase {' ', 44, 32}, KeyCase {'=', 46, 187}, KeyCase {'`', 53, 192},
    // A non-Latin layout: the keycode is no letter, the physical key still is.
    KeyCase {0x0444, 4, 65}, KeyCase {'&', 30, 49},
    KeyCase {Special(104), 104, 0} /* F13: unknown */));

TEST(KeyTable, ControlCharactersOfKeysWithoutText) {
    EXPECT_EQ(QVX::platform::ControlCharacterOfKey(8), u'\b');
    EXPECT_EQ(QVX::platform::ControlCharacterOfKey(13), u'\r');
    EXPECT_EQ(QVX::platform::ControlCharacterOfKey(27), u'\x1b');
    EXPECT_EQ(QVX::platform::ControlCharacterOfKey(37), 0);
}

}  // namespace
