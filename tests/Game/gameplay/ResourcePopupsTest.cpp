// The resource pop-ups in an in-game scene: when each plays, what it shows, where it stands, and
// that nothing of it is left once it has faded.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FieldTestSupport.h"
#include "OutputLines.h"
#include "core/FileSystem.h"
#include "core/FontManager.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "core/TextureManager.h"
#include "gameplay/FieldObject.h"
#include "gameplay/ResourcePopups.h"
#include "gameplay/SceneDuskmoor.h"
#include "helpers/ActionQueue.h"
#include "managers/EngineWidgetTypes.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

using namespace field_test;
using QVX::Vector;
namespace ui = QVX::stratum::ui;

namespace {

const std::string kResources = std::string(MORVANE_SOURCE_DIR) + "/Resources";
constexpr float kFrame = 0.05f;

// The sample game's icons, so a pop-up has its real size.
struct SSharedFiles {
    // The cache is built from the other two members, so they have to be declared before it:
    // members are constructed in order of declaration.
    QVX::CFileSystem files{nullptr, kResources, MORVANE_GENERATED_DIR};
    QVX::CTextureManager textures;
    QVX::CResourceManager cache{files, &textures};
};

// The files and the cache are made on first use and shared by the tests of the process, so an icon
// need not be loaded anew for each. The object is never deleted, so no destructor of it runs while
// the program's statics are torn down.
SSharedFiles& Shared() {
    static SSharedFiles* shared = new SSharedFiles;
    return *shared;
}

class ResourcePopupsTest : public FieldTest {
protected:
    // Files, textures and fonts are placed in services before the scene is created. The scene is
    // 1024 by 768, the house point is at (500, 400) and the object at (300, 200); the position
    // checks below rest on these numbers.
    void SetUp() override {
        FieldTest::SetUp();
        services.cache = &Shared().cache;
        services.files = &Shared().files;
        services.textures = &Shared().textures;
        QVX::stratum::managers::RegisterEngineWidgetTypes();
        // The sample configuration names the pop-ups' font, and the fonts list has it.
        m_app.GetConfigStore().LoadFromFile("xml/config.xml", Shared().cache);
        fonts.Init(&Shared().cache);
        fonts.LoadFonts("xml/fonts.xml");
        services.fonts = &fonts;
        scene = CSceneDuskmoor::Create();
        made.push_back(scene);
        scene->SetLevelId(1);
        scene->SetSize(Vector(1024.0f, 768.0f, 0.0f));
        popups = new CResourcePopups();
        scene->SetResourcePopups(popups);
        house = scene->GetField().AddPoint(Vector(500.0f, 400.0f, 0.0f));
        scene->GetField().SetHousePoint(house);
        object = MakeObject(nullptr);
        object->SetPosition(Vector(300.0f, 200.0f, 0.0f));
    }
    void TearDown() override {
        Shared().cache.ReleaseUnused();
        FieldTest::TearDown();
    }
    // Frames of the scene's children (the pop-ups' queues) as the scene walks them.
    void Run(float seconds) {
        // Half a frame is taken off the limit because t gathers rounding errors, which could
        // otherwise add a frame. Run(0.05) gives one step, since 0.05 is not below 0.025, and
        // Run(0.85) gives 17.
        for (float t = 0.0f; t < seconds - kFrame / 2; t += kFrame) {
            scene->Update(kFrame);
            // Widgets added or removed during the update take effect here, and only then can the
            // flush free those that are gone.
            scene->ApplyPendingChanges();
            widget_test::CWidgetRegistry::GetInstance().Flush();
        }
    }
    // Pop-up icons are told from other images in the scene by their texture path, which must begin
    // with the icon folder: rfind with position 0 can match at the very start only.
    std::vector<ui::CImageWidget*> Icons() {
        std::vector<ui::CImageWidget*> icons;
        for (CBaseWidget* child : scene->GetChildren())
            if (auto* image = dynamic_cast<ui::CImageWidget*>(child))
                if (image->GetTexturePath().rfind(CResourcePopups::kIconFolder, 0) == 0) icons.push_back(image);
        return icons;
    }
    // A pop-up just shown is still a pending child, so the changes are applied before looking. No
    // time passes, which lets a test examine an icon before its queue has run. The last match is
    // taken as the newest.
    ui::CImageWidget* LastIcon() {
        scene->ApplyPendingChanges();
        const auto icons = Icons();
        return icons.empty() ? nullptr : icons.back();
    }
    static ui::CTextWidget* TextOf(ui::CImageWidget* icon) {
        for (CBaseWidget* child : icon->GetChildren())
            if (auto* text = dynamic_cast<ui::CTextWidget*>(child)) return text;
        return nullptr;
    }
    int Count(const std::string& sound) const {
        return int(std::count(sounds.played.begin(), sounds.played.end(), sound));
    }

