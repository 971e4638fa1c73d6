// The editor's load and save of a level's road file, and the faults of writing it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "EditorTestSupport.h"
#include "core/PackWriter.h"
#include "core/ResourcePack.h"
#include "gameplay/EditorHook.h"
#include "gameplay/SceneDuskmoor.h"
#include "managers/WidgetRegistry.h"
#include "objects/BasePathObject.h"

namespace {

using editor_test::EditorTest;
using Result = CSceneEditor::ESaveResult;
using editor_test::CWidgetRegistry;

// "id(x,y):targets" per point ('!' marks an ignored link), then "type@point=N" or
// "type@p1=A,p2=B" per object, in the file's order.
std::string Summary(const std::string& text) {
    pugi::xml_document document;
    // Returned as a value, so a broken file shows up as a plain mismatch in the comparing test.
    if (!document.load_string(text.c_str())) return "unparsable";
    std::ostringstream out;
    for (pugi::xml_node point : document.child("points").children("point")) {
        out << point.attribute("id").value() << "(" << point.attribute("x").value() << "," << point.attribute("y").value()
            << "):";
        // Each link is followed by a space and each point by "; ", so point 0 at (1,2) linked to 1
        // reads "0(1,2):1 ; " and a lone point at (7,8) reads "0(7,8):; ".
        for (pugi::xml_node n : point.child("neighbours").children("neighbour"))
            out << n.attribute("id").value() << (std::string(n.attribute("ignore").value()) == "true" ? "!" : "") << " ";
        out << "; ";
    }
    for (pugi::xml_node object : document.child("objects").children("object")) {
        out << object.attribute("type").value() << "@";
        // The two tests are independent on purpose of the format: an object written with both a
        // point and an edge would read "point=1p1=0,p2=1" and fail the comparison.
        if (object.attribute("point")) out << "point=" << object.attribute("point").value();
        if (object.attribute("p1")) out << "p1=" << object.attribute("p1").value() << ",p2=" << object.attribute("p2").value();
        out << "; ";
    }
    return out.str();
}

// One row of the table: file is the road file's XML, while saved is the expected Summary of what
// the editor writes, not XML.
struct SFileCase {
    const char* name;
    const char* file;
    // Objects are expected by rising percent, equal ones in file order: a wood at 0.5 listed
    // before a stone at 0.25 comes out after it.
    const char* saved;
    // Error lines expected at load and at save (substrings, in order).
    std::vector<std::string> loadErrors;
    std::vector<std::string> saveErrors;
};

void PrintTo(const SFileCase& c, std::ostream* out) { *out << c.name; }

class SceneEditorFileTable : public EditorTest, public testing::WithParamInterface<SFileCase> {};

// The number of error lines must match exactly, and each expected text must be part of the line at
// the same place. The ASSERT also leaves this helper before the loop could read past a shorter
// list.
void ExpectErrors(const std::string& output, const std::vector<std::string>& expected) {
    const std::vector<std::string> errors = ErrorLines(output);
    ASSERT_EQ(errors.size(), expected.size()) << output;
    for (size_t k = 0; k < expected.size(); ++k) EXPECT_NE(errors[k].find(expected[k]), std::string::npos) << errors[k];
}

TEST_P(SceneEditorFileTable, SavesWhatItLoaded) {
    const SFileCase& c = GetParam();
    ExpectErrors(Load(c.file), c.loadErrors);
    Result result{};
    ExpectErrors(Save(&result), c.saveErrors);
    // Load has put the input into this very file, so without this check a failed save would leave
    // the input to be compared.
    ASSERT_EQ(result, Result::Written);
    EXPECT_EQ(Summary(Saved()), c.saved);
}

// In the first row point 1 has type 1 and is dropped, so old point 2 becomes 1; of point 0's links
// to 1 and 2 only the latter remains, written as 1. In the second, "0x10" is read as 16, so the
// link to 16 finds it, and ids 16 and 9 become 0 and 1. A missing point is reported at the save,
// once per object: stone lacks only p2, yet it is left out whole. An unknown type is already
// reported at the load.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneEditorFileTable,
    testing::Values(
        SFileCase{"TypeOnePointsAndTheirLinksAreLeftOutAndNamed",
                  R"(<points><point id="0" x="1" y="2"><neighbours><neighbour id="1"/><neighbour id="2"/></neighbours></point>
                     <point id="1" x="5" y="5" type="1"><neighbours><neighbour id="0"/></neighbours></point>
                     <point id="2" x="3.5" y="4"><neighbours><neighbour id="0"/><neighbour id="1"/></neighbours></point></points>)",
                  "0(1,2):1 ; 1(3.5,4):0 ; ",
                  {"point id 1 (type 1)"},
                  {"point id 1 (type 1)"}},
        SFileCase{"IdsAreRenumberedInListOrder",
                  R"(<points><point id="0x10" x="0" y="0"><neighbours><neighbour id="9"/></neighbours></point>
                     <point id="9" x="10" y="0"><neighbours><neighbour id="16"/></neighbours></point></points>)",
                  "0(0,0):1 ; 1(10,0):0 ; ",
                  {},
                  {}},
        SFileCase{"IgnoredLinksStayIgnored",
                  R"(<points><point id="0" x="0" y="0"><neighbours><neighbour id="1" ignore="true"/></neighbours></point>
                     <point id="1" x="10" y="0"><neighbours><neighbour id="0" ignore="false"/></neighbours></point></points>)",
                  "0(0,0):1! ; 1(10,0):0 ; ",
                  {},
                  {}},
        SFileCase{"ALonePointKeepsNoLinks", R"(<points><point id="0" x="7" y="8"/></points>)", "0(7,8):; ", {}, {}},
        SFileCase{"AnObjectWithAPointAndAnEdgeIsWrittenWithThePointOnly",
                  R"(<points><point id="0" x="0" y="0"><neighbours><neighbour id="1"/></neighbours></point>
                     <point id="1" x="100" y="0"><neighbours><neighbour id="0"/></neighbours></point></points>
                     <objects><object type="resource_wood" x="50" y="0" point="1" p1="0" p2="1" percent="0.5"/>
                              <object type="resource_stone" x="50" y="0" p1="0" p2="1" percent="0.25"/></objects>)",
                  "0(0,0):1 ; 1(100,0):0 ; resource_stone@p1=0,p2=1; resource_wood@point=1; ",
                  {},
                  {}},
        SFileCase{"ObjectsOfEqualPercentKeepTheirOrder",
                  R"(<points><point id="0" x="0" y="0"/></points>
                     <objects><object type="resource_wood" point="0" percent="0.5"/><object type="resource_stone" point="0" percent="0.5"/>
                              <object type="resource_food" point="0" percent="0.5"/></objects>)",
                  "0(0,0):; resource_wood@point=0; resource_stone@point=0; resource_food@point=0; ",
                  {},
                  {}},
        SFileCase{"AnObjectWhosePointIsMissingIsReportedAndNotWrittenHalf",
                  R"(<points><point id="0" x="0" y="0"/></points>
                     <objects><object type="resource_wood" point="5"/><object type="resource_stone" p1="0" p2="3"/></objects>)",
                  "0(0,0):; ",
                  {},
                  {"Point is nullptr!!! resource_wood", "Point is nullptr!!! resource_stone"}},
        SFileCase{"AnUnknownTypeIsReportedAndDropped",
                  R"(<points><point id="0" x="0" y="0"/></points><objects><object type="no_such_thing" point="0"/></objects>)",
                  "0(0,0):; ",
                  {"Type is not register: no_such_thing"},
                  {}}));

