// The desktop wallpaper through gsettings: the call it makes, and false whenever it cannot be done.
#include "platform/Wallpaper.h"

#include <gtest/gtest.h>

#include "FakeGsettings.h"

namespace {

using QVX::platform::FileUri;
using QVX::platform::SetDesktopWallpaper;

// A path's spaces and # have to be escaped, since a raw # would start a URI fragment, while its
// slashes stay: wall#1.png in My Pictures ends as My%20Pictures/wall%231.png.
TEST(WallpaperTest, SetsBothPicturesOfTheBackgroundSchemaWithAFileUri) {
    FakeGsettings gsettings;
    ASSERT_TRUE(SetDesktopWallpaper("/home/me/My Pictures/wall#1.png"));
    const std::string uri = "file:///home/me/My%20Pictures/wall%231.png";
    // The fake's record has one argument to a line, so this is two calls of four lines,
    // picture-uri first, both with the same URI.
    EXPECT_EQ(gsettings.Calls(), "set\norg.gnome.desktop.background\npicture-uri\n" + uri +
                                     "\nset\norg.gnome.desktop.background\npicture-uri-dark\n" + uri + "\n");
}

TEST(WallpaperTest, ShellCharactersInThePathReachGsettingsEncodedAndNeverRun) {
    FakeGsettings gsettings;
    ASSERT_TRUE(SetDesktopWallpaper("/tmp/a'b;$(touch x)`y`.png"));
    EXPECT_EQ(FileUri("/tmp/a'b;$(touch x)`y`.png"), "file:///tmp/a%27b%3B%24%28touch%20x%29%60y%60.png");
    EXPECT_NE(gsettings.Calls().find("file:///tmp/a%27b%3B%24%28touch%20x%29%60y%60.png\n"), std::string::npos);
    // A shell expanding $(touch x) would create a file named x.
    EXPECT_FALSE(std::filesystem::exists(gsettings.Folder() / "x"));
}

TEST(WallpaperTest, FalseWhenGsettingsFailsIsMissingOrThePathIsRelative) {
    {
        FakeGsettings gsettings;
        gsettings.SetExitCode(1);
        EXPECT_FALSE(SetDesktopWallpaper("/tmp/wall.png"));
        // A refused first key is not followed by the second.
        EXPECT_EQ(gsettings.Calls(), "set\norg.gnome.desktop.background\npicture-uri\nfile:///tmp/wall.png\n");
    }
    {
        NoGsettings none;
        EXPECT_FALSE(SetDesktopWallpaper("/tmp/wall.png"));
    }
    // The earlier cases sit in blocks, so their fakes are destroyed before this one is made. Its
    // empty record shows that a relative path is refused without starting gsettings.
    FakeGsettings gsettings;
    EXPECT_FALSE(SetDesktopWallpaper("wall.png"));
    EXPECT_EQ(gsettings.Calls(), "");
}

}  // namespace