    QVX::CFontManager fonts;
    CSceneDuskmoor* scene = nullptr;
    CResourcePopups* popups = nullptr;
    SGamePoint* house = nullptr;
    TestObject* object = nullptr;
};

TEST_F(ResourcePopupsTest, PopUpsOnOneObjectFollowHalfASecondApartAndANewOneLaterWaitsNot) {
    // All three are asked for at the same moment, so any gap between their sounds comes from the
    // stagger alone.
    for (int i = 0; i < 3; ++i) popups->Show("wood", 5, true, object);
    std::vector<float> soundTimes;
    for (float t = 0.0f; t < 1.3f; t += kFrame) {
        const size_t before = sounds.played.size();
        Run(kFrame);
        // Sounds beyond the earlier size were played in this frame, and each is noted with the
        // time at which the frame began. This is why the expected times allow one frame of
        // difference.
        for (size_t i = before; i < sounds.played.size(); ++i) soundTimes.push_back(t);
    }
    ASSERT_EQ(soundTimes.size(), 3u);
    EXPECT_NEAR(soundTimes[0], 0.0f, kFrame + 0.001f);
    EXPECT_NEAR(soundTimes[1], 0.5f, kFrame + 0.001f);
    EXPECT_NEAR(soundTimes[2], 1.0f, kFrame + 0.001f);

    // The house keeps a stagger of its own.
    EXPECT_EQ(popups->GetWait(nullptr), 0.0f);
    // Three pop-ups half a second apart take up 1.5 seconds, so two seconds are enough to use up
    // any wait still left on the object.
    popups->Update(2.0f);
    EXPECT_EQ(popups->GetWait(object), 0.0f);
    sounds.played.clear();
    popups->Show("wood", 5, true, object);
    Run(kFrame);
    EXPECT_EQ(sounds.played.size(), 1u);
}

// Only a gain carries a plus sign. Zero is shown bare and shares the sound of a loss.
struct SignCase {
    int amount;
    const char* text;
    const char* sound;
};

void PrintTo(const SignCase& c, std::ostream* out) { *out << "amount_" << c.amount; }

// ResourcePopupsTest already derives from the GoogleTest base class, so only the parameter
// interface is added. TestWithParam would bring in that base a second time.
class PopupSignTest : public ResourcePopupsTest, public ::testing::WithParamInterface<SignCase> {};

TEST_P(PopupSignTest, ShowsTheSignedAmountAndPlaysTheGainOrLossSound) {
    const SignCase c = GetParam();
    popups->Show("wood", c.amount, true, object);
    ui::CImageWidget* icon = LastIcon();
    ASSERT_NE(icon, nullptr);
    ui::CTextWidget* text = TextOf(icon);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(QVX::Utf16ToUtf8(text->GetText()), c.text);
    EXPECT_NE(text->GetFont(), nullptr) << popups->GetFontName();
    Run(kFrame);
    // The whole list is compared, so a second sound or one of the other kind fails as well.
    EXPECT_EQ(sounds.played, std::vector<std::string>{c.sound});
}

INSTANTIATE_TEST_SUITE_P(Amounts, PopupSignTest,
                         ::testing::Values(SignCase{5, "+5", "game_resource_add"},
                                           SignCase{-5, "-5", "game_resource_get"},
                                           SignCase{0, "0", "game_resource_get"}));

TEST_F(ResourcePopupsTest, AnInventoryItemShowsTheBigIconOfItsIdWithoutThePrefix) {
    const struct {
        const char* id;
        const char* texture;
    } cases[] = {{"inventory:berry", "images/hud/tools/berry_big.png"},
                 {"wood", "images/hud/tools/wood_big.png"},
                 {"lantern", "images/hud/tools/lantern_big.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The pop-ups share one object, so the later ones still have to wait their turn. Their
        // icons can be checked at once because the widget is made by Show, before the wait is
        // over.
        popups->Show(c.id, 1, true, object);
        ui::CImageWidget* icon = LastIcon();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->GetTexturePath(), c.texture);
    }
}

TEST_F(ResourcePopupsTest, APopUpStandsAtItsObjectRisesAndKeepsClearOfTheCanvasEdges) {
    popups->Show("wood", 5, true, object);
    ui::CImageWidget* icon = LastIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetPosition().x, 300.0f);
    EXPECT_EQ(icon->GetPosition().y, 200.0f);
    const float width = icon->GetSize().x;
    ASSERT_GT(width, 0.0f);
    // Near the top of its rise shortly before it has faded out and goes.
    Run(0.85f);
    // Upwards means a smaller y. After 0.85 seconds the icon must have covered over three quarters
    // of its rise and must not have passed the full height, with 0.01 allowed for rounding.
    EXPECT_LT(icon->GetPosition().y, 200.0f - CResourcePopups::kRise * 0.75f);
    EXPECT_GE(icon->GetPosition().y, 200.0f - CResourcePopups::kRise - 0.01f);

    object->SetPosition(Vector(10.0f, 200.0f, 0.0f));
    popups->Show("wood", 5, true, object);
    // Near the left edge the icon is moved right by a fixed shift, not set to the edge itself.
    EXPECT_EQ(LastIcon()->GetPosition().x, 10.0f + CResourcePopups::kEdgeShift);

