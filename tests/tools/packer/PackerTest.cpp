/*
 * Runs the packer tool as a separate process on folders made for the test, then opens the pack
 * with CResourcePack to see what went in. One test covers merging two folders and skipping a file,
 * the other a folder that does not exist. Both skip themselves when the tool is not beside the
 * tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TempDir.h"
#include "core/ResourcePack.h"

namespace {

// The tests run from the build folder, where the tool sits in bin/.
const char* kTool = "bin/packer";

// The marker keeps a missing path apart from an empty file and makes a failed comparison readable.
// The text is built with its size, so it may contain zero bytes.
std::string Text(const QVX::CResourcePack& pack, const std::string& path) {
    const QVX::SFileData d = pack.Read(path);
    return d.notFound ? std::string("<missing>") : std::string(reinterpret_cast<const char*>(d.bytes.get()), d.size);
}

// The build packs the committed folder and the generated one together; the first folder named
// holds a path found in both, as the game's loose lookup does.
TEST(Packer, SeveralFoldersInOnePackTheFirstHoldingAPathInBoth) {
    if (!std::filesystem::exists(kTool)) GTEST_SKIP() << "packer not built beside the tests";
    TempDir dir;
    // Each file's content names its folder, so the text read back for fonts/both.xml tells which
    // folder won.
    dir.Write("committed/xml/config.xml", "committed");
    dir.Write("committed/fonts/both.xml", "committed");
    dir.Write("committed/log.txt", "a run's log");
    dir.Write("generated/fonts/both.xml", "generated");
    dir.Write("generated/fonts/made.png", "generated");
    const auto pack = dir.Path() / "game.pack";
    const std::string cmd = std::string(kTool) + " pack " + (dir.Path() / "committed").string() + " " +
                            (dir.Path() / "generated").string() + " " + pack.string() +
                            " --skip log.txt > /dev/null 2>&1";
    // Stops here on failure, as there would be no pack worth opening.
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    QVX::CResourcePack reader;
    ASSERT_EQ(reader.Open(pack.string()), QVX::CResourcePack::EOpenResult::Opened);
    // Five files were written: the shared path counts once and log.txt is skipped, which leaves
    // three.
    EXPECT_EQ(reader.Index().size(), 3u);
    EXPECT_EQ(Text(reader, "xml/config.xml"), "committed");
    EXPECT_EQ(Text(reader, "fonts/both.xml"), "committed");
    EXPECT_EQ(Text(reader, "fonts/made.png"), "generated");
    EXPECT_FALSE(reader.Contains("log.txt"));
}

// The first folder is valid, so the run has to fail because of the second one and not quietly pack
// what it found.
TEST(Packer, MissingFolderFails) {
    if (!std::filesystem::exists(kTool)) GTEST_SKIP() << "packer not built beside the tests";
    TempDir dir;
    dir.Write("committed/a.xml", "a");
    const std::string cmd = std::string(kTool) + " pack " + (dir.Path() / "committed").string() + " " +
                            (dir.Path() / "none").string() + " " + (dir.Path() / "game.pack").string() +
                            " > /dev/null 2>&1";
    EXPECT_NE(std::system(cmd.c_str()), 0);
}

}  // namespace
