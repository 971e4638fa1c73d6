/*
 * Checks how game files are found across the pack, the edition's remap table, the loose resource
 * folder and an optional generated folder. A test lays out files in a temporary folder, writes a
 * pack beside the resources if it needs one, and then opens a file system over them, because the
 * pack is opened at that point. Reads are compared as text, with a marker for a missing file.
 * Other tests damage the pack on purpose, try paths that leave the resource folder, and cover
 * copying, writing, listing and the log file.
 */
#include "core/FileSystem.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "TempDir.h"
#include "core/EditionMap.h"
#include "core/Logger.h"
#include "core/PackWriter.h"
#include "core/ResourceManager.h"
#include "core/ResourcePack.h"
#include "core/StringUtils.h"
#include "core/ValuesStore.h"

using namespace QVX;

namespace {

// Turns a missing file into a marker text, so that a comparison can tell it from a file that
// exists but is empty, which gives an empty string.
std::string AsText(const SFileData& d) {
    return d.notFound ? std::string("<missing>") : std::string(reinterpret_cast<const char*>(d.bytes.get()), d.size);
}

// A resource folder "Resources/" with the pack, when written, beside it as "game.pack".
// The test runs inside its folder, so the pack fallback in the current folder sees no other pack.
class FileSystemTest : public ::testing::Test {
protected:
    // The member order matters: dir is built first, then startFolder records the old current
    // folder, and only then does the body move into the temporary one.
    FileSystemTest() : startFolder(std::filesystem::current_path()) { std::filesystem::current_path(dir.Path()); }
    // The destructor body runs before the members are destroyed, so the process has left the
    // temporary folder by the time dir goes away.
    ~FileSystemTest() override { std::filesystem::current_path(startFolder); }

    std::string Folder() const { return (dir.Path() / "Resources").string() + "/"; }
    void Loose(const std::string& path, const std::string& content) { dir.Write("Resources/" + path, content); }
    void WritePack(const CPackWriter& writer) {
        std::string error;
        ASSERT_TRUE(writer.WriteTo((dir.Path() / "game.pack").string(), error)) << error;
    }
    // Takes raw bytes instead of a writer, so a test can store a pack that the writer itself would
    // not produce.
    void WritePackBytes(const std::vector<uint8_t>& bytes) {
        dir.Write("game.pack", std::string(bytes.begin(), bytes.end()));
    }
    void Generated(const std::string& path, const std::string& content) { dir.Write("data/" + path, content); }
    // Write the pack before calling this, since Init opens it; a pack that is replaced later needs
    // a new file system. The resource folder is created first because a test that uses only a pack
    // would otherwise have none. An empty generatedFolder means that there is no generated root.
    std::unique_ptr<CFileSystem> Open(const std::string& generatedFolder = {}) {
        std::filesystem::create_directories(dir.Path() / "Resources");
        auto fs = std::make_unique<CFileSystem>(&editions, Folder(), generatedFolder);
        fs->Init();
        return fs;
    }

