/*
 * Runs the strategy guide: a list of level links on one side and the page of the chosen level on
 * the other. Init loads the layout, finds its widgets by tag and calls BuildList, which fills the
 * link list and opens standard level 1. A click on a link goes through OnLinkClicked to ShowLevel,
 * which throws the old page away and builds a new one; SelectLevel does the same from outside and
 * also scrolls the list. The two animation overrides call OnShown and OnHidden themselves, so
 * showing and hiding finish at once. The opener must be recorded before the window is added to a
 * parent, because that is when it gets hidden.
 */
#include "frontend/StrategyGuideWindow.h"

#include <string>
#include <utility>
#include <vector>

#include "core/EngineServices.h"
#include "core/Event.h"
#include "core/GameApplication.h"
#include "core/Localization.h"
#include "core/Logger.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "core/ValuesStore.h"
#include "gameplay/Ballance.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/ListViewWidget.h"
#include "ui/SliderWidget.h"
#include "ui/TextWidget.h"

namespace ui = QVX::stratum::ui;

namespace {

// The page's texts below the hints: the strategy sits this far under its caption.
constexpr float kHintsGap = 70.0f;
constexpr float kStrategyGap = 40.0f;
// Added after the measured height has been divided by the page's scale, so it is in the page's own
// units.
constexpr float kPageBottomGap = 10.0f;

void ReportMissing(const char* what) {
    QVX::GetLog().WriteError(std::string("Strategy guide: '") + CStrategyGuideWindow::kLayout + "' has no " + what +
                             "; the guide goes without it");
}

// Returns a reference, so the fallback is a static string that outlives the call.
const std::u16string& Text(const std::string& id) {
    static const std::u16string none;
    QVX::CLocalization* strings = QVX::SEngineServices::Get().strings;
    if (!strings) {
        QVX::SEngineServices::ReportMissing("string table", "strategy guide texts left empty");
        return none;
    }
    return strings->GetText(id);
}

// What a missing id gives, and what the table may say for "no hints": the page hides its hints
// box for either, whatever wording the table uses.
bool IsNoHints(const std::u16string& hints) {
    QVX::CLocalization* strings = QVX::SEngineServices::Get().strings;
    // Without a table the hints text came out empty, so it counts as no hints and the box is
    // hidden.
    if (!strings) return true;
    return hints == strings->GetText("default_text") || hints == strings->GetDefaultText();
}

// A null widget or one of another type fails the cast and is skipped, so callers pass lookup
// results without checking them.
void SetText(ui::CBaseWidget* widget, const std::u16string& text) {
    if (auto* label = dynamic_cast<ui::CTextWidget*>(widget)) label->SetText(text);
}

// Reads the leading digits only: "12" goes 1, then 12, and a name that starts with no digit gives
// 0. Stopping above 1000000 keeps the next multiplication by ten well inside int32_t.
int32_t LevelOfName(const std::string& name) {
    int32_t level = 0;
    for (char c : name) {
        if (c < '0' || c > '9') break;
        level = level * 10 + (c - '0');
        if (level > 1000000) break;
    }
    return level;
}

}  // namespace

CStrategyGuideWindow* CStrategyGuideWindow::s_instance = nullptr;
CStrategyGuideWindow::CollectiblesFactory CStrategyGuideWindow::s_collectiblesFactory;

CStrategyGuideWindow* CStrategyGuideWindow::GetInstance() {
    if (!s_instance) {
        // Kept out of the registry: it lives for the run, whichever scene holds it.
        s_instance = new CStrategyGuideWindow();
        s_instance->Init();
    }
    return s_instance;
}

// The shared pointer is emptied first, so GetInstance can't hand out the window while it is being
// torn down. The next GetInstance call builds a new guide.
void CStrategyGuideWindow::ReleaseShared() {
    CStrategyGuideWindow* window = std::exchange(s_instance, nullptr);
    if (!window) return;
    if (ui::CWindowWidget* collectibles = window->m_collectibles) {
        // The guide's own, whether shown in it or not.
        window->m_collectibles = nullptr;
        // Taken out of its parent before it is destroyed, so the guide's own teardown no longer
        // meets it among its children.
        if (collectibles->GetParent()) collectibles->GetParent()->RemoveChild(collectibles);
        collectibles->SetPersistent(false);
        collectibles->Destroy();
    }
    window->DestroyPersistent();
}

