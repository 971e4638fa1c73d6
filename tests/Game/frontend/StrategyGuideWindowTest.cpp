// The strategy guide on the sample layouts and strings, headless: the links, the level pages
// with their markers, hints and start stock, the opener hidden meanwhile, and the way in from
// the pause window of a level being played.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "FrontEndWindowTestSupport.h"
#include "core/Event.h"
#include "core/StringUtils.h"
#include "frontend/StrategyGuideWindow.h"
#include "gameplay/Ballance.h"
#include "gameplay/PauseWindow.h"
#include "gameplay/SceneDuskmoor.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/ListViewWidget.h"
#include "ui/SliderWidget.h"

namespace front_end_test {
namespace {

namespace ui = QVX::stratum::ui;
using Guide = CStrategyGuideWindow;

// Levels the balance file does not list: their records are the tests' to fill.
constexpr int kSpareLevel = 44;
// The hints test takes this level's hints id out of the string table, while kSpareLevel's id stays
// and gets the default text, so the two levels reach the hidden hints by different ways.
constexpr int kOtherSpareLevel = 43;

// Tests put the shared guide under root, a plain widget of canvas size below the scene manager's
// own root. The guide is one instance for the whole program, so whatever a test does to it or to
// the balance has to be undone in TearDown.
class StrategyGuideWindowTest : public FrontEndWindowTest {
protected:
    void SetUp() override {
        FrontEndWindowTest::SetUp();
        root = CBaseWidget::Create();
        root->SetSize(canvas);
        root->SetCatchTouch(true);
        scenes->GetRoot()->AddChild(root);
        Frame();
    }
    void TearDown() override {
        // Tests write start stocks straight into the balance singleton; reading it again keeps
        // those amounts out of the next test.
        CBallance::GetInstance()->Reload();
        Guide::ReleaseShared();
        CPauseWindow::ReleaseShared();
        root->Destroy();
        // The factory a test installs holds references to that test's local variables, which are
        // gone by now. Clearing it keeps a later guide from calling it.
        Guide::SetCollectiblesFactory(nullptr);
        FrontEndWindowTest::TearDown();
    }
    // The sample strings with these ids added or replaced.
    void WithStrings(std::initializer_list<std::pair<const char*, const char*>> extra) {
        // Each call parses the sample file anew and edits only this copy in memory. The file on
        // disk is never written, and a second call starts again from the sample texts, not from
        // the first call's edits.
        pugi::xml_document doc;
        // A failed ASSERT leaves only the function it stands in and needs a void return type, so
        // this helper can't hand a result back to the test.
        ASSERT_TRUE(doc.load_file((std::string(MORVANE_SOURCE_DIR) + "/Resources/xml/strings.xml").c_str()));
        pugi::xml_node table = doc.document_element().child("strings");
        for (const auto& [id, text] : extra) {
            pugi::xml_node s = table.find_child_by_attribute("s", "key", id);
            if (!text) {  // no text: the id leaves the table
                // pugixml ignores a null node here, so taking out an id that the table doesn't
                // have is harmless.
                table.remove_child(s);
                continue;
            }
            if (!s) {
                s = table.append_child("s");
                s.append_attribute("key") = id;
            }
            // Assigning to a missing attribute does nothing in pugixml, so a new entry needs its
            // "en" first. An entry that was already there keeps its other attributes; just the
            // English text changes.
            if (!s.attribute("en")) s.append_attribute("en");
            s.attribute("en") = text;
        }
        strings.LoadDocument(doc.document_element());
    }
    // Also used to open the guide a second time after Hide: the same instance is added to root
    // again. The frame after Show gives the window an update before the test looks at it.
    Guide* Open() {
        Guide* guide = Guide::GetInstance();
        root->AddChild(guide);
        guide->Show();
        Frame();
        return guide;
    }
    // Judged by the face being drawn, not by a flag. The check for a null current image matters:
    // without it a button with neither picture would compare null with null and count as disabled.
    // A null widget or one that is no button gives false.
    static bool Disabled(CBaseWidget* widget) {
        auto* button = dynamic_cast<ui::CButtonWidget*>(widget);
        return button && button->GetCurrentImage() && button->GetCurrentImage() == button->GetDisabledImage();
    }
    // Asks the guide for its page on each call, so the child found belongs to the page shown at
    // that moment.
    static CBaseWidget* PageChild(Guide* guide, int tag) { return guide->GetPage()->GetChildByTag(tag, false); }
    static std::u16string PageText(Guide* guide, int tag) {
        auto* text = dynamic_cast<CTextWidget*>(PageChild(guide, tag));
        // A missing or wrong widget gives a text that no expectation uses, so the comparison fails
        // with something readable instead of reading through a null pointer.
        return text ? text->GetText() : u"<no text>";
    }
    static std::string Picture(Guide* guide) {
        auto* image = dynamic_cast<ui::CImageWidget*>(guide->GetPage()->GetChildByTag(Guide::kPictureTag, true));
        return image ? image->GetTexturePath() : "<no picture>";
    }
    // Sends the event straight to the button with itself as sender, without pointer or frame. That
    // lets a test choose the event type, such as ClickedDisabled, whatever the state of the
    // button.
    static void ClickEvent(CBaseWidget* button, int type) {
        ASSERT_NE(button, nullptr);
        QVX::CEvent event(type);
        event.sender = button;
        button->DispatchEvent(event);
    }
    std::u16string Text(const char* id) { return strings.GetText(id); }

