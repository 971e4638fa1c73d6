// The editor's pop-up lists on the sample layouts and on a small layout of the test's own: every
// entry hands its object name on and hides the list at once, Escape hides it, and only the entries
// tagged 100 directly inside the list tagged 300 pick.
#include "editor/EditorResourceSelectorWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "RecordingSounds.h"
#include "TempDir.h"
#include "WidgetPointer.h"
#include "WindowTestServices.h"
#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "core/TextureManager.h"
#include "gameplay/PathObjectFactory.h"
#include "managers/WidgetRegistry.h"

using QVX::stratum::managers::CWidgetRegistry;
using QVX::stratum::ui::CBaseWidget;

namespace {

// Fixture for one pop-up list under a bare scene root. There is no SetUp: a test first calls Start
// or StartOnSample, then Open, and only after that may it use window, Entries() or Hidden(), since
// scene and window are null until then.
class SelectorTest : public ::testing::Test {
protected:
    // Layouts read from `root`, images and fonts from the generated data.
    void Start(const std::string& root, bool withFonts = true) {
        // The cache is built on the file system and the textures, so both exist before it. The
        // members are declared in the same order, so destruction runs backwards: cache, then
        // files, then textures.
        files = std::make_unique<QVX::CFileSystem>(nullptr, root, MORVANE_GENERATED_DIR);
        cache = std::make_unique<QVX::CResourceManager>(*files, &textures);
        ASSERT_TRUE(LoadSampleStrings(strings));
        fonts.Init(cache.get());
        // The test that brings its own layout passes false, as its folder holds that layout and no
        // xml/fonts.xml.
        if (withFonts) fonts.LoadFonts("xml/fonts.xml");
        services.cache = cache.get();
        services.files = files.get();
        services.textures = &textures;
        UseRecordingRender(device, render);
        InstallWindowServices(services, render, editions, fonts, strings, sounds, app, canvas);
        // Clicks and keys enter the tests through this root, not through the window, so it accepts
        // both kinds of input and covers the whole 1024 by 768 canvas.
        scene = CBaseWidget::Create();
        scene->SetCatchTouch(true);
        scene->SetCatchKeyboard(true);
        scene->SetSize(canvas);
    }
    void StartOnSample() { Start(std::string(MORVANE_SOURCE_DIR) + "/Resources"); }
    void TearDown() override {
        // The root is still null if Start stopped at its string check. Widgets are destroyed and
        // flushed while the services are installed; the global pointers are cleared last, because
        // what they point to dies with the fixture.
        if (scene) scene->Destroy();
        CWidgetRegistry::GetInstance().Flush();
        QVX::SEngineServices::Install(nullptr);
        QVX::g_pApplication = nullptr;
    }
    // Each call makes a new window and leaves the former one in the scene; window and Entries()
    // then mean the newest. True opens the resource list, false the buildings.
    CEditorResourceSelectorWindow* Open(bool resources) {
        window = CEditorResourceSelectorWindow::Create();
        window->Setup(resources);
        // The callback notes whether the list was still shown at the moment of the pick, which is
        // how a test can tell that the pick comes before the hiding. shownAtPick keeps the answer
        // of the latest pick only, while picked grows until a test clears it.
        window->SetPickCallback([this](const std::string& objectName) {
            picked.push_back(objectName);
            // The list is still up while the editor makes the object.
            shownAtPick = window->IsShown();
        });
        scene->AddChild(window);
        window->Show();
        return window;
    }
    // All four conditions must hold, so a list that is still fading out, or one that is invisible
    // but still enabled, does not count as hidden.
    bool Hidden() const {
        return !window->IsShown() && !window->IsVisible() && window->IsDisabled() && window->GetColor().GetA() == 0;
    }
    // Searches below the window at any depth and gives null when the layout has no list with that
    // tag, which the sample test checks before it walks the children.
    CBaseWidget* Entries() { return window->GetChildByTag(CEditorResourceSelectorWindow::kEntriesTag, true); }

    QVX::CTextureManager textures;
    std::unique_ptr<QVX::CFileSystem> files;
    std::unique_ptr<QVX::CResourceManager> cache;
    std::shared_ptr<QVX::platform::CRecordingRenderDevice> device;
    QVX::CRender render;
    QVX::CEditionMap editions;
    QVX::CLocalization strings;
    QVX::CFontManager fonts;
    RecordingSounds sounds;
    QVX::Vector canvas {1024.0f, 768.0f, 0.0f};
    QVX::SEngineServices services;
    QVX::CGameApplication app;
    CBaseWidget* scene = nullptr;
    CEditorResourceSelectorWindow* window = nullptr;
    std::vector<std::string> picked;
    bool shownAtPick = false;
};

// One row per list: resources goes to Open, name becomes the end of the test's name.
struct ListCase {
    const char* name;
    bool resources;
};

// GoogleTest finds this by argument lookup and prints the row's name instead of its raw bytes.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class SampleListCases : public SelectorTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(SampleListCases, EveryEntryPicksItsSpecAndTheListHidesAtOnce) {
    StartOnSample();
    Open(GetParam().resources);
    ASSERT_NE(Entries(), nullptr);
    // The names are copied first and each entry is looked up again by name, so the child list is
    // not being walked while the clicks show and hide the window.
    std::vector<std::string> names;
    for (CBaseWidget* entry : Entries()->GetChildren())
        if (entry->GetTag() == CEditorResourceSelectorWindow::kEntryTag) names.push_back(entry->GetName());
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        // The pick of the round before has hidden the list, so each round shows it again.
        window->Show();
        ASSERT_TRUE(window->IsVisible() && window->IsShown());
        EXPECT_EQ(window->GetColor().GetA(), 255) << "no animation to wait for";
        // Emptied for each entry, so the comparison with a one-name vector proves exactly one pick
        // per click, and of the right name.
        picked.clear();
        ClickMiddle(*scene, Entries()->GetChildByName(name, false));
        EXPECT_EQ(picked, std::vector<std::string>{name});
        EXPECT_TRUE(shownAtPick) << name;
        EXPECT_TRUE(Hidden()) << name << ": hidden before any frame runs";
    }
}

