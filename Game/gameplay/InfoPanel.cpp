/*
 * Fills, places and fades the panel through action queues that it adds as its own children. Show
 * starts a queue that runs the stored content callback, places the panel and then fades it in,
 * while Hide destroys that queue and fades the panel out. A content callback clears the lines,
 * sets captions and items, and calls Layout last, since Layout measures what the others set and
 * Place needs the size that Layout leaves. The two animation pointers name the queues still
 * running, and they are nulled when a queue finishes or is destroyed.
 */
#include "gameplay/InfoPanel.h"

#include <algorithm>
#include <cmath>

#include "core/EngineServices.h"
#include "core/InputManager.h"
#include "core/Localization.h"
#include "core/Logger.h"
#include "core/StringUtils.h"
#include "core/ValuesStore.h"
#include "gameplay/GameResources.h"
#include "gameplay/Inventory.h"
#include "gameplay/ItemNames.h"
#include "gameplay/LayoutValues.h"
#include "gameplay/SceneDuskmoor.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "managers/WidgetRegistry.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

namespace ui = QVX::stratum::ui;
namespace helpers = QVX::stratum::helpers;
using QVX::Color;
using QVX::SEngineServices;
using QVX::Vector;
using QVX::stratum::managers::CWidgetRegistry;

namespace {

constexpr const char* kIconFolder = "images/hud/tools/";

// The caption text and whether it is drawn in the enough colour, by kind; kind 7 takes the
// caller's text and the message colour.
struct SCaptionKind {
    const char* text;
    bool enough;
};
// SetLineCaption indexes this by kind, so a row's place is its kind: rows 0 to 6, with row 3 the
// broken line. A new row in the middle would shift the meaning of those after it.
constexpr SCaptionKind kCaptionKinds[] = {
    {"info_panel_need", false},
    {"game_object_description_stock", true},
    {"info_panel_gives", true},
    {"game_object_description_broken", false},
    {"game_object_description_repair", false},
    {"game_object_description_will_give", true},
    {"game_object_description_upgrade", true},
};

// A missing widget counts as 0 wide, so Layout can add up widths without checking each part.
float ScaledWidth(const ui::CBaseWidget* widget) { return widget ? widget->GetSize().x * widget->GetScale().x : 0.0f; }

// An empty text leaves `out` untouched, so a layout without the colour keeps the member's initial
// one.
void ReadColor(const QVX::CValuesStore& values, const char* id, Color& out) {
    std::string text;
    values.GetString(id, text);
    if (!text.empty()) out.Parse(text);
}

}  // namespace

CInfoPanel* CInfoPanel::Create() { return CreateWidget<CInfoPanel>(); }

CInfoPanel::~CInfoPanel() = default;

// The layout is loaded before FindParts, which searches the children it creates. Opacity 0 lets
// the first show fade in from nothing.
void CInfoPanel::Init() {
    CBaseWidget::Init();
    LoadFromXML(kLayoutPath);
    ReadValues();
    FindParts();
    SetOpacity(0.0f);
    SetHotSpot(kHotSpotAbove, Vector());
    m_content = nullptr;
    m_contentOwner = nullptr;
    m_contentOwnerSerial = 0;
}

void CInfoPanel::ReadValues() {
    QVX::CValuesStore values;
    if (!LoadLayoutValues(kLayoutPath, values, "the info panel keeps white texts")) return;
    ReadColor(values, "color_message", m_messageColor);
    ReadColor(values, "color_enough", m_enoughColor);
    ReadColor(values, "color_not_enough", m_notEnoughColor);
    values.GetFloat("line_items_spacing", m_itemsSpacing);
}