TEST_F(EditorTest, ScriptsAndSettingsComeBackFromASave) {
    // The raw string needs its own delimiter, because a script such as "a()" contains the bracket
    // and quote that would end a plain one.
    Load(R"~(<points><point id="0" x="1" y="2" initS="a()" stepS="b()"/></points>
            <objects><object type="resource_wood" x="3" y="4" ox="1.5" oy="-2" point="0" angle="30" flip="true"
                     click="c()" store="s()" field_layer="2" percent="0.125"/></objects>
            <settings before_init="bi()" after_init="ai()" finish="f()"/>)~");
    // The console output is not wanted here; the checks below read the file.
    Save();
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_string(Saved().c_str()));
    const pugi::xml_node point = saved.child("points").child("point");
    EXPECT_STREQ(point.attribute("initS").value(), "a()");
    EXPECT_STREQ(point.attribute("stepS").value(), "b()");
    // The input names no type; the save writes it out as 0.
    EXPECT_STREQ(point.attribute("type").value(), "0");
    const pugi::xml_node object = saved.child("objects").child("object");
    std::vector<std::string> order;
    for (pugi::xml_attribute a : object.attributes()) order.push_back(a.name());
    // Compares only the first twelve attributes, and min keeps the range inside a shorter list.
    // The input has no template and no init, yet both are expected in their places.
    const std::vector<std::string> first(order.begin(), order.begin() + std::min<size_t>(order.size(), 12));
    EXPECT_EQ(first, (std::vector<std::string>{"type", "x", "y", "ox", "oy", "template", "angle", "point", "field_layer",
                                                "percent", "flip", "init"}));
    // Numbers come back in their short form, 1.5 and -2, without trailing zeros.
    EXPECT_STREQ(object.attribute("ox").value(), "1.5");
    EXPECT_STREQ(object.attribute("oy").value(), "-2");
    EXPECT_STREQ(object.attribute("angle").value(), "30");
    EXPECT_STREQ(object.attribute("flip").value(), "true");
    EXPECT_STREQ(object.attribute("click").value(), "c()");
    EXPECT_STREQ(object.attribute("store").value(), "s()");
    EXPECT_STREQ(object.attribute("field_layer").value(), "2");
    EXPECT_STREQ(object.attribute("percent").value(), "0.125");
    const pugi::xml_node settings = saved.child("settings");
    EXPECT_STREQ(settings.attribute("before_init").value(), "bi()");
    EXPECT_STREQ(settings.attribute("after_init").value(), "ai()");
    EXPECT_STREQ(settings.attribute("finish").value(), "f()");
    // Searching backwards from index 0 can match only at the very start, so this is a "starts
    // with" test.
    EXPECT_EQ(Saved().rfind("<?xml version=\"1.0\"", 0), 0u) << "the declaration comes first";
}

