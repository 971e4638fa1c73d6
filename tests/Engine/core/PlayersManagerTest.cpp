/*
 * Saves player profiles and value stores through one manager, often alters the files on disk, then
 * loads them with a fresh manager and compares what comes back. A profile is XML text, scrambled
 * on saving, beside a companion file holding its length in four bytes, while players.dat keeps the
 * current index. The fixture points XDG_DATA_HOME at a temporary folder before a manager is made,
 * so the path helpers and the managers agree on where files lie. Slots left uncreated get no
 * profile file, which is why the helpers reset and name a player before saving. Messages are
 * checked by capturing standard output around just the call that should print them.
 */
#include "core/PlayersManager.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "core/StringUtils.h"

using QVX::CBasePlayer;
using QVX::CPlayersManager;
using QVX::CValuesStore;
using QVX::ESaveStep;
namespace fs = std::filesystem;

namespace {

// Binary mode and truncation make the file hold exactly these bytes, whatever was there before.
// The stream closes on return, so a manager can read the file at once. The folder must exist
// already, because opening a stream creates no directories.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Works on its own copy and keeps the length. The tests use this one call in both directions: to
// read what the manager saved, and to prepare a file that the manager will unscramble.
std::string Scrambled(std::string text) {
    CPlayersManager::Scramble(reinterpret_cast<uint8_t*>(text.data()), text.size());
    return text;
}

// Lowest byte first, as the companion file stores it: 300 is 0x12C and gives 2C 01 00 00. The
// casts are needed because narrowing inside braces does not compile. The list of characters also
// keeps zero bytes, which a C string would cut off.
std::string LengthBytes(uint32_t n) {
    return std::string {static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                        static_cast<char>(n >> 24)};
}

// Profiles saved under a temporary XDG_DATA_HOME, in <data>/Co/Prod/.
class Players : public ::testing::Test {
protected:
    fs::path Data() const { return dir.Path() / "data"; }
    fs::path Folder() const { return Data() / "Co" / "Prod"; }
    fs::path Profile(int slot) const { return Folder() / ("player_" + std::to_string(slot) + ".dat"); }
    fs::path Companion(int slot) const { return Folder() / ("player_" + std::to_string(slot) + ".dat.size"); }

    // Builds a manager that has read no file: its slots are not created and no player is current
    // until a test or LoadAll changes that. SetSaveFolder takes its base from XDG_DATA_HOME, so
    // the variable must be set before this call.
    static std::unique_ptr<CPlayersManager> Make(int slots, bool useDefault = false) {
        auto m = std::make_unique<CPlayersManager>();
        std::vector<std::unique_ptr<CBasePlayer>> list;
        for (int i = 0; i < slots; ++i) list.push_back(std::make_unique<CBasePlayer>());
        auto defaultPlayer = std::make_unique<CBasePlayer>();
        defaultPlayer->Reset();
        defaultPlayer->SetName(u"");
        m->SetPlayers(std::move(list), std::move(defaultPlayer));
        m->SetUseDefaultPlayer(useDefault);
        m->SetSaveFolder("Co", "Prod", "");
        return m;
    }

    // A new manager has nothing in memory from the one that saved, so whatever a test finds in it
    // came from the files.
    static std::unique_ptr<CPlayersManager> Loaded(int slots) {
        auto m = Make(slots);
        m->LoadAll();
        return m;
    }

    // Created profiles with these names, saved, the given one current.
    static std::unique_ptr<CPlayersManager> Saved(const std::vector<std::u16string>& names, int slots, int current) {
        // There must be at least as many slots as names, since each name is written through the
        // pointer for its slot. Slots beyond the names stay uncreated.
        auto m = Make(slots);
        for (size_t i = 0; i < names.size(); ++i) {
            m->GetPlayer(static_cast<int>(i))->Reset();
            m->GetPlayer(static_cast<int>(i))->SetName(names[i]);
        }
        // The index is set before SaveAll so that players.dat records it along with the profiles.
        m->SetCurrentIndex(current);
        m->SaveAll();
        return m;
    }

    std::string Plain(const fs::path& path) const { return Scrambled(ReadWholeFile(path)); }