void CInfoPanel::FindParts() {
    std::string missing;
    // A part is listed as missing only when its parent exists. If caption 402 is absent, the
    // report says 402 once and leaves out its five icons and five counts.
    const auto find = [&missing](Widget* parent, int tag, const std::string& name) -> Widget* {
        Widget* found = parent ? parent->GetChildByTag(tag, false) : nullptr;
        if (!found && parent) missing += " " + name;
        return found;
    };
    m_backdrop = find(this, kBackdropTag, "200");
    m_title = dynamic_cast<ui::CTextWidget*>(find(this, kTitleTag, "400"));
    m_message = dynamic_cast<ui::CTextWidget*>(find(this, kMessageTag, "500"));
    for (int i = 0; i < kLineCount; ++i) {
        SLine& line = m_lines[i];
        const std::string lineName = std::to_string(kFirstCaptionTag + i);
        line.caption = dynamic_cast<ui::CTextWidget*>(find(this, kFirstCaptionTag + i, lineName));
        for (int slot = 0; slot < kItemCount; ++slot) {
            // Names follow the nesting: "401/2/0" is the count inside the third icon of the first
            // line. Counts are children of their icons and icons children of the caption, which
            // Layout relies on when it positions them.
            const std::string slotName = lineName + "/" + std::to_string(slot);
            line.icons[slot] = dynamic_cast<ui::CImageWidget*>(find(line.caption, slot, slotName));
            line.counts[slot] = dynamic_cast<ui::CTextWidget*>(find(line.icons[slot], 0, slotName + "/0"));
        }
    }
    // A file that could not be read has been reported by the loader already.
    if (!missing.empty() && !GetChildren().empty())
        QVX::GetLog().WriteError(std::string("Info panel: '") + kLayoutPath + "' lacks the parts" + missing +
                                 "; the panel shows without them");
}

// ---- showing and hiding ----

void CInfoPanel::SetContentCallback(ContentCallback callback) { SetContentCallback(std::move(callback), nullptr); }

// The serial is kept beside the pointer because an address alone cannot tell a released owner from
// a later widget at the same place. A null owner stores 0 and skips the check in RunContent.
void CInfoPanel::SetContentCallback(ContentCallback callback, const Widget* owner) {
    m_content = std::move(callback);
    m_contentOwner = owner;
    m_contentOwnerSerial = owner ? CWidgetRegistry::GetInstance().GetSerial(owner) : 0;
}

// Takes the member by reference and nulls it, so the next Show or Hide does not destroy the same
// queue twice.
void CInfoPanel::DestroyAnimation(helpers::CActionQueue*& animation) {
    if (!animation) return;
    animation->Destroy();
    animation = nullptr;
}

void CInfoPanel::Show(const Vector& position, bool immediate) {
    // A delayed show leaves a running hide alone: its 0.16 s fade fits within the 0.5 s wait. An
    // immediate one would have both queues changing the opacity at once.
    if (immediate) DestroyAnimation(m_hideAnimation);
    // A show still running for an earlier point is superseded: its content is this one's now.
    DestroyAnimation(m_showAnimation);
    helpers::CActionQueue* queue = helpers::CActionQueue::Create();
    if (!immediate) queue->AddAction(helpers::CSleepAction::Create(kShowDelaySeconds));
    queue->AddAction(helpers::CCallbackAction::Create([this, queue] {
        // On false, Hide has already destroyed this queue through m_showAnimation, so nothing may
        // be appended to it.
        if (!RunContent()) return;
        // Appended now, so a called-off show never fades in; the walk reaches them by index.
        queue->AddAction(helpers::CShowAction::Create(this, kFadeEasing, kFadeSeconds, -1.0f));
        queue->AddAction(helpers::CCallbackAction::Create([this, queue] {
            // Cleared only while it still names this queue, so an older queue cannot wipe the
            // pointer to a newer one.
            if (m_showAnimation == queue) m_showAnimation = nullptr;
            queue->Destroy();
        }));
    }));
    m_showAnimation = queue;
    AddChild(queue);
    // Read by Place when the queue reaches its content step, not here, so the point outlives the
    // delay.
    m_requested = position;
}