// Every sample level: a load and a save write the level's own file back byte for byte (so the
// editor keeps every object's index the replays click), the same again writes the same file,
// and no road point and no object of the game's file is lost. After a generator or a hand
// edit, bring every level file to the editor's layout with
//   MORVANE_UPDATE_LEVELS=1 ctest --test-dir build -R EverySampleLevelSavesTheSameFileTwice
// (the test then writes its first save over each Resources/xml/levels*/N/path.xml).
TEST_F(EditorTest, EverySampleLevelSavesTheSameFileTwice) {
    const char* update = std::getenv("MORVANE_UPDATE_LEVELS");
    // Unset, empty and "0" all mean a plain comparison; any other value rewrites the sample files.
    const bool updating = update && *update && std::string(update) != "0";
    const std::filesystem::path resources = std::filesystem::path(MORVANE_SOURCE_DIR) / "Resources" / "xml";
    int levels = 0;
    for (const char* set : {"levels", "levels_lux"}) {
        if (!std::filesystem::is_directory(resources / set)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(resources / set)) {
            const std::filesystem::path file = entry.path() / "path.xml";
            // Checked before the folder's name is turned into a number, since stoi throws on a
            // name that does not begin with one.
            if (!std::filesystem::is_regular_file(file)) continue;
            // The folder's name is the level's id: levels/12/path.xml is level 12.
            const int id = std::stoi(entry.path().filename().string());
            const bool lux = std::string(set) == "levels_lux";
            SCOPED_TRACE(file.string());
            ++levels;
            pugi::xml_document original;
            ASSERT_TRUE(original.load_file(file.c_str()));
            // children() gives a pair of iterators and no size, so the nodes are counted by
            // walking them.
            const auto count = [](const pugi::xml_node& parent, const char* name) {
                return static_cast<size_t>(std::distance(parent.children(name).begin(), parent.children(name).end()));
            };
            testing::internal::CaptureStdout();
            // The top folder has no file for this level yet, so this load falls through to the
            // sample's own; the save below goes to the top folder.
            editor->LoadLevel(id, lux);
            const std::string loaded = testing::internal::GetCapturedStdout();
            // Only the special points (types other than 0) are left out, each named.
            size_t roadPoints = 0;
            for (pugi::xml_node point : original.child("points").children("point"))
                if (point.attribute("type").as_int() == 0) ++roadPoints;
            const size_t special = count(original.child("points"), "point") - roadPoints;
            // The game reads a point's kind from its init script; a typed point would be lost here.
            EXPECT_EQ(special, 0u) << "a sample level's points are all road points";
            EXPECT_EQ(ErrorLines(loaded).size(), special) << loaded;
            EXPECT_EQ(editor->GetPoints().size(), roadPoints);
            // No object may be dropped at the load, so the number of records equals the number of
            // object nodes in the game's file.
            EXPECT_EQ(editor->GetObjects().size(), count(original.child("objects"), "object"));
            ASSERT_EQ(editor->SaveLevel(), Result::Written);
            const std::filesystem::path written =
                top.Path() / "xml" / set / std::to_string(id) / "path.xml";
            // Kept as text, because the second save writes over the same file.
            const std::string first = ReadWholeFile(written);
            if (updating) {
                // Binary mode writes the line ends exactly as the editor saved them, so a later
                // comparison byte for byte holds on each platform.
                std::ofstream(file, std::ios::binary) << first;
            } else {
                // Comparing to a bool keeps two whole level files out of the failure text.
                EXPECT_TRUE(first == ReadWholeFile(file))
                    << "the editor does not write " << file.string() << " as it is; MORVANE_UPDATE_LEVELS=1 rewrites it";
            }
            pugi::xml_document saved;
            ASSERT_TRUE(saved.load_string(first.c_str()));
            // Now the overlay finds the saved copy first, so this round starts from the editor's
            // own output and has to reproduce it.
            editor->LoadLevel(id, lux);
            EXPECT_EQ(editor->GetObjects().size(), count(saved.child("objects"), "object"));
            ASSERT_EQ(editor->SaveLevel(), Result::Written);
            EXPECT_EQ(ReadWholeFile(written), first);
        }
    }
    // Without this, a run that found no sample level would pass with nothing checked.
    EXPECT_GT(levels, 0);
}