    // Must be declared before the variable override below, whose initialiser uses its path;
    // members are built in declaration order. Destruction runs the other way, so the override ends
    // before the folder object does.
    TempDir dir;
    ScopedEnv data {"XDG_DATA_HOME", (dir.Path() / "data").string()};
};

TEST_F(Players, ProfileRoundTripKeepsEveryField) {
    auto m = Make(2);
    CBasePlayer& p = *m->GetPlayer(0);
    p.Reset();
    p.SetName(u"Иван Петров");
    // 37.5 and 12.25 are exact in binary and short in decimal, so the text in the file and the
    // value read back can both be compared without rounding.
    p.SetSoundVolume(37.5f);
    p.SetMusicVolume(12.25f);
    p.SetFullscreen(true);
    p.SetCustomCursor(true);
    m->SetCurrentIndex(0);
    m->SaveAll();

    for (const char* name : {"players.dat", "player_0.dat", "player_0.dat.size"})
        EXPECT_TRUE(fs::is_regular_file(Folder() / name)) << name;
    // Slot 1 was never reset or named, so SaveAll must not leave a file that a later load would
    // take for a profile.
    EXPECT_FALSE(fs::exists(Profile(1)));
    const std::string bytes = ReadWholeFile(Profile(0));
    // The companion counts the bytes of the file, not characters; the Cyrillic name takes two
    // bytes a letter in UTF-8.
    EXPECT_EQ(ReadWholeFile(Companion(0)), LengthBytes(static_cast<uint32_t>(bytes.size())));
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test.
    EXPECT_NE(bytes.rfind("<?xml", 0), 0u) << "the profile is written scrambled";
    const std::string text = Plain(Profile(0));
    EXPECT_EQ(text.rfind("<?xml", 0), 0u);
    const size_t system = text.find("<system>");
    // Each search starts where the previous element was found, so the elements must appear in this
    // order. If <system> is absent the position is npos, and the first search then fails too.
    size_t at = system;
    for (const char* element : {"<name value=\"Иван Петров\"", "<created value=\"true\"", "<fullscreen value=\"true\"",
                                "<sound_volume value=\"37.5\"", "<music_volume value=\"12.25\"",
                                "<custom_cursor value=\"true\""}) {
        const size_t next = text.find(element, at);
        ASSERT_NE(next, std::string::npos) << element << " in order in\n" << text;
        at = next;
    }
    EXPECT_EQ(ReadWholeFile(Folder() / "players.dat").find("current_player=\"0\"") != std::string::npos, true);

    // Slot 1 is loaded as well, to show that a slot without files comes back uncreated rather than
    // corrupted or filled from slot 0.
    auto back = Loaded(2);
    const CBasePlayer& q = *back->GetPlayer(0);
    EXPECT_EQ(back->GetCurrentIndex(), 0);
    EXPECT_EQ(q.GetName(), u"Иван Петров");
    EXPECT_TRUE(q.IsCreated());
    EXPECT_FALSE(q.IsCorrupted());
    EXPECT_FLOAT_EQ(q.GetSoundVolume(), 37.5f);
    EXPECT_FLOAT_EQ(q.GetMusicVolume(), 12.25f);
    EXPECT_TRUE(q.IsFullscreen());
    EXPECT_TRUE(q.IsCustomCursor());
    EXPECT_FALSE(back->GetPlayer(1)->IsCreated());
}

TEST_F(Players, HandEditedPlainProfileWithItsLengthLoadsWithoutUnscrambling) {
    // Saving first creates the folder; both files of slot 0 are then replaced.
    Saved({u"A"}, 2, 0);
    const std::string text =
        "<?xml version=\"1.0\"?>\n<system><name value=\"Hand\"/><created value=\"yes\"/>"
        "<sound_volume value=\"12.5\"/><custom_cursor value=\"T\"/></system>";
    WriteBytes(Profile(0), text);
    // The companion has to follow the edit: a stored length that does not fit the profile makes
    // the load treat it as damaged. The values also cover other spellings of true, "yes" and "T".
    WriteBytes(Companion(0), LengthBytes(static_cast<uint32_t>(text.size())));
    auto m = Loaded(2);
    const CBasePlayer& p = *m->GetPlayer(0);
    EXPECT_FALSE(p.IsCorrupted());
    EXPECT_EQ(p.GetName(), u"Hand");
    EXPECT_TRUE(p.IsCreated());
    EXPECT_FLOAT_EQ(p.GetSoundVolume(), 12.5f);
    EXPECT_FALSE(p.IsFullscreen()) << "a missing element reads as false";
    EXPECT_TRUE(p.IsCustomCursor());
}

TEST_F(Players, DamagedProfileIsResetMarkedAndKeepsTheNameItCanRead) {
    // Each case gets an intact saved profile and spoils one or both of its files through the two
    // paths.
    struct Case {
        const char* name;
        std::function<void(const fs::path& profile, const fs::path& companion)> damage;
        std::optional<std::u16string> name_after;  // unset: not checked
    };
    // The first three cases leave the profile itself whole, so its name is still readable although
    // the length is unusable. Half a profile may or may not include the name, so that is not
    // checked. The last three have a matching length but no usable content, which shows that a
    // right length alone is not enough; their name falls back to "Player".
    const std::vector<Case> cases = {
        {"companion missing", [](const fs::path&, const fs::path& companion) { fs::remove(companion); }, u"Anna"},
        {"companion of 2 bytes", [](const fs::path&, const fs::path& companion) { WriteBytes(companion, "\x10\x01"); }, u"Anna"},
        {"huge stored length", [](const fs::path&, const fs::path& companion) { WriteBytes(companion, LengthBytes(0xFFFFFFFFu)); }, u"Anna"},
        {"profile truncated",
         [](const fs::path& profile, const fs::path&) {
             // The bytes are read before the write, because opening the file for writing empties
             // it.
             const std::string b = ReadWholeFile(profile);
             WriteBytes(profile, b.substr(0, b.size() / 2));
         },
         std::nullopt},
        {"garbage with its length",
         [](const fs::path& profile, const fs::path& companion) {
             const std::string g = "\x01\x02garbage that is no XML at all\xff\xfe";
             WriteBytes(profile, g);
             WriteBytes(companion, LengthBytes(static_cast<uint32_t>(g.size())));
         },
         u"Player"},
        {"empty profile, zero length",
         [](const fs::path& profile, const fs::path& companion) {
             WriteBytes(profile, "");
             WriteBytes(companion, LengthBytes(0));
         },
         u"Player"},
        {"bare declaration with its length",
         [](const fs::path& profile, const fs::path& companion) {
             WriteBytes(profile, "<?xml");
             // The text "<?xml" is exactly five bytes, so the length is right and only the missing
             // content can make the load fail.
             WriteBytes(companion, LengthBytes(5));
         },
         u"Player"},
    };
    for (const Case& c : cases) {
        // Saves a fresh profile for each case, replacing the files the previous case damaged.
        auto saved = Make(1);
        saved->GetPlayer(0)->Reset();
        saved->GetPlayer(0)->SetName(u"Anna");
        // Differs from 50, the volume after a reset, so the later check can tell a reset player
        // from one that kept its saved value.
        saved->GetPlayer(0)->SetSoundVolume(37.5f);
        saved->SetCurrentIndex(0);
        saved->SaveAll();
        c.damage(Profile(0), Companion(0));
        // Only the load is captured, so the message must come from reading the damaged files and
        // not from saving them.
        testing::internal::CaptureStdout();
        auto m = Loaded(1);
        const std::string out = testing::internal::GetCapturedStdout();
        const CBasePlayer& p = *m->GetPlayer(0);
        EXPECT_TRUE(p.IsCorrupted()) << c.name;
        // A damaged profile still occupies its slot: it is marked corrupted but remains created.
        EXPECT_TRUE(p.IsCreated()) << c.name;
        EXPECT_FLOAT_EQ(p.GetSoundVolume(), 50.0f) << c.name << ": reset";
        if (c.name_after) {
            // Compared as UTF-8 so that a failure prints readable text instead of UTF-16 code
            // units.
            EXPECT_EQ(QVX::Utf16ToUtf8(p.GetName()), QVX::Utf16ToUtf8(*c.name_after)) << c.name;
        }
        EXPECT_NE(out.find("File is corrupted! " + Profile(0).string()), std::string::npos) << c.name << "\n" << out;
    }
}

TEST_F(Players, InvalidUtf8InANameLoadsAsReplacementCharacters) {
    // The byte FF can never occur in UTF-8, and C3 opens a two-byte character but is followed by
    // the closing quote. Each becomes one U+FFFD, and the quote must survive to end the attribute.
    const std::string text = "<?xml version=\"1.0\"?><system><name value=\"Bo\xff\xc3\"/>"
                             "<created value=\"true\"/></system>";
    // No manager has run yet in this test, so the folder has to be made by hand.
    fs::create_directories(Folder());
    WriteBytes(Profile(0), Scrambled(text));
    WriteBytes(Companion(0), LengthBytes(static_cast<uint32_t>(text.size())));
    auto m = Loaded(1);
    EXPECT_FALSE(m->GetPlayer(0)->IsCorrupted());
    EXPECT_EQ(m->GetPlayer(0)->GetName(), u"Bo\uFFFD\uFFFD");
}

TEST_F(Players, CurrentPlayerFromTheFileIsRangeChecked) {
    struct Case {
        std::optional<std::string> file;  // unset: no players.dat
        int index;
    };
    // With three slots the valid indices are 0 to 2, so 3 is the first one refused. A number out
    // of range, text, trailing characters or an empty value give -1. A missing attribute or
    // unreadable XML gives 0, while a missing file gives -1.
    const std::vector<Case> cases = {
        {R"(<config current_player="2"/>)", 2},   {R"(<config current_player="-1"/>)", -1},
        {R"(<config current_player="99"/>)", -1}, {R"(<config current_player="3"/>)", -1},
        {R"(<config current_player="-5"/>)", -1}, {R"(<config current_player="abc"/>)", -1},
        {R"(<config current_player="1x"/>)", -1}, {R"(<config current_player=""/>)", -1},
        {R"(<config/>)", 0},                      {"not xml <", 0},
        {std::nullopt, -1},
    };
    for (const Case& c : cases) {
        // Writes a good profile and players.dat again for each case, so the only thing that varies
        // is the file replaced or removed below.
        Saved({u"A"}, 3, 0);
        if (c.file) WriteBytes(Folder() / "players.dat", *c.file);
        else fs::remove(Folder() / "players.dat");
        auto m = Loaded(3);
        EXPECT_EQ(m->GetCurrentIndex(), c.index) << c.file.value_or("<no file>");
    }
}

TEST_F(Players, DeletingAMiddleSlotMovesTheLaterProfilesDown) {
    // C is current in slot 2. Deleting slot 1 moves C down to slot 1, and the index must go from 2
    // to 1 to stay on the same player.
    auto m = Saved({u"A", u"B", u"C"}, 3, 2);
    m->DeletePlayer(1);
    EXPECT_EQ(m->GetCurrentIndex(), 1);
    EXPECT_EQ(m->GetCurrentPlayer()->GetName(), u"C");
    // The moved player must also take on its new slot number, or it would no longer match its
    // place in the list.
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(m->GetPlayer(slot)->GetSlot(), slot);
    EXPECT_FALSE(m->GetPlayer(2)->IsCreated());
    // Both files of the vacated last slot must go; otherwise the next load would bring C back a
    // second time.
    EXPECT_FALSE(fs::exists(Profile(2)));
    EXPECT_FALSE(fs::exists(Companion(2)));

    // Nothing is saved between the deletion and this load, so DeletePlayer itself has to update
    // the files and players.dat.
    auto back = Loaded(3);
    EXPECT_EQ(back->GetCurrentIndex(), 1);
    EXPECT_EQ(back->GetPlayer(0)->GetName(), u"A");
    EXPECT_EQ(back->GetPlayer(1)->GetName(), u"C");
    EXPECT_FALSE(back->GetPlayer(1)->IsCorrupted());
    EXPECT_FALSE(back->GetPlayer(2)->IsCreated());
}

TEST_F(Players, DeletingTheOnlyProfileLeavesIndexZeroAndSavesNoProfileForIt) {
    auto m = Saved({u"A"}, 3, 0);
    m->DeletePlayer(0);
    // With no profile left the index rests on 0, not -1, so it points at a slot that is not
    // created.
    EXPECT_EQ(m->GetCurrentIndex(), 0);
    EXPECT_EQ(m->GetCreatedCount(), 0);
    EXPECT_FALSE(fs::exists(Profile(0)));
    m->SaveCurrentPlayer();
    EXPECT_FALSE(fs::exists(Profile(0))) << "a slot not created gets only players.dat";
    EXPECT_NE(ReadWholeFile(Folder() / "players.dat").find("current_player=\"0\""), std::string::npos);
}

TEST_F(Players, DeletingASlotOutsideTheListOrNotCreatedDoesNothing) {
    // There are three slots and two profiles: 2 is in the list but not created, 3 is just past its
    // end, and -1 and 99 are far from valid.
    for (int slot : {-1, 2, 3, 99}) {
        auto m = Saved({u"A", u"B"}, 3, 1);
        m->DeletePlayer(slot);
        EXPECT_EQ(m->GetCreatedCount(), 2) << slot;
        EXPECT_EQ(m->GetCurrentIndex(), 1) << slot;
        EXPECT_EQ(m->GetPlayer(1)->GetName(), u"B") << slot;
        EXPECT_TRUE(fs::exists(Profile(0)) && fs::exists(Profile(1))) << slot;
    }
}

TEST_F(Players, AddPlayerCopiesTheCurrentChoicesAndIsRefusedWhenFull) {
    auto m = Make(2);
    ASSERT_TRUE(m->AddPlayer(u"A"));
    EXPECT_EQ(m->GetCurrentIndex(), 0);
    CBasePlayer& a = *m->GetPlayer(0);
    // These choices are set after A is added and differ from a fresh player's, so B can have them
    // only by copying the player that was current when it was added.
    a.SetSoundVolume(37.5f);
    a.SetMusicVolume(10.0f);
    a.SetFullscreen(true);
    a.SetCustomCursor(true);
    ASSERT_TRUE(m->AddPlayer(u"B"));
    const CBasePlayer& b = *m->GetPlayer(1);
    EXPECT_EQ(m->GetCurrentIndex(), 1);
    EXPECT_EQ(b.GetName(), u"B");
    EXPECT_FLOAT_EQ(b.GetSoundVolume(), 37.5f);
    EXPECT_FLOAT_EQ(b.GetMusicVolume(), 10.0f);
    EXPECT_TRUE(b.IsFullscreen());
    EXPECT_TRUE(b.IsCustomCursor());
    // No save is called here: adding a player writes its profile at once.
    EXPECT_TRUE(fs::exists(Profile(1)));

    testing::internal::CaptureStdout();
    // Both slots are taken, so the third name is refused. The checks after it make sure the
    // refusal changed neither the current index nor the existing names.
    EXPECT_FALSE(m->AddPlayer(u"C"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ERROR:"), std::string::npos);
    EXPECT_EQ(m->GetCurrentIndex(), 1);
    EXPECT_EQ(m->GetPlayer(0)->GetName(), u"A");
    EXPECT_EQ(m->GetPlayer(1)->GetName(), u"B");
}

TEST_F(Players, NamesDifferingInLatinOrCyrillicCaseAreOneName) {
    auto m = Make(4);
    // The last name added is the current player, so Émile is the one that skipCurrent leaves out.
    for (const char16_t* name : {u"ИВАН", u"Bob", u"Émile"}) m->AddPlayer(name);
    // Whatever locale someone sets, folding stays the C locale's plus Cyrillic.
    const char* before = std::setlocale(LC_ALL, nullptr);
    // Copied because the returned pointer belongs to the C library and a later setlocale call may
    // overwrite the text.
    const std::string saved = before ? before : "C";
    std::setlocale(LC_ALL, "C.UTF-8");
    struct Case {
        const char16_t* name;
        bool skipCurrent;
        bool used;
    };
    // Latin A to Z and Cyrillic fold, but the accented É does not, so "émile" is a free name.
    // "Émile" itself is taken when all players are compared and free when the current one is
    // skipped, as for a player keeping their own name.
    const std::vector<Case> cases = {
        {u"иван", false, true},  {u"Иван", false, true},  {u"bOB", false, true},   {u"BOB", false, true},
        {u"Bobby", false, false}, {u"émile", false, false}, {u"Émile", true, false}, {u"Émile", false, true},
        {u"ивaн", false, false},  // Latin "a" among Cyrillic letters is another name
    };
    // These checks do not stop the test on failure, so the locale is still put back below.
    for (const Case& c : cases)
        EXPECT_EQ(m->IsNameUsed(c.skipCurrent, c.name), c.used) << QVX::Utf16ToUtf8(c.name) << " skip " << c.skipCurrent;
    // The locale belongs to the whole process and would otherwise carry over into later tests.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(Players, SaveCurrentPlayerWithNoneCurrentWritesSlotZero) {
    auto m = Make(2);
    m->GetPlayer(0)->Reset();
    m->GetPlayer(0)->SetName(u"Z");
    // Resetting and naming a player does not make it current; the rest of the test depends on
    // starting from -1.
    ASSERT_EQ(m->GetCurrentIndex(), -1);
    // With no current player the call chooses slot 0 and also makes it current, so players.dat and
    // the index in memory agree.
    m->SaveCurrentPlayer();
    EXPECT_EQ(m->GetCurrentIndex(), 0);
    EXPECT_TRUE(fs::exists(Profile(0)));
    auto back = Loaded(2);
    EXPECT_EQ(back->GetCurrentIndex(), 0);
    EXPECT_EQ(back->GetCurrentPlayer()->GetName(), u"Z");
}

TEST_F(Players, FirstStartAppliesTheDefaultOrTheFirstSlot) {
    struct Applied {
        std::vector<std::string> calls;
    };
    for (bool useDefault : {false, true}) {
        auto m = Make(2, useDefault);
        CBasePlayer& d = *m->GetDefaultPlayer();
        // 20 and 30 differ from each other and from the 50 of a fresh player, so the recorded
        // calls show which player was applied and which volume went to which group.
        d.SetSoundVolume(20.0f);
        d.SetMusicVolume(30.0f);
        d.SetFullscreen(true);
        d.SetCustomCursor(true);
        Applied applied;
        QVX::SPlayerSettingsOutput out;
        out.setCustomCursor = [&](bool c) { applied.calls.push_back(c ? "cursor custom" : "cursor system"); };
        out.setWindowMode = [&](bool f) { applied.calls.push_back(f ? "fullscreen" : "windowed"); };
        out.setGroupVolume = [&](float v, const std::string& g) {
            // Group volumes arrive as fractions of one. Adding a half before the cast rounds to
            // the nearest whole number, so 0.2 becomes 20 even if the product falls just below it.
            applied.calls.push_back(g + " " + std::to_string(static_cast<int>(v * 100.0f + 0.5f)));
        };
        // Must be set before LoadAll, since loading is what applies the settings.
        m->SetSettingsOutput(out);
        m->LoadAll();
        // With the flag on, slot 0 is created and its own fresh values are applied. With it off no
        // slot is created, and the default player's values are applied instead. In both cases the
        // sound volume goes to "ambience" and "sounds".
        if (useDefault) {
            EXPECT_EQ(m->GetCurrentIndex(), 0);
            EXPECT_TRUE(m->GetPlayer(0)->IsCreated());
            EXPECT_EQ(applied.calls, (std::vector<std::string> {"cursor system", "windowed", "ambience 50",
                                                                 "sounds 50", "music 50"}));
        } else {
            EXPECT_EQ(m->GetCurrentIndex(), -1);
            EXPECT_FALSE(m->GetPlayer(0)->IsCreated());
            EXPECT_EQ(applied.calls, (std::vector<std::string> {"cursor custom", "fullscreen", "ambience 20",
                                                                 "sounds 20", "music 30"}));
        }
    }
}

TEST_F(Players, ValuesFileRoundTripInTypeThenIdOrder) {
    auto m = Make(1);
    CValuesStore v;
    // Added out of order on purpose: b comes before a, and shown before asked. The file must list
    // ints, bools, floats and strings in turn, sorted by id within each type.
    v.SetInt("b", 2);
    v.SetInt("a", -7);
    v.SetBool("shown", true);
    v.SetBool("asked", false);
    v.SetFloat("rate", 37.5f);
    v.SetString("who", "Иван");
    ASSERT_TRUE(m->SaveValues(v, "rate.dat"));
    const std::string text = Plain(Folder() / "rate.dat");
    size_t at = 0;
    for (const char* e : {R"(id="a" type="int" value="-7")", R"(id="b" type="int" value="2")",
                          R"(id="asked" type="bool" value="false")", R"(id="shown" type="bool" value="true")",
                          R"(id="rate" type="float" value="37.5")", R"(id="who" type="string" value="Иван")"}) {
        // Searching on from the previous match turns a wrong order into a failed find.
        const size_t next = text.find(e, at);
        ASSERT_NE(next, std::string::npos) << e << " in order in\n" << text;
        at = next;
    }
    const CValuesStore back = Loaded(1)->LoadValues("rate.dat");
    EXPECT_EQ(back.Ints(), v.Ints());
    EXPECT_EQ(back.Bools(), v.Bools());
    EXPECT_EQ(back.Floats(), v.Floats());
    EXPECT_EQ(back.Strings(), v.Strings());
}

TEST_F(Players, ValuesFileReaderRules) {
    auto m = Make(1);
    fs::create_directories(Folder());
    // The root element's name is not the usual one and must not matter. 0x1F is read as
    // hexadecimal, 16 + 15 = 31, and the element with the unknown type "double" is dropped without
    // spoiling its neighbours.
    WriteBytes(Folder() / "v.dat",
               Scrambled("<?xml version=\"1.0\"?><whatever><element id=\"h\" type=\"int\" value=\"0x1F\"/>"
                         "<element id=\"y\" type=\"bool\" value=\"yes\"/><element id=\"n\" type=\"bool\" value=\"no\"/>"
                         "<element id=\"f\" type=\"float\" value=\"2.5\"/><element id=\"z\" type=\"double\" value=\"1\"/>"
                         "</whatever>"));
    const CValuesStore v = m->LoadValues("v.dat");
    // Starts at 0 so that a value left unset by GetInt cannot pass for 31.
    int h = 0;
    v.GetInt("h", h);
    EXPECT_EQ(h, 31);
    EXPECT_EQ(v.Bools(), (std::map<std::string, bool> {{"n", false}, {"y", true}}));
    EXPECT_EQ(v.Floats(), (std::map<std::string, float> {{"f", 2.5f}}));
    EXPECT_FALSE(v.HasInt("z") || v.HasFloat("z") || v.HasString("z") || v.HasBool("z"));

    // A file that does not exist gives an empty store, the same result as unreadable content.
    EXPECT_TRUE(m->LoadValues("missing.dat").Ints().empty());
    WriteBytes(Folder() / "g.dat", "\x01\x02\x03 garbage");
    // The captured text is dropped: this only keeps a message about the bad file out of the test
    // log.
    testing::internal::CaptureStdout();
    const CValuesStore g = m->LoadValues("g.dat");
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(g.Ints().empty() && g.Bools().empty() && g.Floats().empty() && g.Strings().empty());
}

TEST_F(Players, FailedWriteIsReportedAndLeavesThePreviousProfile) {
    // A folder where a temporary must go makes that write fail, even for root.
    for (const char* blocked : {"player_0.dat.size.new", "player_0.dat.new"}) {
        auto m = Saved({u"A"}, 1, 0);
        fs::create_directory(Folder() / blocked);
        // "Bobby" is longer than "A", so a new profile paired with the old length, or the reverse,
        // would load as corrupted.
        m->GetPlayer(0)->SetName(u"Bobby");
        testing::internal::CaptureStdout();
        m->SaveAll();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("ERROR:"), std::string::npos) << blocked;
        auto back = Loaded(1);
        EXPECT_EQ(back->GetPlayer(0)->GetName(), u"A") << blocked;
        EXPECT_FALSE(back->GetPlayer(0)->IsCorrupted()) << blocked;
        // Unblocks the name so that the next case fails only at its own file.
        fs::remove(Folder() / blocked);
    }
    auto m = Saved({u"A"}, 1, 0);
    const std::string before = ReadWholeFile(Folder() / "players.dat");
    fs::create_directory(Folder() / "players.dat.new");
    // Makes the text to be written differ from the text on disk; otherwise the comparison below
    // would hold even if the write had gone through.
    m->SetCurrentIndex(-1);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m->SavePlayersFile());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("ERROR:"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(Folder() / "players.dat"), before);
}

TEST_F(Players, SaveFolderThatCannotBeMadeIsReported) {
    WriteBytes(dir.Path() / "file", "not a folder");
    // A regular file cannot contain folders, so no save folder can be made below it. This override
    // replaces the fixture's value until the test ends.
    ScopedEnv blocked("XDG_DATA_HOME", (dir.Path() / "file").string());
    // Capturing starts before Make because the folder is created, and its failure reported, inside
    // SetSaveFolder.
    testing::internal::CaptureStdout();
    auto m = Make(1);
    m->GetPlayer(0)->Reset();
    m->SaveAll();
    m->LoadAll();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("cannot create the save folder"), std::string::npos) << out;
    EXPECT_NE(out.find("was not saved"), std::string::npos) << out;
}