void CInfoPanel::Hide() {
    // A fade-out under way is left to finish. Starting another would put two hide actions on the
    // same opacity, so only the waiting show is dropped.
    if (m_hideAnimation) {
        DestroyAnimation(m_showAnimation);
        return;
    }
    DestroyAnimation(m_showAnimation);
    helpers::CActionQueue* queue = helpers::CActionQueue::Create();
    queue->AddAction(helpers::CHideAction::Create(this, kFadeEasing, kFadeSeconds, -1.0f));
    queue->AddAction(helpers::CCallbackAction::Create([this, queue] {
        if (m_hideAnimation == queue) m_hideAnimation = nullptr;
        queue->Destroy();
    }));
    m_hideAnimation = queue;
    AddChild(queue);
}

void CInfoPanel::ShowMessage(const std::string& id) {
    // The id is captured by copy, because the callback runs from the queue after this call has
    // returned. With every caption hidden by ClearLines, Layout counts no lines and so shows the
    // message instead of the title.
    SetContentCallback([this, id] {
        ClearLines();
        if (m_message) m_message->SetText(Localised(id));
        Layout();
    });
    Vector at;
    if (QVX::CInputManager* input = SEngineServices::Get().input)
        at = input->GetMousePosition();
    else
        SEngineServices::ReportMissing("input", "the info panel's message shows at the canvas centre");
    Show(at + Vector(0.0f, kMessageOffsetY, 0.0f), true);
}

bool CInfoPanel::RunContent() {
    // The owner is only looked up by address and never dereferenced here, since it may already be
    // released.
    if (m_contentOwner && CWidgetRegistry::GetInstance().GetSerial(m_contentOwner) != m_contentOwnerSerial) {
        // Its object went while the panel waited: nothing of it may run, and nothing of it shows.
        m_content = nullptr;
        m_contentOwner = nullptr;
        m_contentOwnerSerial = 0;
        Hide();
        return false;
    }
    if (m_content) {
        // Moved out and cleared before the call, so that content set from inside the callback is
        // kept and the running function is not replaced under itself.
        ContentCallback content = std::move(m_content);
        m_content = nullptr;
        m_contentOwner = nullptr;
        m_contentOwnerSerial = 0;
        content();
    }
    // Placed after the content has run, as Layout may have changed the size. Without new content
    // the panel is placed with what it last held.
    Place();
    return true;
}

void CInfoPanel::Place() {
    const Vector size = GetSize();
    const float w = size.x * GetScale().x, h = size.y * GetScale().y;
    const Vector canvas = SEngineServices::Get().GetCanvasSize("the info panel is placed without the canvas's edges");
    const float halfW = canvas.x / 2.0f, halfH = canvas.y / 2.0f;
    float y = m_requested.y;
    // y grows downwards from the centre. On a canvas 800 high with a panel 130 high, a point at
    // -100 gives -330, above the edge limit of -400, so the panel hangs above at -170. A point at
    // -200 gives -430, so it goes below at -130.
    if (m_requested.y - kRoomAbove - h > -halfH) {
        SetHotSpot(kHotSpotAbove, Vector());
        y -= kOffsetY;
    } else {
        SetHotSpot(kHotSpotBelow, Vector());
        y += kOffsetY;
    }
    float x = m_requested.x;
    // Treats x as the panel's middle and shifts it just enough to stay inside. On a canvas 1000
    // wide, a panel 300 wide asked for at 450 would reach 600, past the edge at 500, and is put at
    // 350.
    if (m_requested.x - w / 2.0f < -halfW)
        x = w / 2.0f - halfW;
    else if (m_requested.x + w / 2.0f > halfW)
        x = halfW - w / 2.0f;
    SetPositionF(x, y, m_requested.z);
}

// ---- the lines ----

std::u16string CInfoPanel::Localised(const std::string& id) const {
    if (QVX::CLocalization* strings = SEngineServices::Get().strings) return strings->GetText(id);
    SEngineServices::ReportMissing("string table", "the info panel shows string ids");
    return QVX::Utf8ToUtf16(id);
}