    TempDir dir;
    std::filesystem::path startFolder;
    CEditionMap editions;
};

TEST_F(FileSystemTest, PackEntriesWinOverLooseFilesAndLaterEntriesWin) {
    CPackWriter w;
    // Both spellings reduce to one entry name, so the second content replaces the first, and a
    // read with either kind of slash gives "second".
    w.AddFile("images\\ui\\a.png", "first");
    w.AddFile("images/ui/a.png", "second");
    w.AddFile("xml/both.xml", "packed");
    w.AddFile("xml/empty.xml", "");
    WritePack(w);
    Loose("xml/both.xml", "loose");
    Loose("xml/loose_only.xml", "on disk");
    auto fs = Open();

    ASSERT_TRUE(fs->GetPack().IsOpen());
    EXPECT_EQ(AsText(fs->ReadFile("images/ui/a.png")), "second");
    EXPECT_EQ(AsText(fs->ReadFile("images\\ui\\a.png")), "second");
    EXPECT_EQ(AsText(fs->ReadFile("xml/both.xml")), "packed");
    EXPECT_EQ(AsText(fs->ReadFile("xml/loose_only.xml")), "on disk");
    EXPECT_TRUE(fs->ReadFile("xml/nothing.xml").notFound);
    EXPECT_TRUE(fs->ReadFile("IMAGES/ui/a.png").notFound) << "lookups are case-sensitive";

    // An empty packed file must count as found: size 0 alone does not mean missing, so callers
    // have to look at notFound.
    SFileData empty = fs->ReadFile("xml/empty.xml");
    EXPECT_FALSE(empty.notFound);
    EXPECT_EQ(empty.size, 0);
    EXPECT_TRUE(fs->FileExists("images/ui/a.png"));
}

TEST_F(FileSystemTest, EmptyLooseFileIsFoundAndFoldersAreNotFiles) {
    // The loose counterpart of the packed case: a file of zero bytes is found, while a folder of a
    // valid name is refused as a file and answers only to DirectoryExists.
    Loose("xml/empty.xml", "");
    Loose("xml/sub/x.xml", "x");
    auto fs = Open();
    SFileData empty = fs->ReadFile("xml/empty.xml");
    EXPECT_FALSE(empty.notFound);
    EXPECT_EQ(empty.size, 0);
    EXPECT_TRUE(fs->FileExists("xml/empty.xml"));
    EXPECT_FALSE(fs->FileExists("xml/sub"));
    EXPECT_TRUE(fs->ReadFile("xml/sub").notFound);
    EXPECT_TRUE(fs->DirectoryExists("xml/sub"));
    EXPECT_FALSE(fs->DirectoryExists("xml/empty.xml"));
}

TEST_F(FileSystemTest, RemapIsFollowedFromPackAndFromDisk) {
    Loose("edition.xml", R"(<elements><element id="edition" type="string" value="test_ed"/></elements>)");
    // The two entries for c.xml differ only in their slash, so they share one key and the later
    // one wins. disk_c.xml does not exist, so a read that kept the earlier entry would fail
    // instead of passing by chance.
    Loose("xml/editions/test_ed/resources_map.xml", R"(<resources>
        <resource path="xml/a.xml" real_path="xml/packed_a.xml"/>
        <resource path="xml\c.xml" real_path="xml/disk_c.xml"/>
        <resource path="xml/c.xml" real_path="xml/disk_c2.xml"/>
      </resources>)");
    Loose("xml/disk_c2.xml", "c from disk");
    // A decoy under the requested name: the remap is applied before the search, so this file must
    // lose to the packed file that the entry points to.
    Loose("xml/a.xml", "not this one");
    CPackWriter w;
    w.AddFile("xml/packed_a.xml", "a from pack");
    WritePack(w);

    std::filesystem::create_directories(dir.Path() / "Resources");
    CFileSystem fs(&editions, Folder());
    CResourceManager cache(fs);
    // The edition's files are read through the same file system that will later use the table.
    // This happens before Init, so reading loose files has to work before the pack is opened.
    editions.Init(cache, "edition.xml", "xml/editions");
    fs.Init();

    EXPECT_EQ(editions.GetEditionName(), "test_ed");
    EXPECT_EQ(AsText(fs.ReadFile("xml/a.xml")), "a from pack");
    EXPECT_EQ(AsText(fs.ReadFile("xml/c.xml")), "c from disk") << "a later entry replaces the earlier one";
    EXPECT_TRUE(fs.FileExists("xml/c.xml"));
    // A path without an entry comes back unchanged, so callers can pass any path through the
    // table.
    EXPECT_EQ(editions.GetRealPath("xml/unlisted.xml"), "xml/unlisted.xml");
}

TEST_F(FileSystemTest, EverySpellingFindsThePackEntryTheRemapAndTheLooseFile) {
    Loose("edition.xml", R"(<elements><element id="edition" type="string" value="test_ed"/></elements>)");
    Loose("xml/editions/test_ed/resources_map.xml", R"(<resources>
        <resource path="xml/./mapped.xml" real_path="xml//real.xml"/>
      </resources>)");
    Loose("xml/real.xml", "real");
    Loose("xml/loose.xml", "loose");
    CPackWriter w;
    // The odd "./" is stored on purpose: names in the pack, keys and targets in the remap table
    // and requested paths must all be reduced to the same form, or one of them would miss the
    // others.
    w.AddFile("xml/./packed.xml", "packed");
    WritePack(w);
    std::filesystem::create_directories(dir.Path() / "Resources");
    CFileSystem fs(&editions, Folder());
    CResourceManager cache(fs);
    editions.Init(cache, "edition.xml", "xml/editions");
    fs.Init();

    // No xml/sub folder exists, so "xml/sub/../loose.xml" can only be found if the path is
    // shortened as text before the disk is asked. The leading slash in "/xml/./" counts from the
    // resource folder, not from the root of the disk.
    for (const char* prefix : {"xml/", "xml//", "./xml/", "xml\\", "xml/sub/../", "/xml/./"}) {
        SCOPED_TRACE(prefix);
        const std::string p = prefix;
        EXPECT_EQ(AsText(fs.ReadFile(p + "packed.xml")), "packed");
        EXPECT_EQ(AsText(fs.ReadFile(p + "mapped.xml")), "real");
        EXPECT_EQ(AsText(fs.ReadFile(p + "loose.xml")), "loose");
        EXPECT_TRUE(fs.FileExists(p + "packed.xml"));
    }
    EXPECT_TRUE(fs.ReadFile("XML/loose.xml").notFound) << "lookups stay case-sensitive";
}

TEST_F(FileSystemTest, PathsLeavingTheResourceFolderAreRefusedWithAMessage) {
    // These files really exist, so a "not found" below comes from the refusal and not from an
    // absent file. Creating them also creates the outside folder, so the write into it could
    // otherwise succeed.
    dir.Write("outside/secret.txt", "secret");
    dir.Write("outside/inner/x.txt", "x");
    dir.Write("link.xml", "<link/>");
    auto fs = Open();
    testing::internal::CaptureStdout();
    const SFileData secret = fs->ReadFile("../outside/secret.txt");
    // One step down and two up ends outside the folder, so looking only at the start of the path
    // would not be enough; the whole path has to be followed.
    const bool exists = fs->FileExists("xml/../../outside/secret.txt");
    const bool folder = fs->DirectoryExists("../outside/inner");
    // Neither write returns a result here, so the checks look at the disk for the files and at the
    // output for the refusal.
    const std::string bytes = "x";
    fs->WriteResourceFile("../outside/written.txt", reinterpret_cast<const uint8_t*>(bytes.data()), 1);
    fs->WriteResourceFile("../written.txt", reinterpret_cast<const uint8_t*>(bytes.data()), 1);
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_TRUE(secret.notFound);
    EXPECT_FALSE(exists);
    EXPECT_FALSE(folder);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "outside/written.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "written.txt"));
    EXPECT_NE(out.find("Resource path leaves the resource folder, refused - ../outside/secret.txt"),
              std::string::npos) << out;
    EXPECT_NE(out.find("refused - xml/../../outside/secret.txt"), std::string::npos) << out;
    EXPECT_NE(out.find("refused - ../outside/inner"), std::string::npos) << out;
    EXPECT_NE(out.find("refused - ../written.txt"), std::string::npos) << out;
    // The survey link beside the resource folder is still read.
    EXPECT_EQ(AsText(fs->ReadFile("../link.xml")), "<link/>");
}

TEST_F(FileSystemTest, MissingEditionFileGivesTheDefaultEdition) {
    auto fs = Open();
    CResourceManager cache(*fs);
    testing::internal::CaptureStdout();
    // Neither edition.xml nor a map exists here. The name falls back to the default, the map of
    // that edition is then looked for, and its absence is reported but leaves an empty table
    // instead of stopping the start.
    editions.Init(cache, "edition.xml", "xml/editions");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(editions.GetEditionName(), "desktop_paid");
    EXPECT_TRUE(editions.GetRemapTable().empty());
    EXPECT_NE(out.find("No such file - xml/editions/desktop_paid/resources_map.xml"), std::string::npos);
}

TEST_F(FileSystemTest, SampleDataRemapsTheEditionInfo) {
    // The folder is passed without a closing slash, unlike Folder(), so both forms must work. Init
    // is not called, and the sample's loose files are read without it.
    CFileSystem fs(&editions, std::string(MORVANE_SOURCE_DIR) + "/Resources");
    CResourceManager cache(fs);
    editions.Init(cache, "edition.xml", "xml/editions");
    CValuesStore info;
    info.LoadFromFile("xml/edition_info.xml", cache);
    std::string title;
    info.GetString("edition_title", title);
    EXPECT_FALSE(title.empty());
    EXPECT_TRUE(fs.FileExists("xml/edition_info.xml"));
}

// The build packs the sample game into game.pack in the build folder, where the tests run.
TEST_F(FileSystemTest, ConfigurationReadsFromTheBuiltSamplePack) {
    // startFolder is used because the fixture has already moved the current folder to the
    // temporary one. A build without the pack skips the test instead of failing it.
    const auto built = startFolder / "game.pack";
    if (!std::filesystem::is_regular_file(built)) GTEST_SKIP() << "sample pack not built";
    // Copied to the place beside the resource folder before Open, which is when the pack is looked
    // for. No loose config.xml is written, so the text compared below must come from the pack.
    std::filesystem::copy_file(built, dir.Path() / "game.pack");
    auto fs = Open();
    ASSERT_TRUE(fs->GetPack().IsOpen());
    EXPECT_EQ(AsText(fs->ReadFile("xml/config.xml")),
              ReadWholeFile(std::string(MORVANE_SOURCE_DIR) + "/Resources/xml/config.xml"));
    EXPECT_FALSE(fs->FileExists("CMakeLists.txt"));
    CResourceManager cache(*fs);
    CValuesStore config;
    config.LoadFromFile("xml/config.xml", cache);
    EXPECT_TRUE(config.HasBool("use_log"));
}

TEST_F(FileSystemTest, ListingsComeFromThePackElseFromDiskSorted) {
    CPackWriter w;
    w.AddFile("atlases/b.xml", "b");
    w.AddFile("atlases/a.xml", "a");
    w.AddFile("atlases/sub/c.xml", "c");
    WritePack(w);
    // The pack lists this folder, so its listing replaces the one from disk and disk_only.xml must
    // not appear. The pack has no sounds folder, so that listing is read from disk.
    Loose("atlases/disk_only.xml", "");
    Loose("sounds/z.ogg", "");
    Loose("sounds/a.ogg", "");
    Loose("sounds/music/m.ogg", "");
    auto fs = Open();

    // Only one level is listed: "sub" appears as a name, while the c.xml inside it does not. The
    // entries were added as b, a and come back sorted.
    EXPECT_EQ(fs->ListDirectory("atlases"), (std::vector<std::string>{"a.xml", "b.xml", "sub"}));
    EXPECT_EQ(fs->ListDirectory("atlases/"), (std::vector<std::string>{"a.xml", "b.xml", "sub"}));
    EXPECT_EQ(fs->ListDirectory("sounds"), (std::vector<std::string>{"a.ogg", "music", "z.ogg"}));
    EXPECT_TRUE(fs->DirectoryExists("atlases/sub"));
    EXPECT_TRUE(fs->ListDirectory("nothing").empty());
    EXPECT_FALSE(fs->DirectoryExists("nothing"));
}

TEST_F(FileSystemTest, FolderListedEmptyInThePackFallsBackToDisk) {
    CPackWriter w;
    // The pack's only file is x.xml, while the table names others, which shows that listings
    // follow the table and not the stored files. "levels" is listed without files, so the disk is
    // asked; "fonts" appears twice, and its two parts are merged and sorted.
    w.AddFile("x.xml", "x");
    w.SetDirectoryTable(R"(<t><directory name="levels"/><directory name="fonts"><file name="b.xml"/></directory>
        <directory name="fonts"><file name="a.xml"/></directory></t>)");
    WritePack(w);
    Loose("levels/l1.xml", "");
    auto fs = Open();
    EXPECT_EQ(fs->ListDirectory("levels"), (std::vector<std::string>{"l1.xml"}));
    EXPECT_EQ(fs->ListDirectory("fonts"), (std::vector<std::string>{"a.xml", "b.xml"}));
}

TEST_F(FileSystemTest, GeneratedFolderIsSearchedAfterThePackAndTheResourceFolder) {
    CPackWriter w;
    w.AddFile("fonts/packed.xml", "from the pack");
    WritePack(w);
    // The same names are placed in several roots with different contents, so the text that is read
    // tells which root answered: the pack first, then the resource folder, then the generated one.
    Loose("fonts/both.xml", "committed");
    Loose("fonts/committed.xml", "committed");
    Generated("fonts/both.xml", "generated");
    Generated("fonts/packed.xml", "generated");
    Generated("fonts/made.xml", "generated");
    Generated("sounds/made.ogg", "generated");
    auto fs = Open((dir.Path() / "data").string());

    EXPECT_EQ(AsText(fs->ReadFile("fonts/packed.xml")), "from the pack");
    EXPECT_EQ(AsText(fs->ReadFile("fonts/both.xml")), "committed");
    EXPECT_EQ(AsText(fs->ReadFile("fonts/made.xml")), "generated");
    EXPECT_EQ(AsText(fs->ReadFile("sounds\\made.ogg")), "generated");
    EXPECT_TRUE(fs->FileExists("fonts/made.xml"));
    EXPECT_FALSE(fs->FileExists("fonts/none.xml"));
    EXPECT_TRUE(fs->DirectoryExists("sounds"));
    EXPECT_FALSE(fs->DirectoryExists("sounds/made.ogg"));
    // Not listed by the pack, so both loose roots together, each name once.
    EXPECT_EQ(fs->ListDirectory("sounds/"), (std::vector<std::string>{"made.ogg"}));
    // The pack lists fonts, so the loose files of both roots stay out of the listing, although
    // reading them by name works.
    EXPECT_EQ(fs->ListDirectory("fonts"), (std::vector<std::string>{"packed.xml"}));
    // Only a file system opened after this sees the change. Without the pack, both loose roots are
    // joined: both.xml lies in two of them but is listed once, and packed.xml now comes from the
    // generated folder.
    std::filesystem::remove(dir.Path() / "game.pack");
    auto loose = Open((dir.Path() / "data").string());
    EXPECT_EQ(loose->ListDirectory("fonts"),
              (std::vector<std::string>{"both.xml", "committed.xml", "made.xml", "packed.xml"}));

    auto withoutGenerated = Open();
    EXPECT_TRUE(withoutGenerated->ReadFile("fonts/made.xml").notFound);
    EXPECT_FALSE(withoutGenerated->DirectoryExists("sounds"));
}

// Gives a valid pack of two files as bytes, which the tests then spoil or cut. Both names are
// packed, but tests write a loose copy of config.xml only, so images/a.png shows whether the pack
// is in use.
std::vector<uint8_t> SmallPack() {
    CPackWriter w;
    w.AddFile("xml/config.xml", "packed");
    w.AddFile("images/a.png", "0123456789");
    return w.Build();
}

// Writes the lowest byte first whatever the machine's own order: 264 becomes 08 01 00 00. There is
// no range check, so at + 4 must not pass the end of b.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST_F(FileSystemTest, RefusedPacksFallBackToLooseFiles) {
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
        const char* message;
    };
    // The header takes 16 bytes, with the version at 8 and the index size at 12. An entry takes
    // 264 bytes: 256 for the name, then size and offset of 4 bytes each. 0xFFFFFEF8 is -264 when
    // read as signed, a whole number of entries, so a divisibility check alone would accept it.
    // 0xFFFFFF00 is -256, which would pass a check against the end only. The garbage case has a
    // wrong version too, yet reports the magic, so that is checked first.
    const Case cases[] = {
        {"version 2", [](auto& b) { PutU32(b, 8, 2); }, "Pack version isn't 1!"},
        {"wrong magic", [](auto& b) { b[0] = 'X'; }, "This is dont QVX Game Pack!"},
        {"garbage", [](auto& b) { b.assign(100, 0xAB); }, "This is dont QVX Game Pack!"},
        {"negative index", [](auto& b) { PutU32(b, 12, 0xFFFFFEF8u); }, "damaged"},
        {"index not whole entries", [](auto& b) { PutU32(b, 12, 263); }, "damaged"},
        {"index past the end", [](auto& b) { PutU32(b, 12, 264 * 1000); }, "damaged"},
        {"unterminated name", [](auto& b) { std::fill(b.begin() + 16, b.begin() + 16 + 256, 'a'); }, "damaged"},
        {"offset past the end", [](auto& b) { PutU32(b, 16 + 260, 0xFFFFFF00u); }, "damaged"},
        {"size past the end", [](auto& b) { PutU32(b, 16 + 256, 1000000); }, "damaged"},
        {"truncated", [](auto& b) { b.resize(b.size() - 3); }, "damaged"},
        {"empty file", [](auto& b) { b.clear(); }, "This is dont QVX Game Pack!"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so one kind of damage does not carry over and hide what the
        // next case is meant to show.
        std::vector<uint8_t> bytes = SmallPack();
        c.spoil(bytes);
        WritePackBytes(bytes);
        Loose("xml/config.xml", "loose");
        testing::internal::CaptureStdout();
        auto fs = Open();
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(fs->GetPack().IsOpen()) << c.name;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.name << ": " << out;
        EXPECT_EQ(AsText(fs->ReadFile("xml/config.xml")), "loose") << c.name;
        // This file exists in the pack alone, so finding it would mean that a refused pack is
        // still being used in part.
        EXPECT_FALSE(fs->FileExists("images/a.png")) << c.name;
    }
}