// The factory is shared by all guides and used at the first click on the collectibles button.
// Setting another one later doesn't replace a window that has already been made and kept.
void CStrategyGuideWindow::SetCollectiblesFactory(CollectiblesFactory factory) {
    s_collectiblesFactory = std::move(factory);
}

// Covers a guide deleted by another way than ReleaseShared: without this, GetInstance would go on
// returning the deleted window.
CStrategyGuideWindow::~CStrategyGuideWindow() {
    if (s_instance == this) s_instance = nullptr;
}

void CStrategyGuideWindow::Init() {
    m_opener = nullptr;
    DestroyChildren();
    // The value used when there is no config; IsMobile compares against it.
    m_edition = "desktop";
    if (const QVX::CValuesStore* config = QVX::CGameApplication::GetConfig()) config->GetString("edition", m_edition);
    CWindowWidget::Init();
    LoadFromXML(kLayout);
    SetPersistent(true);
    m_numbersPlaced = false;
    // Both would still point into the widget tree dropped above. They must be null before
    // BuildList, since Select re-enables whatever m_selected points to.
    m_page = nullptr;
    m_selected = nullptr;
    for (int tag : {kCloseTag, kCollectiblesTag}) {
        auto* button = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(tag, true));
        if (!button) {
            ReportMissing(tag == kCloseTag ? "close button 100" : "collectibles button 987");
            continue;
        }
        // Acts on the sender's tag, whatever it reports.
        button->SetCallback([this](ui::CBaseWidget* sender, ui::CButtonWidget_EventType) { OnButtonClicked(sender); });
    }
    // A missing widget is reported and left null. The methods below test these pointers, so the
    // guide goes on with the parts that the layout has.
    m_list = dynamic_cast<ui::CListViewWidget*>(GetChildByTag(kListTag, true));
    m_listSlider = dynamic_cast<ui::CSliderWidget*>(GetChildByTag(kListSliderTag, true));
    m_pageList = dynamic_cast<ui::CListViewWidget*>(GetChildByTag(kPageListTag, true));
    m_pageSlider = dynamic_cast<ui::CSliderWidget*>(GetChildByTag(kPageSliderTag, true));
    if (!m_list) ReportMissing("level list 1000");
    if (!m_listSlider) ReportMissing("list slider 101");
    if (!m_pageList) ReportMissing("page list 1100");
    if (!m_pageSlider) ReportMissing("page slider 102");
    BuildList();
}

// Headings are items of the same list as the links, so the order of calls in BuildList is the
// order in the list.
void CStrategyGuideWindow::AddHeading(const char* layout) {
    if (!m_list) return;
    ui::CBaseWidget* heading = ui::CBaseWidget::Create();
    heading->LoadFromXML(layout);
    m_list->AddItem(heading);
}

// Each link carries its identity in two names: the item has the set's name and its button the
// level number, so lux level 3 is an item "lux" with a button "3". OnLinkClicked and FindLink read
// them back, so they must change together. The caller checks that m_list exists.
void CStrategyGuideWindow::AddLinks(const char* setName, int count) {
    for (int n = 1; n <= count; ++n) {
        ui::CBaseWidget* link = ui::CBaseWidget::Create();
        link->LoadFromXML(kLinkLayout);
        SetText(link->GetChildByTag(kNumberTag, true), QVX::Utf8ToUtf16(std::to_string(n)));
        link->SetName(setName);
        m_list->AddItem(link);
        auto* button = dynamic_cast<ui::CButtonWidget*>(link->GetChildByTag(kLinkButtonTag, true));
        if (!button) {
            // All links come from the same layout, so the error is written for the first of a set
            // instead of up to 45 times.
            if (n == 1)
                QVX::GetLog().WriteError(std::string("Strategy guide: '") + kLinkLayout +
                                         "' has no link button 1400; the links do not open pages");
            continue;
        }
        button->AddEventListener(ui::ButtonEvent_Clicked, [this](const QVX::CEvent& event) { OnLinkClicked(event); });
        button->SetName(std::to_string(n));
        // Marks standard level 1, the page that BuildList opens at its end. The std::string makes
        // this a comparison of text, not of pointers.
        if (n == 1 && setName == std::string(kStandardName)) Select(button);
    }
}