bool CInfoPanel::IsLine(int line, const char* what) {
    if (line >= 0 && line < kLineCount) return true;
    // One flag serves captions and items alike, so after the first report later bad lines are
    // ignored silently and repeated shows do not flood the log.
    if (!m_badLineReported) {
        m_badLineReported = true;
        QVX::GetLog().WriteError("Info panel: " + std::string(what) + " for line " + std::to_string(line) +
                                 ", outside 0 to 4, is ignored");
    }
    return false;
}

void CInfoPanel::ClearLines() {
    for (SLine& line : m_lines) {
        // The next AddLineItem starts at slot 0 again.
        line.items = 0;
        if (line.caption) line.caption->SetVisible(false);
        for (int slot = 0; slot < kItemCount; ++slot) {
            if (line.icons[slot]) line.icons[slot]->SetVisible(false);
            if (line.counts[slot]) line.counts[slot]->SetVisible(false);
        }
    }
}

// Which of the two will be visible is not known until Layout has counted the lines, so both are
// kept ready.
void CInfoPanel::SetTitle(const std::string& id) {
    const std::u16string text = Localised(id);
    if (m_title) m_title->SetText(text);
    if (m_message) m_message->SetText(text);
}

void CInfoPanel::SetLineCaption(int line, int kind, const std::string& id) {
    if (!IsLine(line, "a caption")) return;
    SLine& target = m_lines[line];
    // Stored even when the layout lacks the caption, because AddLineItem and Layout read it. A
    // line's caption must therefore be set before its items, or they are coloured by the kind left
    // from the previous content.
    target.kind = kind;
    if (kind < 0 || kind > kTextLine || !target.caption) return;
    target.caption->SetVisible(true);
    if (kind == kTextLine) {
        target.caption->SetText(Localised(id));
        target.caption->SetColor(m_messageColor, true);
        return;
    }
    const SCaptionKind& caption = kCaptionKinds[kind];
    target.caption->SetText(Localised(caption.text));
    target.caption->SetColor(caption.enough ? m_enoughColor : m_notEnoughColor, true);
}

void CInfoPanel::AddLineItem(int line, const std::string& item, int count, bool lacking) {
    if (!IsLine(line, "an item")) return;
    SLine& target = m_lines[line];
    // A longer list (a refusal's missing items can be) shows its first five.
    if (target.items >= kItemCount) return;
    const int slot = target.items;
    ui::CImageWidget* icon = target.icons[slot];
    ui::CTextWidget* text = target.counts[slot];

    bool available = true;
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    // Without a current scene a temporary table still resolves the name to an index, so the icon
    // is right, but nothing counts as held.
    const int resource = scene ? scene->GetResources().GetIndex(item) : CGameResources().GetIndex(item);
    const std::string held = StripInventoryPrefix(item);
    if (resource >= 0) {
        if (icon) icon->SetTexture(kIconFolder + CGameResources::GetName(resource) + ".png");
        // With 3 in stock, a need for 5 is not available and "x5" gets the not-enough colour.
        // Booster items skip such a check, so only `lacking` can colour them that way.
        available = scene && scene->GetResources().GetCount(resource) >= count;
    } else if (!held.empty()) {
        if (icon) icon->SetTexture(kIconFolder + held + ".png");
        available = scene && scene->GetInventory().GetItemCount(held) >= count;
    } else if (std::string texture; icon && BoosterItemIcon(item, texture)) {
        icon->SetTexture(texture);
    }
    // Kinds that tell of a stock or a yield do not depend on what the player holds: "x5" on a
    // will-give line stays in the enough colour with 3 held, unless the caller passes `lacking`.
    if (target.kind == kStockLine || target.kind == kGivesLine || target.kind == kWillGiveLine) available = true;

    if (text) {
        text->SetText(u"x" + QVX::Utf8ToUtf16(std::to_string(count)));
        text->SetColor(lacking || !available ? m_notEnoughColor : m_enoughColor, true);
        text->SetVisible(true);
    }
    if (icon) icon->SetVisible(true);
    // Counted even if the layout lacks the icon or the count, so later items keep their own slots
    // and Layout keeps the line.
    ++target.items;
}

