/*
 * Checks how a resource path is folded to the one form used as its name, and which paths are
 * refused. NormalizeResourcePath returns whether the path is allowed and writes the result through
 * its second argument.
 */
#include "core/ResourcePath.h"

#include <gtest/gtest.h>

using namespace QVX;

// Separators and dot segments are folded but letter case is kept. In "xml/../../link.xml" the
// first ".." cancels "xml" and the second steps outside, leaving "../link.xml".
TEST(ResourcePath, EverySpellingHasOneNormalForm) {
    struct Case {
        const char* spelling;
        const char* normal;
    };
    const Case cases[] = {
        {"xml/screens/x.xml", "xml/screens/x.xml"},
        {"xml/screens/./x.xml", "xml/screens/x.xml"},
        {"xml//screens/x.xml", "xml/screens/x.xml"},
        {"xml\\screens\\x.xml", "xml/screens/x.xml"},
        {"./xml/screens/x.xml", "xml/screens/x.xml"},
        {"/xml/screens/x.xml", "xml/screens/x.xml"},
        {"xml/screens/x.xml/", "xml/screens/x.xml"},
        {"xml/a/b/../../screens/x.xml", "xml/screens/x.xml"},
        {"xml\\.\\a\\..//screens\\x.xml", "xml/screens/x.xml"},
        {"XML/Screens/X.xml", "XML/Screens/X.xml"},
        {"xml/.../x..xml", "xml/.../x..xml"},
        {"", ""},
        {".", ""},
        {"atlases/", "atlases"},
        {"xml/..", ""},
        // The survey link lies beside the resource folder, as the pack does.
        {"../link.xml", "../link.xml"},
        {"..\\link.xml", "../link.xml"},
        {"xml/../../link.xml", "../link.xml"},
        {"../a/../link.xml", "../link.xml"},
    };
    for (const Case& c : cases) {
        // The old text must be replaced even when the result is empty.
        std::string normal = "stale";
        EXPECT_TRUE(NormalizeResourcePath(c.spelling, normal)) << c.spelling;
        EXPECT_EQ(normal, c.normal) << c.spelling;
    }
}

// One step up is allowed only when a single name follows: "../link.xml" passes, "../xml/x.xml"
// does not. A refusal clears the output.
TEST(ResourcePath, PathsLeavingTheResourceFolderAreRefused) {
    for (const char* spelling : {"..", "../", "../../etc/passwd", "..\\..\\x.xml", "xml/../../../x.xml",
                                 "../xml/x.xml", "../a/../..", "xml/screens/../../../../x"}) {
        std::string normal = "stale";
        EXPECT_FALSE(NormalizeResourcePath(spelling, normal)) << spelling;
        EXPECT_EQ(normal, "") << spelling;
    }
}