void CStrategyGuideWindow::BuildList() {
    if (m_list) {
        AddHeading(kTitleLayout1);
        AddLinks(kStandardName, kStandardLevels);
        AddHeading(kTitleLayout2);
        AddLinks(kLuxName, kLuxLevels);
    }
    if (m_listSlider) {
        // On mobile the slider is hidden, takes no touches and is never tied to the list.
        if (IsMobile()) {
            m_listSlider->SetCatchTouch(false);
            m_listSlider->SetVisible(false);
        } else if (m_list) {
            m_list->SetSlider(m_listSlider);
        }
    }
    // Outside the test for the list, so a layout without one still gets a page.
    ShowLevel(1, false);
}

// The chosen link is marked by being disabled, and the previous one is enabled again, so one link
// at most is marked. Null just clears the mark.
void CStrategyGuideWindow::Select(ui::CButtonWidget* button) {
    if (m_selected) m_selected->SetDisabled(false);
    m_selected = button;
    if (m_selected) m_selected->SetDisabled(true);
}

void CStrategyGuideWindow::OnLinkClicked(const QVX::CEvent& event) {
    if (event.type != ui::ButtonEvent_Clicked) return;
    auto* button = dynamic_cast<ui::CButtonWidget*>(event.sender);
    if (!button) return;
    // The set comes from the name of the button's direct parent, the item that AddLinks named.
    // Anything but the lux name counts as the standard set.
    const bool lux = button->GetParent() && button->GetParent()->GetName() == kLuxName;
    ShowLevel(LevelOfName(button->GetName()), lux);
    Select(button);
}

// Both names must match, because levels 1 to 15 exist in both sets. Returns the list item, not its
// button; SelectLevel needs the item's position for scrolling.
ui::CBaseWidget* CStrategyGuideWindow::FindLink(int32_t level, bool lux) const {
    if (!m_list) return nullptr;
    const std::string set = lux ? kLuxName : kStandardName;
    const std::string name = std::to_string(level);
    for (ui::CBaseWidget* item : m_list->GetContainer()->GetChildren()) {
        if (item->GetName() != set) continue;
        ui::CBaseWidget* button = item->GetChildByTag(kLinkButtonTag, true);
        if (button && button->GetName() == name) return item;
    }
    return nullptr;
}

ui::CButtonWidget* CStrategyGuideWindow::FindLinkButton(int32_t level, bool lux) const {
    ui::CBaseWidget* link = FindLink(level, lux);
    return link ? dynamic_cast<ui::CButtonWidget*>(link->GetChildByTag(kLinkButtonTag, true)) : nullptr;
}

void CStrategyGuideWindow::SelectLevel(int32_t level, bool lux) {
    if (m_selected) m_selected->SetDisabled(false);
    if (ui::CBaseWidget* link = FindLink(level, lux)) {
        // FindLink found an item, so m_list can't be null here. The offset is the item's position
        // negated: a link at y 300 scrolls the list to -300.
        m_list->Scroll(-link->GetPosition().y);
        // The old link was enabled above, so Select has nothing left to undo.
        m_selected = nullptr;
        Select(dynamic_cast<ui::CButtonWidget*>(link->GetChildByTag(kLinkButtonTag, true)));
    }
    // Also runs when the list has no such link: the page changes, while the list stays where it
    // was and no link is marked.
    ShowLevel(level, lux);
}

// Each pass wraps one letter's marker, so "(A)" becomes "<color:FF2dc1dc>(A)</color>". The
// inserted tags hold no marker of another letter, so later passes leave them alone. Longer groups
// such as "(AB)" don't match.
std::u16string CStrategyGuideWindow::FormatStrategy(const std::u16string& text) {
    std::u16string out = QVX::ReplaceAll(text, u"\t", u" ");
    const std::u16string open = u"<color:" + QVX::Utf8ToUtf16(kMarkerColor) + u">";
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter) {
        const std::u16string marker = std::u16string(u"(") + letter + u")";
        out = QVX::ReplaceAll(out, marker, open + marker + u"</color>");
    }
    return out;
}