TEST_F(Players, EmptyNamesAddNoFolderLevel) {
    // The program's own file name, which serves as the folder when company and product are both
    // empty.
    const std::string program = fs::read_symlink("/proc/self/exe").filename().string();
    struct Case {
        const char* company;
        const char* product;
        const char* publisher;
        std::string folder;
    };
    // The order of levels is publisher, company, product. An empty one is left out, so company
    // "Co" alone gives "Co/" with no doubled slash. A publisher alone still gets the program's
    // name below it.
    const std::vector<Case> cases = {
        {"Co", "Prod", "", "Co/Prod/"}, {"", "Prod", "", "Prod/"},          {"Co", "", "", "Co/"},
        {"", "", "", program + "/"},    {"Co", "Prod", "Pub", "Pub/Co/Prod/"}, {"", "", "Pub", "Pub/" + program + "/"},
    };
    for (const Case& c : cases) {
        CPlayersManager m;
        m.SetSaveFolder(c.company, c.product, c.publisher);
        EXPECT_EQ(QVX::Utf16ToUtf8(m.GetSaveFolder()), Data().string() + "/" + c.folder);
        // Checked before anything is saved, so SetSaveFolder itself must have made the folder.
        EXPECT_TRUE(fs::is_directory(Data() / c.folder)) << c.folder;
        // No players were set on this manager; writing players.dat must work without them.
        EXPECT_TRUE(m.SavePlayersFile());
        EXPECT_TRUE(fs::is_regular_file(Data() / c.folder / "players.dat")) << c.folder;
    }
}

