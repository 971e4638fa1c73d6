/*
 * Checks the string helpers on literal inputs, including empty text, names without a dot and
 * malformed UTF-8 or UTF-16. The tests share no state, so their order does not matter.
 */
#include "core/StringUtils.h"

#include <gtest/gtest.h>

using namespace QVX;

TEST(StringUtils, SplitDropsEmptyPieces) {
    // Leading, doubled and trailing separators add nothing, so empty input gives an empty vector,
    // not one empty string.
    EXPECT_EQ(Split(",a,,b,", ','), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Split("", ','), std::vector<std::string>{});
    EXPECT_EQ(Split("abc", ','), std::vector<std::string>{"abc"});
}

TEST(StringUtils, Extensions) {
    EXPECT_EQ(RemoveExtension("images/a.b.png"), "images/a.b");
    EXPECT_EQ(GetExtension("images/a.b.png"), "png");
    // Without a dot the whole name comes back, not an empty string.
    EXPECT_EQ(GetExtension("noext"), "noext");
    EXPECT_EQ(RemoveExtension("noext"), "noext");
}

TEST(StringUtils, ReplaceFirstOrEveryOccurrence) {
    struct Case { const char* text; const char* find; const char* repl; bool all; const char* expected; };
    for (const Case& c : {Case{"a-b-c", "-", "+", true, "a+b+c"}, Case{"a-b-c", "-", "+", false, "a+b-c"},
                          // The search goes on after the inserted text: no endless growth.
                          Case{"aa", "a", "aa", true, "aaaa"}, Case{"%LOCALE%/x", "%LOCALE%", "en", false, "en/x"},
                          Case{"abc", "", "x", true, "abc"}}) {
        EXPECT_EQ(ReplaceAll(std::string(c.text), c.find, c.repl, c.all), c.expected);
        // The same row must hold for UTF-16 strings.
        EXPECT_EQ(ReplaceAll(Utf8ToUtf16(c.text), Utf8ToUtf16(c.find), Utf8ToUtf16(c.repl), c.all),
                  Utf8ToUtf16(c.expected));
    }
}

TEST(StringUtils, IntTexts) {
    EXPECT_EQ(IntToString(-42), "-42");
    EXPECT_EQ(IntToWString(1234567), u"1234567");
}

TEST(StringUtils, Utf8Utf16RoundTripAndMalformedInput) {
    const std::string text = "a\xC3\xA9\xD0\x96\xE4\xB8\xAD\xF0\x9F\x98\x80";  // a é Ж 中 😀
    const std::u16string wide = u"a\u00e9\u0416\u4e2d\U0001F600";
    EXPECT_EQ(Utf8ToUtf16(text), wide);
    EXPECT_EQ(Utf16ToUtf8(wide), text);
    // The literal is split because \xFF would otherwise take the a as another hex digit.
    EXPECT_EQ(Utf8ToUtf16("\xFF" "a"), u"\uFFFD" u"a");
    // Two bytes of a three-byte sequence give one replacement character, not two.
    EXPECT_EQ(Utf8ToUtf16("\xE4\xB8"), u"\uFFFD");
    EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD");  // overlong form of '/'
    // A lone high surrogate becomes U+FFFD, encoded as EF BF BD.
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}