TEST(ResourcePack, EveryTruncationIsRefused) {
    std::vector<uint8_t> bytes = SmallPack();
    CResourcePack pack;
    std::string error;
    ASSERT_TRUE(pack.Parse(bytes.data(), bytes.size(), error)) << error;
    EXPECT_EQ(pack.Index().size(), 2u);
    // The same object is used again after a successful parse, so the first round, cut to 0 bytes,
    // also shows that a failed Parse drops the two entries it held before.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        EXPECT_FALSE(pack.Parse(bytes.data(), cut, error)) << "cut at " << cut;
        EXPECT_TRUE(pack.Index().empty());
    }
}

TEST_F(FileSystemTest, ShortReadOfAShrunkPackIsNotAFoundFile) {
    WritePackBytes(SmallPack());
    Loose("xml/config.xml", "loose");
    auto fs = Open();
    ASSERT_TRUE(fs->GetPack().IsOpen());
    // The pack shrinks after its index was read, so the index still promises 10 bytes for a.png.
    // Its data ends the file, so the read comes up short and must count as missing, not as a
    // shorter file. config.xml lies before the cut and still reads.
    std::filesystem::resize_file(dir.Path() / "game.pack", std::filesystem::file_size(dir.Path() / "game.pack") - 4);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(fs->ReadFile("images/a.png").notFound);
    // The captured text is not checked, but the capture has to be ended, since GoogleTest allows
    // one capture of stdout at a time.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(AsText(fs->ReadFile("xml/config.xml")), "packed");
}