// A save stopped after each of its steps, as a crash there would stop it.
TEST_F(Players, SaveStoppedAfterAnyStepLeavesTheOldProfileOrTheNew) {
    // The two names differ in length, so a new profile matched with the old companion would be
    // caught as corrupted.
    const std::u16string kOld = u"A";
    const std::u16string kNew = u"Bartholomew the Longer Name";
    struct Case {
        ESaveStep step;
        bool newKept;
    };
    // Renaming the profile is the turning point. Before it the old state must load; from it on the
    // new name must load, even though the companion's own rename is still to come.
    const std::vector<Case> cases = {{ESaveStep::CompanionWritten, false},
                                     {ESaveStep::ProfileWritten, false},
                                     {ESaveStep::ProfileRenamed, true},
                                     {ESaveStep::CompanionRenamed, true}};
    for (bool firstSave : {false, true}) {
        for (const Case& c : cases) {
            const std::string what = std::string(firstSave ? "first save" : "later save") + ", step " +
                                     std::to_string(static_cast<int>(c.step));
            // Removes what the previous case left, so a first save really begins with no files.
            fs::remove_all(Folder());
            auto m = firstSave ? Make(1) : Saved({kOld}, 1, 0);
            m->GetPlayer(0)->Reset();
            m->GetPlayer(0)->SetName(kNew);
            m->SetCurrentIndex(0);
            // Returning false stops the save at that step. The hook lets earlier steps pass, so
            // each case goes exactly as far as its own step.
            m->SetSaveStepHook([&](ESaveStep s) { return s != c.step; });
            m->SaveCurrentPlayer();

            auto back = Loaded(1);
            const CBasePlayer& p = *back->GetPlayer(0);
            EXPECT_FALSE(p.IsCorrupted()) << what;
            if (c.newKept) {
                EXPECT_EQ(p.GetName(), kNew) << what;
            } else if (firstSave) {
                // With no older profile to fall back on, a save stopped early leaves the slot
                // empty, not corrupted.
                EXPECT_FALSE(p.IsCreated()) << what;
            } else {
                EXPECT_EQ(p.GetName(), kOld) << what;
            }
            // Whatever the stop left behind is gone after the load, and the next save is whole.
            back->GetPlayer(0)->Reset();
            back->SetCurrentIndex(0);
            back->SaveAll();
            // The extension is the part after the last dot, so this catches both player_0.dat.new
            // and player_0.dat.size.new.
            for (const auto& e : fs::directory_iterator(Folder()))
                EXPECT_NE(e.path().extension(), ".new") << what << ": " << e.path();
            EXPECT_FALSE(Loaded(1)->GetPlayer(0)->IsCorrupted()) << what;
        }
    }
}

}  // namespace