// Two passes: the first finds the last amount that isn't zero, the second joins the texts. For {0,
// 5, 0, 3} last is 3, giving the text of resource 1 with 5, the separator, the text of resource 3
// with 3, and the end text.
std::u16string CStrategyGuideWindow::StartResourcesText(int32_t level, bool lux) const {
    CBallance* ballance = CBallance::GetInstance();
    const std::vector<int32_t> amounts =
        (lux ? ballance->GetLuxLevel(level) : ballance->GetLevel(level)).startResources;
    // The size is no valid index, so it stands for "nothing found" and also covers an empty list.
    size_t last = amounts.size();
    for (size_t i = 0; i < amounts.size(); ++i)
        if (amounts[i] != 0) last = i;
    if (last == amounts.size()) return Text("sg_common_no_resources");
    std::u16string out;
    for (size_t i = 0; i < amounts.size(); ++i) {
        if (amounts[i] == 0) continue;
        out += QVX::ReplaceAll(Text("sg_start_res_" + std::to_string(i)), u"%s",
                               QVX::Utf8ToUtf16(std::to_string(amounts[i])), false);
        out += Text(i == last ? "sg_start_res_end" : "sg_start_res_separator");
    }
    return out;
}

void CStrategyGuideWindow::ShowLevel(int32_t level, bool lux) {
    m_shownLevel = level;
    m_shownLux = lux;
    if (m_pageList) m_pageList->ClearItems();
    m_page = ui::CBaseWidget::Create();
    m_page->LoadFromXML(kLevelLayout);

    // Level 3 reads "sg_3_strategy" and "sg_3_hints" in the standard set, "sg_lux_3_strategy" and
    // "sg_lux_3_hints" in the lux set.
    const std::string prefix = std::string(lux ? "sg_lux_" : "sg_") + std::to_string(level);
    const std::u16string strategy = Text(prefix + "_strategy");
    const std::u16string hints = Text(prefix + "_hints");
    ui::CBaseWidget* hintsText = m_page->GetChildByTag(kHintsTag, false);
    ui::CBaseWidget* hintsFrame = m_page->GetChildByTag(kHintsFrameTag, false);
    ui::CBaseWidget* below = m_page->GetChildByTag(kBelowHintsTag, false);
    ui::CBaseWidget* strategyText = m_page->GetChildByTag(kStrategyTag, false);
    SetText(hintsText, hints);
    m_hasHints = !IsNoHints(hints);

    if (auto* picture = dynamic_cast<ui::CImageWidget*>(m_page->GetChildByTag(kPictureTag, true)))
        picture->SetTexture(std::string("images/lux/sg/strategy/") + (lux ? "lux/" : "tarn/") + std::to_string(level) +
                            ".jpg");
    SetText(strategyText, FormatStrategy(strategy));
    SetText(m_page->GetChildByTag(kResourcesTag, false), StartResourcesText(level, lux));

    // Where the caption below the hints goes. Hints at y 100 with height 200 and scale 0.5 end at
    // 200; with the gap of 70 the caption lands at 270 and the strategy at 310. The hints text
    // must be set before this, as its height is measured here.
    float y = 0.0f;
    if (m_hasHints && hintsText) {
        if (hintsFrame) hintsFrame->SetVisible(true);
        hintsText->SetVisible(true);
        y = hintsText->GetPosition().y +
            hintsText->GetSize().y * hintsText->GetTransform().GetWorldTransform().scale.y + kHintsGap;
    } else {
        if (hintsText) hintsText->SetVisible(false);
        if (hintsFrame) {
            hintsFrame->SetVisible(false);
            // With no hints the caption moves up to where the box would have started.
            y = hintsFrame->GetPosition().y;
        }
    }
    if (below) below->SetPositionY(y);
    if (strategyText) {
        strategyText->SetPositionY(y + kStrategyGap);
        // The corners are read just below, so the bounds must first take in the new text and
        // position.
        strategyText->UpdateBounds();
        const float scale = m_page->GetTransform().GetWorldTransform().scale.y;
        // Turns the lower edge into the page's units: a corner at 600 with scale 0.5 gives 1200,
        // plus 10 for the gap. A zero scale would divide by zero, so the height is then left as it
        // is.
        if (scale != 0.0f) m_page->SetHeight(strategyText->GetCorners()[3].y / scale + kPageBottomGap);
    } else {
        QVX::GetLog().WriteError(std::string("Strategy guide: '") + kLevelLayout +
                                 "' has no strategy text 1000; the page keeps its height");
    }
    // Added only now, so the list receives the page with its final height.
    if (m_pageList) m_pageList->AddItem(m_page);

    if (m_pageSlider) {
        if (IsMobile()) {
            m_pageSlider->SetCatchTouch(false);
            m_pageSlider->SetVisible(false);
        } else if (m_pageList) {
            m_pageList->SetSlider(m_pageSlider);
        }
    }
    // Comes last, when the old page has left the list and the new one has already set its picture.
    if (QVX::CResourceManager* cache = QVX::SEngineServices::Get().cache) cache->ReleaseUnused();
}