TEST_F(FileSystemTest, NoPackAnywhereIsSilent) {
    Loose("xml/config.xml", "loose");
    testing::internal::CaptureStdout();
    auto fs = Open();
    // Running without a pack is a normal setup, so unlike a damaged pack it must print nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(AsText(fs->ReadFile("xml/config.xml")), "loose");
}

TEST_F(FileSystemTest, CopyAndWriteFiles) {
    CPackWriter w;
    w.AddFile("images/bonus.png", "picture");
    WritePack(w);
    auto fs = Open();
    const std::string dest = (dir.Path() / "copy.png").string();
    EXPECT_TRUE(fs->CopyFile("images/bonus.png", dest));
    EXPECT_EQ(ReadWholeFile(dest), "picture");
    EXPECT_FALSE(fs->CopyFile("images/none.png", dest));
    // The source exists here, so the failure comes from the target: missing parent folders are not
    // created.
    EXPECT_FALSE(fs->CopyFile("images/bonus.png", (dir.Path() / "no/such/folder/x").string()));

    const std::string bytes = "saved";
    fs->WriteResourceFile("written.dat", reinterpret_cast<const uint8_t*>(bytes.data()), 5);
    EXPECT_EQ(AsText(fs->ReadFile("written.dat")), "saved");
    const std::u16string folder = Utf8ToUtf16((dir.Path() / "made").string());
    EXPECT_TRUE(fs->CreateDirectory(folder));
    EXPECT_TRUE(fs->IsDirectory(folder));
    // False also means that the folder was already there, so a caller cannot take it as proof that
    // the folder is missing.
    EXPECT_FALSE(fs->CreateDirectory(folder));
    EXPECT_TRUE(fs->DeleteFileA(dest));
    EXPECT_FALSE(fs->DeleteFileA(dest));
}