    object->SetPosition(Vector(1020.0f, 200.0f, 0.0f));
    popups->Show("wood", 5, true, object);
    // At x = 1020 an icon wider than 4 would stick out of the 1024 wide scene, so it is moved back
    // until its right side meets the edge.
    EXPECT_EQ(LastIcon()->GetPosition().x, 1024.0f - width);
}

TEST_F(ResourcePopupsTest, NothingOfAPopUpIsLeftOnceItsQueueHasEnded) {
    const size_t before = scene->GetChildren().size();
    popups->Show("wood", 5, true, object);
    popups->Show("inventory:berry", -2, true, object);
    popups->Show("food", 3, false, nullptr);
    scene->ApplyPendingChanges();
    // The pointer is kept only to ask the registry about it later; after the run it must not be
    // followed.
    ui::CImageWidget* icon = Icons().front();
    EXPECT_GT(scene->GetChildren().size(), before);
    // Three seconds leave room for the second pop-up on the object, which starts half a second
    // after the first.
    Run(3.0f);
    EXPECT_EQ(scene->GetChildren().size(), before);
    EXPECT_FALSE(widget_test::CWidgetRegistry::GetInstance().IsLive(icon));
}

// A field object that only counts how often its selection is refreshed.
class CountingObject : public CBaseWidget, public IFieldObject {
public:
    static CountingObject* Create() { return CreateWidget<CountingObject>(); }
    SGamePoint* GetPoint() const override { return nullptr; }
    void SetPoint(SGamePoint*) override {}
    SGamePoint* GetP1() const override { return nullptr; }
    SGamePoint* GetP2() const override { return nullptr; }
    float GetPercent() const override { return 0.0f; }
    bool IsAvailable() const override { return true; }
    int GetObjectClass() const override { return 0; }
    std::string GetResourceId() const override { return "counting"; }
    bool PayRequirements(MissingList&, bool) override { return true; }
    CQuestMark* GetQuestMark() const override { return nullptr; }
    void SetSkin(const std::string&) override {}
    void LoadFromNode(const pugi::xml_node&) override {}
    void UpdateRequirements() override {}
    int GetFieldLayer() const override { return 0; }
    std::string GetInitScript() const override { return std::string(); }
    void RefreshSelection() override {
        ++refreshes;
        selectedDuringRefresh = CSceneDuskmoor::GetCurrent()->GetField().GetSelectedObject();
    }
    int refreshes = 0;
    // It starts as the object itself, so a null value later proves that a refresh ran and found
    // nothing selected.
    IFieldObject* selectedDuringRefresh = this;

private:
    // The constructor is private, and the friend declaration lets CreateWidget of the base class
    // call it.
    friend class CBaseWidget;
    CountingObject() = default;
};

// The hovered object must be refreshed exactly once, with the field's selection empty during the
// call and back in place afterwards. The selection is therefore read twice: inside
// RefreshSelection and after Show.
TEST_F(ResourcePopupsTest, ADeliveryRisesAtTheHouseAndRefreshesTheHoveredObject) {
    auto* hovered = CountingObject::Create();
    made.push_back(hovered);
    scene->GetField().SetSelectedObject(hovered);
    popups->Show("wood", 5, false, nullptr);
    ui::CImageWidget* icon = LastIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetPosition().x, house->position.x);
    EXPECT_EQ(icon->GetPosition().y, house->position.y);
    EXPECT_EQ(hovered->refreshes, 1);
    EXPECT_EQ(hovered->selectedDuringRefresh, nullptr);
    EXPECT_EQ(scene->GetField().GetSelectedObject(), hovered);
}

TEST_F(ResourcePopupsTest, ADeliveryWithoutAHousePointShowsNothingSaysSoAndTheStockStillRises) {
    scene->GetField().SetHousePoint(nullptr);
    const int before = scene->GetResources().GetCount(E_RESOURCE_WOOD);
    testing::internal::CaptureStdout();
    // The items are given through the object and not by calling Show, so the stock and the pop-up
    // are both put to the test. Output is captured around this call alone.
    object->GiveItems({SItemCount{"wood", 5}});
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Icons().empty());
    // The first check sees only children already in the scene; LastIcon applies pending changes
    // first and so would also find an icon that was still waiting to be added.
    EXPECT_EQ(LastIcon(), nullptr);
    std::vector<std::string> errors = ErrorLines(output);
    // Error lines on other matters are dropped, so the count of one covers only what is said about
    // pop-ups.
    std::erase_if(errors, [](const std::string& line) { return line.find("pop-up") == std::string::npos; });
    ASSERT_EQ(errors.size(), 1u) << output;
    EXPECT_NE(errors[0].find("no house point"), std::string::npos) << output;
    EXPECT_EQ(scene->GetResources().GetCount(E_RESOURCE_WOOD), before + 5);
}

}  // namespace