// ---- writing ----

TEST_F(EditorTest, AnUnwritableFolderIsReportedAndF3StaysInTheEditor) {
    Load(R"(<points><point id="0" x="1" y="2"/></points>)");
    // The resource folder is a plain file: nothing can be made inside it.
    const std::string blocker = top.Write("blocker", "x");
    // Changed only after the load, so the level is open and just the saving fails.
    m_app.GetScreen().SetResourceFolder(QVX::Utf8ToUtf16(blocker + "/"));
    Result result{};
    const std::string output = Save(&result);
    EXPECT_EQ(result, Result::NotWritten);
    ASSERT_EQ(ErrorLines(output).size(), 1u) << output;
    EXPECT_NE(output.find("cannot write"), std::string::npos) << output;

    // F3 saves before it leaves, and the save fails again here. The capture only keeps the
    // repeated error off the console.
    testing::internal::CaptureStdout();
    Key(CSceneEditor::kKeyF3);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(switched.empty()) << "the edits stay";
    EXPECT_EQ(CSceneEditor::GetCurrent(), editor);
}

TEST_F(EditorTest, AFailedReplaceLeavesTheOldFileWholeAndNoScratchCopy) {
    const std::string file = R"(<points><point id="0" x="1" y="2"/></points>)";
    Load(file);
    // The level's file cannot be replaced: a folder of that name stands in a copy of the tree.
    const std::string blocked = (top.Path() / "blocked").string();
    // Writing a file called keep below the level file's name turns path.xml into a folder that is
    // not empty, which a file cannot replace.
    top.Write("blocked/" + LevelFile() + "/keep", "x");
    m_app.GetScreen().SetResourceFolder(QVX::Utf8ToUtf16(blocked + "/"));
    Result result{};
    Save(&result);
    EXPECT_EQ(result, Result::NotWritten);
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(blocked) / LevelFile()));
    // Searches the whole tree, as the half-finished copy bears ".saving" in its name wherever it
    // was put.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(top.Path()))
        EXPECT_EQ(entry.path().string().find(".saving"), std::string::npos) << entry.path();
    // Written normally, the file is replaced whole.
    m_app.GetScreen().SetResourceFolder(QVX::Utf8ToUtf16(top.Path().string() + "/"));
    // The editor still holds the level after the failed save, so the same edits can be saved again
    // without a new load.
    Save(&result);
    EXPECT_EQ(result, Result::Written);
    EXPECT_EQ(Summary(Saved()), "0(1,2):; ");
}