TEST(FileSystem, UserDataFolderFollowsXdg) {
    // Neither an edition map nor an existing resource folder is needed for these two queries, and
    // Init is not called.
    CFileSystem fs(nullptr, "/nowhere");
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied at once, because setenv may invalidate the pointer that getenv returned; afterwards
    // old is only tested for null.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(fs.GetAppDataFolder(), u"/tmp/xdg-test");
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // The XDG rules accept absolute paths only, so a relative value is treated as if it were not
    // set.
    EXPECT_NE(fs.GetAppDataFolder(), u"relative/ignored");
    // A variable that was unset is removed again instead of being set to an empty string, so later
    // tests see the environment as it was.
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1); else unsetenv("XDG_DATA_HOME");
    EXPECT_FALSE(fs.GetExecutablePath().empty());
}

TEST_F(FileSystemTest, LogOpensThroughTheFileSystem) {
    auto fs = Open();
    CLogger log;
    const std::string path = (dir.Path() / "log.html").string();
    ASSERT_TRUE(log.Open(*fs, path));
    log.Close();
    // Nothing was written to the log, so the HTML frame comes from opening and closing it.
    EXPECT_NE(ReadWholeFile(path).find("<html>"), std::string::npos);
    EXPECT_FALSE(log.Open(*fs, (dir.Path() / "no/such/log.html").string()));
}

}  // namespace