// The last argument turns a row into a test name suffix, so the first row runs as
// EditorSelector/SampleListCases.EveryEntryPicksItsSpecAndTheListHidesAtOnce/Resources.
INSTANTIATE_TEST_SUITE_P(EditorSelector, SampleListCases,
                         ::testing::Values(ListCase {"Resources", true}, ListCase {"Buildings", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The two lists together offer every object type the sample levels place, each a known type (a
// template entry names an existing template), so the editor can remake any sample level.
TEST_F(SelectorTest, TheListsOfferEveryTypeOfTheSampleLevels) {
    StartOnSample();
    std::set<std::string> offered;
    for (bool resources : {true, false}) {
        Open(resources);
        // Unlike the test above, this walk does not filter by tag: every direct child of the list
        // has to carry a type name or a template name.
        for (CBaseWidget* entry : Entries()->GetChildren()) {
            const std::string objectName = entry->GetName();
            // A name with a bar stands for a scripted object, whatever precedes the bar: "a|tree"
            // counts as type resource_scripted and needs xml/templates/objects/tree.xml. A name
            // without a bar is itself the type.
            const size_t bar = objectName.find('|');
            const std::string type = bar == std::string::npos ? objectName : "resource_scripted";
            EXPECT_TRUE(CPathObjectFactory::GetInstance().IsKnown(type)) << objectName;
            if (bar != std::string::npos) {
                const std::string name = objectName.substr(bar + 1);
                EXPECT_TRUE(std::filesystem::exists(std::string(MORVANE_SOURCE_DIR) +
                                                    "/Resources/xml/templates/objects/" + name + ".xml"))
                    << objectName;
            }
            offered.insert(type);
        }
    }
    const std::filesystem::path levels = std::filesystem::path(MORVANE_SOURCE_DIR) / "Resources" / "xml";
    for (const auto& set : {"levels", "levels_lux"}) {
        // A level set that is absent is passed over, and so is a level folder without a path.xml
        // that parses. Where a file has no objects node, pugixml gives an empty node and the loop
        // below runs zero times.
        if (!std::filesystem::exists(levels / set)) continue;
        for (const auto& level : std::filesystem::directory_iterator(levels / set)) {
            pugi::xml_document doc;
            if (!doc.load_file((level.path() / "path.xml").c_str())) continue;
            for (pugi::xml_node object : doc.child("objects").children("object"))
                EXPECT_TRUE(offered.count(object.attribute("type").value())) << level.path() << ": " << object.attribute("type").value();
        }
    }
}

TEST_F(SelectorTest, EscapeHidesTheListOtherKeysDoNot) {
    StartOnSample();
    Open(false);
    // The keys are sent to the scene root, so the test also covers their way down to the window.
    scene->OnKeyUp(65);
    EXPECT_TRUE(window->IsShown());
    scene->OnKeyDown(CEditorResourceSelectorWindow::kEscapeKey);
    EXPECT_TRUE(window->IsShown()) << "the key's release closes, not its press";
    scene->OnKeyUp(CEditorResourceSelectorWindow::kEscapeKey);
    EXPECT_TRUE(Hidden());
    EXPECT_TRUE(picked.empty());
}

// Entries elsewhere, tagged otherwise or one level deeper do not pick.
TEST_F(SelectorTest, OnlyTaggedEntriesDirectlyInTheListPick) {
    TempDir dir;
    // Each wrong entry breaks one condition: "outside" has the right tag but lies beside the list,
    // "other_tag" lies in the list with tag 101, and "deeper" has the right tag but sits in a
    // container inside the list.
    dir.Write("xml/screens/editor/resource_selector.xml", R"(<window name="list" width="600" height="300">
  <object type="button" name="outside" tag="100" texture="images/buttons/plain/" x="-200" y="-100"/>
  <object type="container" name="entries" tag="300" touch="1" width="600" height="200">
    <object type="button" name="resource_wood" tag="100" texture="images/buttons/plain/" x="-200"/>
    <object type="button" name="other_tag" tag="101" texture="images/buttons/plain/" x="0"/>
    <object type="container" name="group" touch="1" width="120" height="40" x="200">
      <object type="button" name="deeper" tag="100" texture="images/buttons/plain/"/>
    </object>
  </object>
</window>
)");
    Start(dir.Path().string(), false);
    Open(true);
    // The entry that does pick comes last, so the final check on hiding speaks of its click.
    // Showing the list each round keeps a wrong pick from hiding the entries still to be clicked.
    for (const char* name : {"outside", "other_tag", "deeper", "resource_wood"}) {
        window->Show();
        ClickMiddle(*scene, window->GetChildByName(name, true));
    }
    // picked is not cleared between the four clicks, so one name here means that the other three
    // picked nothing.
    EXPECT_EQ(picked, std::vector<std::string>{"resource_wood"});
    EXPECT_TRUE(Hidden());
}

}  // namespace