// Works in two passes: the first settles which captions stay visible, since their number decides
// between title and message, and the second sets the items in a row and finds the widest line.
void CInfoPanel::Layout() {
    int shown = 0;
    for (SLine& line : m_lines) {
        if (!line.caption) continue;
        if (line.items == 0 && line.kind != kTextLine) line.caption->SetVisible(false);
        if (line.caption->IsVisible()) ++shown;
    }
    float width = ScaledWidth(shown > 0 ? m_title : m_message);
    for (SLine& line : m_lines) {
        if (!line.caption || !line.caption->IsVisible()) continue;
        // x runs along the whole line, while an icon's position is counted from the caption's end.
        // A caption 120.6 wide is cut to 120, so x starts at 130 and the first icon sits at 10.
        // With an icon 40 wide, a count 30 wide at offset 5 and a spacing of 8, x becomes 213 and
        // the second icon sits at 93.
        const float captionWidth = std::trunc(ScaledWidth(line.caption));
        float x = captionWidth + kCaptionGap;
        for (int slot = 0; slot < line.items && slot < kItemCount; ++slot) {
            ui::CImageWidget* icon = line.icons[slot];
            ui::CTextWidget* count = line.counts[slot];
            if (icon) {
                icon->SetPositionX(x - captionWidth);
                x += icon->GetSize().x * icon->GetScale().x;
            }
            if (count) {
                // Placed again, so it follows its icon's new size.
                count->SetPosition(count->GetPosition());
                x += ScaledWidth(count) + count->GetPosition().x;
            }
            x += m_itemsSpacing;
        }
        // The spacing after the last item is included, so the box is that much wider than the
        // items.
        width = std::max(width, x);
    }
    if (m_title) m_title->SetVisible(shown > 0);
    if (m_message) m_message->SetVisible(shown == 0);
    if (!m_backdrop) return;
    // The message alone gives a height of 95, and three lines give 95 + 3 * 35 = 200.
    m_backdrop->SetSizeF(width + kBackdropMarginX, kBackdropBaseHeight + kBackdropLineHeight * float(shown), 0.0f);
    m_backdrop->SetHotSpot(m_backdrop->GetHotSpotType(), Vector());
    m_backdrop->UpdateLayout();
    m_backdrop->SetOpacity(kBackdropOpacity);
    // Place measures the panel, not the backdrop, so the new size is handed up. Without a backdrop
    // the panel keeps its earlier size.
    SetSize(m_backdrop->GetSize());
}

// -1 is also the kind of a line that has had no caption set yet, so it does not by itself mean a
// bad index.
int CInfoPanel::GetLineKind(int line) const { return line >= 0 && line < kLineCount ? m_lines[line].kind : -1; }

int CInfoPanel::GetLineItemCount(int line) const { return line >= 0 && line < kLineCount ? m_lines[line].items : 0; }

ui::CTextWidget* CInfoPanel::GetCaption(int line) const {
    return line >= 0 && line < kLineCount ? m_lines[line].caption : nullptr;
}

// Both indexes are checked before the arrays are read. A null can also mean that the layout lacks
// the icon.
ui::CImageWidget* CInfoPanel::GetIcon(int line, int slot) const {
    return line >= 0 && line < kLineCount && slot >= 0 && slot < kItemCount ? m_lines[line].icons[slot] : nullptr;
}

ui::CTextWidget* CInfoPanel::GetCount(int line, int slot) const {
    return line >= 0 && line < kLineCount && slot >= 0 && slot < kItemCount ? m_lines[line].counts[slot] : nullptr;
}