TEST_F(EditorTest, TheFileIsWrittenWhereTheEditionReadsIt) {
    // Selects the edition "remapped", whose map sends this level's path to another file.
    top.Write("edition.xml", R"(<elements><element id="edition" type="string" value="remapped"/></elements>)");
    top.Write("xml/editions/remapped/resources_map.xml",
              R"(<resources><resource path="xml/levels/1/path.xml" real_path="xml/levels/1/edition_path.xml"/></resources>)");
    // Filled only now, after its files are written. The fixture's overlay already points at this
    // map, so reads follow it from here on.
    editionMap.Init(*cache, "edition.xml", "xml/editions");
    ASSERT_EQ(editionMap.GetRealPath(LevelFile()), "xml/levels/1/edition_path.xml");
    top.Write("xml/levels/1/edition_path.xml", R"(<points><point id="0" x="4" y="4"/></points>)");
    // Load would first write path.xml, the very file that must not exist at the end.
    LoadOnly();
    ASSERT_EQ(editor->GetPoints().size(), 1u);
    // Moves the point from 4 to 44, so the saved file can be told from the one written above.
    editor->GetPoints()[0]->x = 44;
    Save();
    EXPECT_FALSE(std::filesystem::exists(OnDisk())) << "not beside the edition's file";
    EXPECT_EQ(Summary(ReadWholeFile(top.Path() / "xml/levels/1/edition_path.xml")), "0(44,4):; ");
}

TEST_F(EditorTest, ALevelThatAlsoLiesInTheResourcePackIsNamedAtSave) {
    Load(R"(<points><point id="0" x="1" y="2"/></points>)");
    QVX::CPackWriter pack;
    // The pack's copy only has to exist under the level's path; its content differs from the level
    // on disk.
    ASSERT_TRUE(pack.AddFile(LevelFile(), "<points/>"));
    std::string error;
    ASSERT_TRUE(pack.WriteTo((top.Path() / "game.pack").string(), error)) << error;
    std::filesystem::create_directories(top.Path() / "packed");
    // The root is an empty folder and game.pack lies one level above it, beside that root; the
    // IsOpen check proves it was found there.
    QVX::CFileSystem packed(nullptr, (top.Path() / "packed").string());
    packed.Init();
    ASSERT_TRUE(packed.GetPack().IsOpen());
    // The editor asks the services for the file system, so the one with the pack is put in for
    // this save alone. It is local to the test and has to be swapped back before it goes out of
    // scope.
    services.files = &packed;
    Result result{};
    const std::string output = Save(&result);
    services.files = files.get();
    // The pack's copy earns a message, not a refusal: the file is written all the same.
    EXPECT_EQ(result, Result::Written);
    EXPECT_NE(output.find(LevelFile() + " also lies in the resource pack"), std::string::npos) << output;
}

TEST_F(EditorTest, TheNextLoadReadsTheSavedFileNotTheCachedOne) {
    Load(R"(<points><point id="0" x="1" y="2"/></points>)");
    // Something else holds the file, as the level's game scene may.
    QVX::IResource* held = cache->GetResource(LevelFile());
    editor->GetPoints()[0]->x = 9;
    Save();
    LoadOnly();
    ASSERT_EQ(editor->GetPoints().size(), 1u);
    EXPECT_EQ(editor->GetPoints()[0]->x, 9.0f);
    // Gives back the hold taken above, so the teardown can release the resource.
    cache->ReleaseResource(held);
}

TEST_F(EditorTest, AnUnparsableFileOpensEmptyAndF3LeavesItUntouched) {
    // The point tag is never closed, so the parser stops at the closing points tag.
    const std::string broken = R"(<points><point id="0" x="1" y="2"></points>)";
    const std::string output = Load(broken);
    EXPECT_EQ(ErrorLines(output).size(), 2u) << "the cache's line and the editor's: " << output;
    EXPECT_TRUE(editor->GetPoints().empty());
    EXPECT_TRUE(editor->IsUnreadable());
    Click(100, 100);  // object mode: nothing happens
    testing::internal::CaptureStdout();
    // For an unreadable level F3 leaves without saving; an empty road written here would destroy
    // the file's text.
    Key(CSceneEditor::kKeyF3);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Saved(), broken);
    ASSERT_EQ(switched.size(), 1u) << "F3 still leaves";
    // The editor hands over to a game scene on the same level, and no editor is current any more.
    auto* scene = dynamic_cast<CSceneDuskmoor*>(switched[0]);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetLevelId(), kLevel);
    EXPECT_EQ(CSceneEditor::GetCurrent(), nullptr);
}