    CBaseWidget* root = nullptr;
};

TEST_F(StrategyGuideWindowTest, OpensOnLevelOneWithItsLinkDisabled) {
    Guide* guide = Open();
    // Nothing asked for a level before Show, so this is the guide's own starting page.
    EXPECT_EQ(guide->GetShownLevel(), 1);
    EXPECT_FALSE(guide->IsShownLux());
    ui::CButtonWidget* first = guide->FindLinkButton(1, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(guide->GetSelectedLink(), first);
    EXPECT_TRUE(Disabled(first));
    // Both lists have a link numbered 1. Only the standard one may look selected, so the number
    // alone must not decide it.
    EXPECT_FALSE(Disabled(guide->FindLinkButton(1, true)));
    // 45 standard links and 15 lux links, nothing beyond.
    EXPECT_NE(guide->FindLink(45, false), nullptr);
    EXPECT_EQ(guide->FindLink(46, false), nullptr);
    EXPECT_NE(guide->FindLink(15, true), nullptr);
    EXPECT_EQ(guide->FindLink(16, true), nullptr);

    EXPECT_EQ(Picture(guide), "images/lux/sg/strategy/tarn/1.jpg");
    EXPECT_EQ(PageText(guide, Guide::kHintsTag), Text("sg_1_hints"));
    EXPECT_TRUE(guide->HasHints());
    EXPECT_EQ(PageText(guide, Guide::kResourcesTag), u"20 food, 10 wood.");
    EXPECT_EQ(guide->GetPageList()->GetContainer()->GetChildren().size(), 1u) << "one page at a time";
}

TEST_F(StrategyGuideWindowTest, ClickingTheLuxLinkThreeShowsItsPageAndMovesTheSelection) {
    Guide* guide = Open();
    ui::CButtonWidget* first = guide->FindLinkButton(1, false);
    ui::CButtonWidget* lux3 = guide->FindLinkButton(3, true);
    // Only a click acts, not a click on a disabled face.
    ClickEvent(lux3, ui::ButtonEvent_ClickedDisabled);
    // lux3 is not the selected link, so its page would have opened if the event type were ignored.
    EXPECT_EQ(guide->GetShownLevel(), 1);

    ClickEvent(lux3, ui::ButtonEvent_Clicked);
    EXPECT_EQ(guide->GetShownLevel(), 3);
    EXPECT_TRUE(guide->IsShownLux());
    EXPECT_EQ(Picture(guide), "images/lux/sg/strategy/lux/3.jpg");
    EXPECT_EQ(guide->GetSelectedLink(), lux3);
    EXPECT_TRUE(Disabled(lux3));
    // The link left behind must get its normal face back, or two links would look selected at
    // once.
    EXPECT_FALSE(Disabled(first));
    EXPECT_EQ(guide->GetPageList()->GetContainer()->GetChildren().size(), 1u);
}

TEST_F(StrategyGuideWindowTest, APointerClickOnALinkOpensItsLevel) {
    Guide* guide = Open();
    // Goes through the pointer, unlike ClickEvent, so it also covers the link being reachable on
    // the canvas and taking the touch.
    Click(guide->FindLinkButton(2, false));
    Frame();
    EXPECT_EQ(guide->GetShownLevel(), 2);
    EXPECT_FALSE(guide->IsShownLux());
    EXPECT_EQ(PageText(guide, Guide::kHintsTag), Text("sg_2_hints"));
    EXPECT_TRUE(Disabled(guide->FindLinkButton(2, false)));
}

TEST_F(StrategyGuideWindowTest, HintMarkersAreColouredAndTabsBecomeSpaces) {
    // The text holds two true markers, a tab between words, and two near misses: a small letter
    // and a marker without its opening bracket.
    WithStrings({{"sg_44_strategy", "Take (B)\tthen (B) again, not (b) or B)."}});
    Guide* guide = Guide::GetInstance();
    guide->ShowLevel(kSpareLevel, false);
    auto* text = dynamic_cast<CTextWidget*>(PageChild(guide, Guide::kStrategyTag));
    ASSERT_NE(text, nullptr);
    const std::u16string shown = u"Take (B) then (B) again, not (b) or B).";
    EXPECT_EQ(text->GetText(), shown);
    std::vector<int32_t> coloured;
    // The colour map has one entry for each coloured character, keyed by its index in the shown
    // text. Collecting the keys as they come also checks that they are in rising order.
    for (const auto& [index, color] : text->GetColorMap()) {
        coloured.push_back(index);
        EXPECT_EQ(color.GetPackedColor(), 0xFF2dc1dcu) << "at " << index;
    }
    // Here a is 5 and b is 14, so the coloured indexes are 5, 6, 7, 14, 15 and 16. The search for
    // b starts at a + 1 so as not to find the first marker again. As the tab became a single
    // space, the later indexes didn't shift.
    const int32_t a = int32_t(shown.find(u"(B)")), b = int32_t(shown.find(u"(B)", a + 1));
    EXPECT_EQ(coloured, (std::vector<int32_t>{a, a + 1, a + 2, b, b + 1, b + 2}));
}

// The place in the list names the resource: 0 food, 1 wood, 2 stone, 3 iron, 4 gold. So {0, 50, 0,
// 20, 0} reads as 50 wood and 20 iron. Zero amounts are left out, and an empty list reads the same
// as five zeros.
TEST_F(StrategyGuideWindowTest, TheStartStockListsTheNonZeroAmountsFromTheBalance) {
    const struct {
        std::vector<int32_t> amounts;
        std::u16string shown;
    } cases[] = {
        {{0, 50, 0, 20, 0}, u"50 wood, 20 iron."},
        {{7, 0, 0, 0, 3}, u"7 food, 3 gold."},
        {{0, 0, 0, 0, 0}, u"Nothing to gather here."},
        {{}, u"Nothing to gather here."},
    };
    Guide* guide = Guide::GetInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(QVX::Utf16ToUtf8(c.shown));
        CBallance::GetInstance()->GetLevel(kSpareLevel).startResources = c.amounts;
        // Every case shows the same level again, so the page has to read the balance anew each
        // time and can't be kept because the level number is unchanged.
        guide->ShowLevel(kSpareLevel, false);
        EXPECT_EQ(PageText(guide, Guide::kResourcesTag), c.shown);
    }
    // The lux table answers for lux levels.
    CBallance::GetInstance()->GetLuxLevel(kSpareLevel).startResources = {0, 0, 9, 0, 0};
    // The standard record of this level was left empty by the last case, so "9 stone." can come
    // only from the lux record.
    guide->ShowLevel(kSpareLevel, true);
    EXPECT_EQ(PageText(guide, Guide::kResourcesTag), u"9 stone.");
}

// The table's "no hints" text, whatever it reads, and a level without a hints id both hide the
// hints; before, only the literal "default_text" did, so a table saying "No hints yet" showed it.
TEST_F(StrategyGuideWindowTest, ALevelWithoutHintsHidesThemAndMovesTheStrategyUp) {
    WithStrings({{"default_text", "No hints yet"}, {"sg_44_hints", "No hints yet"}, {"sg_43_hints", nullptr}});
    Guide* guide = Guide::GetInstance();
    // The same guide goes through both levels: the first has a hints text equal to the default
    // one, the second has no hints id at all.
    for (int level : {kSpareLevel, kOtherSpareLevel}) {
        SCOPED_TRACE(level);
        guide->ShowLevel(level, false);
        EXPECT_FALSE(guide->HasHints());
        EXPECT_FALSE(PageChild(guide, Guide::kHintsTag)->IsVisible());
        EXPECT_FALSE(PageChild(guide, Guide::kHintsFrameTag)->IsVisible());
        const float top = PageChild(guide, Guide::kHintsFrameTag)->GetPosition().y;
        // With the hints hidden, the part below them takes the place of their frame, and the
        // strategy text keeps its distance of 40 under it.
        EXPECT_FLOAT_EQ(PageChild(guide, Guide::kBelowHintsTag)->GetPosition().y, top);
        EXPECT_FLOAT_EQ(PageChild(guide, Guide::kStrategyTag)->GetPosition().y, top + 40.0f);
    }

    // The same guide goes on to a level with hints, so what the spare levels hid and moved up must
    // be shown and moved down again.
    guide->ShowLevel(1, false);
    EXPECT_TRUE(guide->HasHints());
    CBaseWidget* hints = PageChild(guide, Guide::kHintsTag);
    EXPECT_TRUE(hints->IsVisible());
    EXPECT_TRUE(PageChild(guide, Guide::kHintsFrameTag)->IsVisible());
    // The part below follows the height of the hints text. With hints at y 100 and 60 high it
    // would stand at 230, and the strategy text at 270.
    const float below = hints->GetPosition().y + hints->GetSize().y + 70.0f;
    EXPECT_GT(hints->GetSize().y, 0.0f);
    EXPECT_FLOAT_EQ(PageChild(guide, Guide::kBelowHintsTag)->GetPosition().y, below);
    EXPECT_FLOAT_EQ(PageChild(guide, Guide::kStrategyTag)->GetPosition().y, below + 40.0f);
    // The page ends 10 below the strategy text.
    CBaseWidget* strategy = PageChild(guide, Guide::kStrategyTag);
    EXPECT_NEAR(guide->GetPage()->GetSize().y,
                strategy->GetPosition().y + strategy->GetSize().y + 10.0f, 0.5f);
}

TEST_F(StrategyGuideWindowTest, TheNumbersMoveAboveTheLinksOnceWhenFirstShown) {
    Guide* guide = Guide::GetInstance();
    CBaseWidget* link = guide->FindLink(1, false);
    CBaseWidget* number = link->GetChildByTag(Guide::kNumberTag, true);
    CBaseWidget* button = guide->FindLinkButton(1, false);
    ASSERT_NE(number, nullptr);
    // Must be worked out before Open, which moves the number. The sum turns the number's place
    // inside its link into one in the list's container; a button of 40 by 20 would add (20, 10)
    // for its middle on top of the three positions.
    const Vector expected = number->GetPosition() + link->GetPosition() + button->GetPosition() +
                            Vector(button->GetSize().x / 2.0f, button->GetSize().y / 2.0f, 0.0f);
    Open();
    CBaseWidget* container = guide->GetList()->GetContainer();
    EXPECT_EQ(number->GetParent(), container);
    EXPECT_EQ(number->GetHotSpotType(), int32_t(QVX::HS_UL));
    EXPECT_EQ(number->GetPosition(), expected);
    EXPECT_EQ(link->GetChildByTag(Guide::kNumberTag, true), nullptr);
    const size_t children = container->GetChildren().size();
    // There are 45 standard and 15 lux links, and 60 numbers, one for each link, now beside the
    // links instead of inside them. The other 2 are further children of the container.
    EXPECT_EQ(children, 2u + 45u + 15u + 60u);

    guide->Hide();
    Frame();
    // The second opening must not move the numbers again: that would add the offsets twice or
    // change the count of children.
    Open();
    EXPECT_EQ(container->GetChildren().size(), children);
    EXPECT_EQ(number->GetPosition(), expected);
}

TEST_F(StrategyGuideWindowTest, AnOpenerIsHiddenUntilTheGuideCloses) {
    // What the extras window does: its button adds the guide, records itself and shows it.
    CBaseWidget* opener = CBaseWidget::Create();
    opener->SetSize(canvas);
    opener->SetCatchTouch(true);
    root->AddChild(opener);
    ui::CButtonWidget* open = ui::CButtonWidget::Create();
    open->SetTextures("images/buttons/blue/");
    opener->AddChild(open);
    open->SetCallback([this, opener](CBaseWidget*, ui::CButtonWidget_EventType) {
        Guide* guide = Guide::GetInstance();
        root->AddChild(guide);
        // The opener is recorded before Show, and the guide is already a child of root by then,
        // not of the opener, so hiding the opener doesn't hide the guide with it.
        guide->SetOpener(opener);
        guide->Show();
    });
    Frame();
    Click(open);
    Frame();
    Guide* guide = Guide::GetInstance();
    ASSERT_EQ(guide->GetParent(), root);
    EXPECT_FALSE(opener->IsVisible());
    EXPECT_EQ(guide->GetShownLevel(), 1) << "the title's opener keeps the shown level";

    Click(guide->GetChildByTag(Guide::kCloseTag, true));
    Frame();
    EXPECT_EQ(guide->GetParent(), nullptr);
    EXPECT_TRUE(opener->IsVisible());
    // The guide forgets the opener on closing, so it keeps no pointer to a widget that may be
    // destroyed before the next opening.
    EXPECT_EQ(guide->GetOpener(), nullptr);
}

TEST_F(StrategyGuideWindowTest, FromAGameAtLuxSevenThePauseWindowOpensItScrolledToLinkSeven) {
    // Fills the slot behind the pause window's guide button; the button's visibility is checked
    // below before it is used.
    InstallFrontEndWindows();
    CSceneDuskmoor* scene = CSceneDuskmoor::Create();
    // The level and its lux flag are set before the pause window opens. The guide is never told
    // them by the test, so it has to get 7 and lux by way of the game.
    scene->SetLevelId(7);
    scene->SetLuxLevel(true);
    root->AddChild(scene);
    CPauseWindow* pause = CPauseWindow::GetShared();
    scene->AddChild(pause);
    pause->Show();
    Frame();
    CBaseWidget* guideButton = pause->GetChildByTag(CPauseWindow::kGuideButtonTag, true);
    ASSERT_NE(guideButton, nullptr);
    ASSERT_TRUE(guideButton->IsVisible()) << "the slot is installed";
    auto* button = dynamic_cast<ui::CButtonWidget*>(guideButton);
    button->GetCallback()(button, ui::ButtonEvent_Clicked);
    Frame();

    Guide* guide = Guide::GetInstance();
    EXPECT_EQ(guide->GetParent(), pause);
    EXPECT_TRUE(guide->IsShown());
    EXPECT_EQ(guide->GetShownLevel(), 7);
    EXPECT_TRUE(guide->IsShownLux());
    CBaseWidget* link = guide->FindLink(7, true);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(guide->GetSelectedLink(), guide->FindLinkButton(7, true));
    EXPECT_TRUE(Disabled(guide->FindLinkButton(7, true)));
    EXPECT_FALSE(Disabled(guide->FindLinkButton(1, false)));
    // Scrolled as far as the list goes towards it: the link is in view.
    ui::CListViewWidget* list = guide->GetList();
    // A link's position is relative to the container, which moves up as the list scrolls. With the
    // container at -120 and the link at 300, the link's top stands 180 below the top of the list.
    const float top = list->GetContainer()->GetPosition().y + link->GetPosition().y;
    // A container still at 0 would mean that the list never scrolled, and a link that happened to
    // be in view would prove nothing.
    EXPECT_LT(list->GetContainer()->GetPosition().y, 0.0f);
    EXPECT_GE(top, 0.0f);
    EXPECT_LE(top + link->GetSize().y, list->GetSize().y);

    guide->Hide();
    Frame();
    // Asks the registry first, since the scene may be gone already and a dead pointer must not be
    // destroyed again.
    if (CWidgetRegistry::GetInstance().IsLive(scene)) scene->Destroy();
    Frame();
}

TEST_F(StrategyGuideWindowTest, TheMobileEditionHidesBothScrollBars) {
    // Set before GetInstance because the guide settles its scroll bars when it is made: the checks
    // below run without Show or a frame.
    app.GetConfigStore().SetString("edition", "mobile");
    Guide* guide = Guide::GetInstance();
    for (ui::CSliderWidget* slider : {guide->GetListSlider(), guide->GetPageSlider()}) {
        ASSERT_NE(slider, nullptr);
        EXPECT_FALSE(slider->IsVisible());
        EXPECT_FALSE(slider->IsCatchTouch());
    }
    EXPECT_EQ(guide->GetList()->GetSlider(), nullptr);
    EXPECT_EQ(guide->GetPageList()->GetSlider(), nullptr);
    // The instance made for mobile would be handed out again, so it has to go before the other
    // edition can show.
    Guide::ReleaseShared();
    app.GetConfigStore().SetString("edition", "desktop");
    guide = Guide::GetInstance();
    EXPECT_EQ(guide->GetList()->GetSlider(), guide->GetListSlider());
    EXPECT_EQ(guide->GetPageList()->GetSlider(), guide->GetPageSlider());
}

TEST_F(StrategyGuideWindowTest, TheCollectiblesButtonOpensOneKeptWindowInTheGuide) {
    int made = 0;
    ui::CWindowWidget* collectibles = nullptr;
    // Has to be in place before the button is pressed. It counts its calls and hands out the
    // window through references to this test's locals.
    Guide::SetCollectiblesFactory([&made, &collectibles] {
        ++made;
        collectibles = ui::CWindowWidget::Create();
        return collectibles;
    });
    Guide* guide = Open();
    auto* button = dynamic_cast<ui::CButtonWidget*>(guide->GetChildByTag(Guide::kCollectiblesTag, true));
    ASSERT_NE(button, nullptr);
    button->GetCallback()(button, ui::ButtonEvent_Clicked);
    // A press on the disabled face must not make a second window; the count stays at 1.
    button->GetCallback()(button, ui::ButtonEvent_ClickedDisabled);
    Frame();
    EXPECT_EQ(made, 1);
    ASSERT_NE(collectibles, nullptr);
    EXPECT_EQ(collectibles->GetParent(), guide);
    EXPECT_TRUE(collectibles->IsShown());
}

}  // namespace
}  // namespace front_end_test