void CStrategyGuideWindow::OnShown() {
    if (m_numbersPlaced || !m_list) return;
    // Moving the numbers takes them out of their links, so this must happen only once for each
    // built list; Init resets the flag.
    m_numbersPlaced = true;
    ui::CBaseWidget* container = m_list->GetContainer();
    // A copy, because MoveToParent adds children to this same container and would upset a loop
    // over the live list.
    const std::vector<ui::CBaseWidget*> items = container->GetChildren();
    for (ui::CBaseWidget* link : items) {
        ui::CBaseWidget* number = link->GetChildByTag(kNumberTag, true);
        if (!number) continue;
        ui::CBaseWidget* button = link->GetChildByTag(kLinkButtonTag, true);
        // Read before the move, while it is still relative to the link.
        const QVX::Vector before = number->GetPosition();
        number->MoveToParent(container, true);
        number->SetHotSpot(QVX::HS_UL, QVX::Vector());
        number->UpdateLayout();
        // Adds up the offsets the number loses by leaving its link. Number at (2, 3), link at (0,
        // 100), button at (10, 5) with size (40, 20): the result is (32, 118).
        QVX::Vector at = before + link->GetPosition();
        if (button) {
            const QVX::Vector size = button->GetSize();
            at = at + button->GetPosition() + QVX::Vector(size.x / 2.0f, size.y / 2.0f, 0.0f);
        }
        number->SetPosition(at);
    }
}

void CStrategyGuideWindow::OnAddedToParent() {
    if (m_opener) m_opener->SetVisible(false);
}

void CStrategyGuideWindow::OnHidden() {
    if (ui::CBaseWidget* parent = GetParent()) parent->RemoveChild(this);
    if (m_opener) m_opener->SetVisible(true);
    // Forgotten after each closing, so whoever opens the guide next must call SetOpener again.
    m_opener = nullptr;
}

// Undoes the zero alpha and zero scale that PlayHideAnimation leaves behind, then reports the end
// of showing itself, since no animation runs that could do it.
void CStrategyGuideWindow::PlayShowAnimation() {
    QVX::Color color = GetColor();
    color.SetA(255);
    SetColor(color, false);
    SetScaleOne(1.0f);
    OnShown();
}

void CStrategyGuideWindow::PlayHideAnimation() {
    QVX::Color color = GetColor();
    color.SetA(0);
    SetColor(color, false);
    SetScaleOne(0.0f);
    OnHidden();
}

void CStrategyGuideWindow::OnButtonClicked(ui::CBaseWidget* sender) {
    if (!sender) return;
    if (sender->GetTag() == kCloseTag) Hide();
    if (sender->GetTag() == kCollectiblesTag) OpenCollectibles();
}

// The window is made at the first click and kept. If the factory returns null nothing is stored,
// so the next click tries again.
void CStrategyGuideWindow::OpenCollectibles() {
    if (!m_collectibles) {
        if (!s_collectiblesFactory) {
            QVX::GetLog().WriteError("Strategy guide: no collectibles window is installed; the button does nothing");
            return;
        }
        m_collectibles = s_collectiblesFactory();
        if (!m_collectibles) return;
    }
    // The window may be held by another parent, so it is taken from there before it is added here.
    if (m_collectibles->GetParent() != this) {
        if (m_collectibles->GetParent()) m_collectibles->GetParent()->RemoveChild(m_collectibles);
        AddChild(m_collectibles);
    }
    m_collectibles->Show();
}