TEST_F(EditorTest, AMissingFileOpensEmptyAndIsWrittenNew) {
        // No file is written first, so nothing is found for level 99. Unlike a file that fails to
        // parse, a missing one does not mark the level unreadable, and so it may be saved.
        LoadOnly(99);
    EXPECT_FALSE(editor->IsUnreadable());
    EXPECT_TRUE(editor->GetPoints().empty());
    editor->SetMode(CSceneEditor::Mode_Points);
    Click(5, 6);
    Result result{};
    Save(&result);
    EXPECT_EQ(result, Result::Written);
    EXPECT_EQ(Summary(Saved(99)), "0(5,6):; ");
}

// ---- the way in and out ----

TEST_F(EditorTest, TheGameHookOpensTheEditorOnTheLevelAndF3ReturnsToIt) {
    top.Write(LevelFile(3), R"(<points><point id="0" x="1" y="2"/></points>)");
    // Puts the editor behind the game's hook, so that Open reaches it the way the game does.
    CSceneEditor::Install();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(CEditorHook::Open(3, false));
    testing::internal::GetCapturedStdout();
    // The hook is static and would outlast this test, so it is removed as soon as it has been
    // used.
    CEditorHook::Install(nullptr);
    ASSERT_EQ(switched.size(), 1u);
    auto* opened = dynamic_cast<CSceneEditor*>(switched[0]);
    ASSERT_NE(opened, nullptr);
    // The opened editor has taken the place of the fixture's own as the current one.
    EXPECT_EQ(CSceneEditor::GetCurrent(), opened);
    EXPECT_EQ(CSceneDuskmoor::GetCurrent(), nullptr);
    EXPECT_EQ(opened->GetLevelId(), 3);
    EXPECT_EQ(opened->GetPoints().size(), 1u);

    // The helpers send their events to this pointer, so from here on they drive the opened editor.
    // The first one stays in the made list.
    editor = opened;
    Key(CSceneEditor::kKeyRight);  // object mode, nothing selected: no change
    editor->SetMode(CSceneEditor::Mode_Points);
    // Clicks on the road's existing point at (1,2) to select it; the summary below shows that no
    // second point was added.
    Click(1, 2);
    // With Shift held, Right moves the point by 10, from x = 1 to the 11 in the saved file.
    Hold(CSceneEditor::kKeyShift);
    Key(CSceneEditor::kKeyRight);
    Hold(CSceneEditor::kKeyShift, false);
    testing::internal::CaptureStdout();
    Key(CSceneEditor::kKeyF3);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Summary(Saved(3)), "0(11,2):; ");
    ASSERT_EQ(switched.size(), 2u);
    auto* scene = dynamic_cast<CSceneDuskmoor*>(switched[1]);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetLevelId(), 3);
    EXPECT_EQ(CSceneEditor::GetCurrent(), nullptr);
}

TEST_F(EditorTest, ReloadAfterTheTreeReleasedAnObjectFreesOnlyTheRecords) {
    Load(R"(<points><point id="0" x="0" y="0"/></points>
            <objects><object type="resource_wood" point="0"/><object type="resource_stone" point="0"/></objects>)");
    ASSERT_EQ(editor->GetObjects().size(), 2u);
    // Destroys the widget behind the editor's back: after the pending changes and the flush it is
    // gone, while the editor still has a record for it. The reload must then drop the records
    // without touching that object.
    editor->GetObjects()[0]->object->Destroy();
    editor->ApplyPendingChanges();
    CWidgetRegistry::GetInstance().Flush();
    testing::internal::CaptureStdout();
    editor->Reload();
    testing::internal::GetCapturedStdout();
    // Both objects return, because nothing was saved and the file still lists them.
    EXPECT_EQ(editor->GetObjects().size(), 2u);
    EXPECT_EQ(editor->GetSelectedObject(), nullptr);
}

}  // namespace
