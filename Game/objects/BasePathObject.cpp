/*
 * Carries what the objects along a level's road share: loading, selection, cost, timed work and
 * reward. LoadFromNode or PlaceOnPoint installs the listener, and HandleEvent turns mouse events
 * into selection, clicks and scripts. StartWork begins the work, Update advances it, FinishWork
 * ends it and runs the callbacks; GiveReward is a separate step. UpdateRequirements binds the
 * template that supplies cost, take time and hit shape, so it has to run again when the
 * description id changes. A null current scene means the editor, where there is no field, overlay
 * or resource store to work with.
 */
#include "objects/BasePathObject.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/Geometry.h"
#include "core/InputManager.h"
#include "core/Logger.h"
#include "core/TextureManager.h"
#include "core/TextureResource.h"
#include "core/ValuesStore.h"
#include "gameplay/GameBonusManager.h"
#include "gameplay/GameConfig.h"
#include "gameplay/GameAction.h"
#include "gameplay/GameBoosterManager.h"
#include "gameplay/GamePoint.h"
#include "gameplay/GameProfile.h"
#include "gameplay/GameResources.h"
#include "gameplay/HelpMark.h"
#include "gameplay/InfoPanel.h"
#include "gameplay/InfoPanelLines.h"
#include "gameplay/Inventory.h"
#include "gameplay/LevelScripts.h"
#include "gameplay/ObjectsConfig.h"
#include "gameplay/QuestMark.h"
#include "gameplay/ResourcePopups.h"
#include "gameplay/SceneDuskmoor.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/ClipWidget.h"
#include "helpers/ColorToAction.h"
#include "helpers/HideAction.h"
#include "helpers/ScaleByAction.h"
#include "helpers/ScaleToAction.h"
#include "ui/ImageWidget.h"
#include "ui/SliderWidget.h"

using QVX::Vector;
using QVX::stratum::helpers::CActionQueue;
using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::CBaseWidget_EventData;
using QVX::stratum::ui::CBaseWidget_EventType;
using QVX::stratum::ui::CImageWidget;
using QVX::stratum::ui::CSliderWidget;
using QVX::stratum::ui::ReturnCodes;
namespace ui = QVX::stratum::ui;
namespace helpers = QVX::stratum::helpers;

namespace {

// Decimal, or hexadecimal after "0x"; no text or no number reads 0.
int ParseIndex(const char* text) {
    // "0x1F" reads 31. strtol stops at the first character that doesn't fit, so "12abc" reads 12.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return static_cast<int>(std::strtol(text + 2, nullptr, 16));
    return static_cast<int>(std::strtol(text, nullptr, 10));
}

// Only the first character counts: "true", "Yes" and "1" are true, while "false", "0" and the
// empty text of an absent attribute are false.
bool IsTrueText(const char* text) {
    switch (text[0]) {
        case '1': case 't': case 'T': case 'y': case 'Y': return true;
        default: return false;
    }
}

bool IsKeyHeld(int key, const char* what) {
    const QVX::CInputManager* input = QVX::SEngineServices::Get().input;
    // Without an input service the key counts as up, so the shortcuts stay off instead of stopping
    // the game.
    if (!input) {
        QVX::SEngineServices::ReportMissing("input service", what);
        return false;
    }
    return input->IsKeyDown(key);
}

const QVX::Color kOutlineColor{0xB4FFFFFFu};
constexpr float kOutlineWidth = 3.0f;

}  // namespace

CBasePathObject* CBasePathObject::Create() { return CreateWidget<CBasePathObject>(); }

CBasePathObject::~CBasePathObject() {
    // The field keeps plain pointers: it must not keep this one.
    if (CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent()) {
        CField& field = scene->GetField();
        // Another object's selection is left alone.
        if (field.GetSelectedObject() == this) field.SetSelectedObject(nullptr);
        field.RemoveQuestObject(this);
    }
}

void CBasePathObject::Init() {
    m_cheatMode = ConfigBool("cheats");
    m_behaviour = "base";
    m_fieldLayer = 0;
    m_hideRequirements = false;
    m_point = m_p1 = m_p2 = nullptr;
    m_resourceId.clear();
    m_skin = "night";
    m_takeTime = 0.0f;
    m_taken = false;
    m_flipped = false;
    m_extraValue.reset();
    m_workTime = 0.0f;
    m_working = false;
    m_showInfoPanel = true;
    m_doneCallback = nullptr;
    m_takenCallback = nullptr;
    m_hideQueue = nullptr;
    m_givesOverride = nullptr;

    // Starts as a child of the object; UpdateRequirements and OnAddedToParent move it to the
    // scene's overlay.
    m_progressBar = CSliderWidget::Create();
    m_progressBar->LoadFromXML(kProgressBarLayout);
    m_progressBar->SetVisible(false);
    AddChild(m_progressBar);

    for (CImageWidget** selector : {&m_redSelector, &m_orangeSelector, &m_greenSelector}) {
        *selector = CImageWidget::Create();
        AddChild(*selector);
        (*selector)->SetScaleOne(kLooksScale);
        (*selector)->SetVisible(false);
    }

    // Rotation, mirroring and the blocked effect act on this container, so the object's own
    // transform stays free of them. A negative x scale here is what HitTest and the outline read
    // as mirrored.
    m_container = CreateWidget<Widget>();
    m_container->SetScaleF(kLooksScale, kLooksScale, 0.0f);
    AddChild(m_container);

    m_questMark = CQuestMark::Create();
    m_helpMark = CHelpMark::Create();
    // Hidden, disabled and without updates until needed; ActivateQuestMark reverses all three for
    // the quest mark.
    for (Widget* mark : {static_cast<Widget*>(m_questMark), static_cast<Widget*>(m_helpMark)}) {
        mark->SetVisible(false);
        mark->SetDisabled(true);
        mark->SetUpdatable(false);
        AddChild(mark);
    }
}

void CBasePathObject::SetLink(SGamePoint* p1, SGamePoint* p2, float percent) {
    m_p1 = p1;
    m_p2 = p2;
    m_percent = percent;
}

SGamePoint* CBasePathObject::ReadPoint(const pugi::xml_node& node, const char* attribute,
                                       const std::string& type) const {
    // Used without a null test: LoadFromNode calls this only when a scene exists.
    const CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    const std::vector<SGamePoint*>& points = scene->GetField().GetPoints();
    // An absent attribute or a text without a number gives index 0, the level's first point.
    const int index = ParseIndex(node.attribute(attribute).value());
    // With 12 points, 0 to 11 pass; 12 or -1 is logged and gives null, and loading goes on without
    // the point.
    if (index >= 0 && static_cast<size_t>(index) < points.size()) return points[static_cast<size_t>(index)];
    const std::string message = "object " + type + ": \"" + attribute + "\" " + std::to_string(index) +
                                " is outside the level's " + std::to_string(points.size()) +
                                " points; the object has no road point";
    QVX::GetLog().WriteError(message);
    return nullptr;
}

void CBasePathObject::LoadFromNode(const pugi::xml_node& node) {
    SetCatchTouch(true);
    const std::string type = node.attribute("type").value();
    if (CSceneDuskmoor::GetCurrent()) {
        if (node.attribute("point")) {
            m_point = ReadPoint(node, "point", type);
            m_percent = 0.0f;
        } else {
            // Between two points m_point stays unset, so ShowSelection finds no route and shows
            // the red selector.
            m_p1 = ReadPoint(node, "p1", type);
            m_p2 = ReadPoint(node, "p2", type);
            m_percent = node.attribute("percent").as_float();
        }
    }
    m_container->SetRotation(node.attribute("angle").as_float());
    // Has to be known before LoadVisuals, where subclasses use it in messages and build
    // description ids from it.
    m_resourceId = type;
    m_initScript = node.attribute("init").value();
    m_clickScript = node.attribute("click").value();
    m_beforeTakeScript = node.attribute("before_take").value();
    m_hitScript = node.attribute("hit").value();
    m_afterTakeScript = node.attribute("after_take").value();
    m_storeScript = node.attribute("store").value();
    // Without the attribute the layer keeps its earlier value.
    if (const pugi::xml_attribute layer = node.attribute("field_layer")) m_fieldLayer = ParseIndex(layer.value());
    const float y = node.attribute("y").as_float();
    const float x = node.attribute("x").as_float();
    SetPositionF(x, y, 0.0f);
    // Turns the current state over rather than setting it: an object that was already flipped ends
    // up unflipped.
    if (IsTrueText(node.attribute("flip").value())) {
        m_flipped = !m_flipped;
        m_container->SetScaleX(m_flipped ? -kLooksScale : kLooksScale);
    }
    // Subclasses read their own attributes here, when id, scripts, position and flip are already
    // in place.
    LoadVisuals(node);
    // Installed last, so events find the visuals loaded.
    SetListener([this](Widget*, CBaseWidget_EventType kind, CBaseWidget_EventData data) {
        return HandleEvent(kind, data);
    });
}

// Places an object that has no level entry. Resource id and scripts stay as they are, and the
// position comes from the point, if there is one.
void CBasePathObject::PlaceOnPoint(SGamePoint* point) {
    SetCatchTouch(true);
    if (CSceneDuskmoor::GetCurrent()) {
        m_point = point;
        m_percent = 0.0f;
    }
    if (point) SetPosition(point->position);
    // An empty node makes the attributes read as absent, so subclasses fall back to their
    // defaults; a building, for example, gets level 0.
    LoadVisuals(pugi::xml_node());
    SetListener([this](Widget*, CBaseWidget_EventType kind, CBaseWidget_EventData data) {
        return HandleEvent(kind, data);
    });
}

void CBasePathObject::SaveToNode(pugi::xml_node& node) {
    // Written as a word because IsTrueText reads it back by its first letter.
    node.append_attribute("flip") = m_flipped ? "true" : "false";
    node.append_attribute("init") = m_initScript.c_str();
    node.append_attribute("click") = m_clickScript.c_str();
    node.append_attribute("before_take") = m_beforeTakeScript.c_str();
    node.append_attribute("hit") = m_hitScript.c_str();
    node.append_attribute("after_take") = m_afterTakeScript.c_str();
    node.append_attribute("store") = m_storeScript.c_str();
}

void CBasePathObject::LoadVisuals(const pugi::xml_node& node) { (void)node; }

std::string CBasePathObject::GetDescriptionId() const { return m_resourceId; }

CBasePathObject::Widget* CBasePathObject::OverlayContainer() {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    return scene ? scene->GetOverlayContainer() : nullptr;
}

void CBasePathObject::UpdateRequirements() {
    // Each call looks the record up anew, so a building that changed its level gets the next
    // level's cost, size and marks.
    m_template = &CObjectsConfig::GetInstance()->GetConfig(GetDescriptionId());
    SetSize(m_template->size);
    for (CImageWidget* selector : {m_redSelector, m_orangeSelector, m_greenSelector})
        selector->SetPosition(m_template->selection);
    // The template's position is relative to the object, so the bar returns to it first. Set while
    // under the overlay, the same numbers would be measured from there.
    m_progressBar->MoveToParent(this, true);
    m_progressBar->SetPosition(m_template->progressBar);
    if (m_template->hasQuestMark) m_questMark->SetPosition(m_template->questMark);

    // No scene means the editor loaded the object: its marks stay on the object.
    Widget* overlay = OverlayContainer();
    if (!overlay || !m_progressBar->GetParent()) return;
    m_progressBar->MoveToParent(overlay, true);
    const bool big = m_template->bigSelector;
    m_redSelector->SetTexture(big ? "images/hud/selector_red.png" : "images/hud/selector_small_red.png");
    m_orangeSelector->SetTexture(big ? "images/hud/selector_orange.png" : "images/hud/selector_small_orange.png");
    m_greenSelector->SetTexture(big ? "images/hud/selector_green.png" : "images/hud/selector_small_green.png");
    // The new template may cost something else, so a mark on show is judged again.
    if (m_questMark->IsVisible()) UpdateQuestMarkState();
}

void CBasePathObject::OnAddedToParent() {
    Widget* overlay = OverlayContainer();
    if (!overlay || !m_progressBar->GetParent()) return;
    if (m_template && m_template->hasQuestMark) m_questMark->SetPosition(m_template->questMark);
    m_progressBar->MoveToParent(overlay, true);
    m_progressBar->SetLayer(0);
    m_helpMark->MoveToParent(overlay, true);
    m_helpMark->SetLayer(2);
    // A mirrored object needs its selectors on the other side: an x of 12 becomes -12. The green
    // one's position serves for the three, as UpdateRequirements places them alike.
    if (m_container->GetScale().x < 0.0f) {
        Vector position = m_greenSelector->GetPosition();
        position.x = -position.x;
        for (CImageWidget* selector : {m_redSelector, m_orangeSelector, m_greenSelector})
            selector->SetPosition(position);
    }
}

// Tests the template's polygon, or its bounds if it has none. An object without a template can be
// hit only in the editor, through a fixed square.
bool CBasePathObject::HitTest(const Vector& point) {
    if (m_template && !m_template->polygon.empty()) {
        Vector local = WorldToLocal(point);
        const Vector size = GetSize();
        // Moves the origin from the corner to the middle, from where the polygon is measured: in a
        // size of 100 by 60, the local point (50, 30) becomes (0, 0).
        local.x -= size.x / 2.0f;
        local.y -= size.y / 2.0f;
        const bool mirrored = m_container->GetScale().x < 0.0f;
        return QVX::IsPointInPolygon(local, mirrored ? m_template->mirroredPolygon : m_template->polygon);
    }
    if (m_template) {
        // The bounds are offsets from the object's world position: a left bound of -40 at x 200
        // puts the edge at 160. The comparisons are strict, so a point on the edge itself is
        // outside.
        const Vector at = m_transform.GetWorldTransform().position;
        return point.x > m_template->boundsLeft + at.x && point.x < m_template->boundsRight + at.x &&
               point.y > m_template->boundsTop + at.y && point.y < m_template->boundsBottom + at.y;
    }
    if (CSceneDuskmoor::GetCurrent()) return false;
    // The size is set before UpdateBounds, which has to work out the corners for this square.
    SetSizeF(kEditorHitSide, kEditorHitSide, 0.0f);
    UpdateBounds();
    return QVX::IsPointInPolygon(Vector(point.x, point.y), m_corners);
}

ReturnCodes CBasePathObject::HandleEvent(CBaseWidget_EventType kind, const CBaseWidget_EventData& data) {
    const CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    // After the level's end, and in the editor, events pass by, so no new orders or selections
    // arise.
    if (!scene || scene->IsLevelDone()) return ui::ReturnCodes_NotHandled;
    switch (kind) {
        case ui::WidgetEvent_MouseUpInside:
            // The object's own reaction comes first, so the click script finds it already done.
            OnClick();
            RunScript(m_clickScript);
            return ui::ReturnCodes_Handled;
        case ui::WidgetEvent_MouseMoveInside:
            ShowSelection();
            return ui::ReturnCodes_Handled;
        case ui::WidgetEvent_MouseLeave:
            HideSelection(false);
            return ui::ReturnCodes_Handled;
        case ui::WidgetEvent_KeyUp:
            // Placing keys act on the selected object only. The key is still returned as not
            // handled, so it isn't used up here.
            if (scene->GetField().GetSelectedObject() == this && ConfigBool("cheats")) MoveMarkByKey(data.keyCode);
            return ui::ReturnCodes_NotHandled;
        default:
            return ui::ReturnCodes_NotHandled;
    }
}

// Helps to place marks: the arrow keys move the selectors by 10, or by 1 with Shift, and with Ctrl
// they move the quest mark. The move lasts until the template's positions are applied again, so
// the log line is what gives the numbers for the template.
void CBasePathObject::MoveMarkByKey(int keyCode) {
    const float step = IsKeyHeld(kShiftKey, "the placing keys' Shift not read") ? 1.0f : 10.0f;
    const bool questMark = IsKeyHeld(kCtrlKey, "the placing keys' Ctrl not read");
    Widget* moved = questMark ? static_cast<Widget*>(m_questMark) : m_greenSelector;
    Vector position = moved->GetPosition();
    switch (keyCode) {
        case kUpKey: position.y -= step; break;
        case kDownKey: position.y += step; break;
        case kLeftKey: position.x -= step; break;
        case kRightKey: position.x += step; break;
        default: break;
    }
    moved->SetPosition(position);
    if (!questMark) {
        // The selectors share one place, so the other two follow the green one.
        m_orangeSelector->SetPosition(position);
        m_redSelector->SetPosition(position);
    }
    // The template keeps the unflipped place of the selectors.
    const float shownX = !questMark && m_flipped ? -position.x : position.x;
    char line[64];
    // Fits with room to spare: 9 characters of text, two ints of at most 11, a space and the
    // terminator make 33. The casts drop fractions.
    std::snprintf(line, sizeof line, "new pos: %d %d", static_cast<int>(shownX), static_cast<int>(position.y));
    QVX::GetLog().Write(line);
}

void CBasePathObject::ToggleFlip() {
    const bool was = m_flipped;
    m_flipped = !m_flipped;
    // Flag and sign must agree, since the saved file uses the flag and the hit test the sign.
    m_container->SetScaleX(was ? kLooksScale : -kLooksScale);
}

// Shows the shape that HitTest uses, in cheat mode and while the outline key is held.
ReturnCodes CBasePathObject::DrawAfterChildren(QVX::CRenderState& state) {
    if (!m_cheatMode || !m_template || !IsKeyHeld(kOutlineKey, "the outline key not read"))
        return ui::ReturnCodes_NotHandled;
    QVX::CRender* render = state.GetRender();
    if (!render) return ui::ReturnCodes_NotHandled;
    const Vector at = m_transform.GetWorldTransform().position;
    // Corners are stored relative to the object, so its world position is added to both ends.
    const auto line = [&](const Vector& a, const Vector& b) {
        render->DrawLine(kOutlineWidth, a.x + at.x, a.y + at.y, b.x + at.x, b.y + at.y, kOutlineColor);
    };
    const std::vector<Vector>& polygon =
        m_container->GetScale().x > 0.0f ? m_template->polygon : m_template->mirroredPolygon;
    if (!polygon.empty()) {
        // The remainder closes the shape: with 4 corners, the last line runs from 3 back to 0.
        for (size_t i = 0; i < polygon.size(); ++i) line(polygon[i], polygon[(i + 1) % polygon.size()]);
        return ui::ReturnCodes_NotHandled;
    }
    // Without a polygon HitTest goes by the bounds, so that box is drawn.
    const float l = m_template->boundsLeft, t = m_template->boundsTop;
    const float r = m_template->boundsRight, b = m_template->boundsBottom;
    line(Vector(l, t), Vector(r, t));
    line(Vector(r, t), Vector(r, b));
    line(Vector(r, b), Vector(l, b));
    line(Vector(l, b), Vector(l, t));
    return ui::ReturnCodes_NotHandled;
}

void CBasePathObject::PlayBlockedEffect() {
    // The scales below are absolute, so x has to keep its sign; a mirrored object would turn round
    // during the effect otherwise.
    const float sign = m_container->GetScale().x < 0.0f ? -1.0f : 1.0f;
    // The tint is set on the container and has to reach the pictures below it.
    m_container->SetCascadeColorChange(true);
    CActionQueue* queue = CActionQueue::Create();
    queue->AddAction(new helpers::CColorToAction(0.2f, m_container, QVX::Color(0xFFFF5050u), 0, 0.0f));
    queue->AddAction(new helpers::CScaleToAction(0.2f, m_container, Vector(0.85f * sign, 0.85f, 0.0f), 17, 0.2f));
    // Back to full white, which leaves the pictures' own colours unchanged, and to the normal
    // scale, so each of the two rounds starts and ends alike.
    queue->AddAction(new helpers::CColorToAction(0.2f, m_container, QVX::Color(0xFFFFFFFFu), 0, 0.0f));
    queue->AddAction(new helpers::CScaleToAction(0.2f, m_container, Vector(kLooksScale * sign, kLooksScale, 0.0f), 0,
                                                 -1.0f));
    queue->SetRepeatType(helpers::RepeatType_Count, 2);
    AddChild(queue);
}

void CBasePathObject::HideResource(Widget* widget) {
    CActionQueue* queue = CActionQueue::Create();
    queue->AddAction(new helpers::CHideAction(0.5f, widget, 19, 0.0f));
    // Swells by 0.2, then shrinks by 0.4, so the widget ends 0.2 smaller than it was while it
    // fades.
    queue->AddAction(new helpers::CScaleByAction(0.2f, widget, Vector(0.2f, 0.2f, 0.0f), 19, -1.0f));
    queue->AddAction(new helpers::CScaleByAction(0.2f, widget, Vector(-0.4f, -0.4f, 0.0f), 19, -1.0f));
    // Comes last in the queue: once the effect has run, StopHideEffect must find null and not a
    // finished queue.
    queue->AddAction(new helpers::CCallbackAction([this] { m_hideQueue = nullptr; }));
    m_hideQueue = queue;
    AddChild(queue);
}

void CBasePathObject::StopHideEffect() {
    if (!m_hideQueue) return;
    // Dropped without finishing: its end state is the faded, shrunk object.
    CActionQueue* queue = m_hideQueue;
    // Cleared before the queue is destroyed, so the member doesn't point at it meanwhile.
    m_hideQueue = nullptr;
    queue->Destroy();
}

void CBasePathObject::ActivateQuestMark() {
    m_questMark->SetVisible(true);
    m_questMark->SetDisabled(false);
    m_questMark->SetUpdatable(true);
    if (CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent()) {
        // The field holds a plain pointer from here on; DeActivateQuestMark or the destructor
        // takes it off again.
        scene->GetField().AddQuestObject(this);
        UpdateQuestMarkState();
    }
}

void CBasePathObject::DeActivateQuestMark() {
    // The mark keeps its looks: it hides itself when its quest completes.
    m_questMark->SetVisible(true);
    m_questMark->SetDisabled(false);
    m_questMark->SetUpdatable(true);
    if (CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent()) {
        scene->GetField().RemoveQuestObject(this);
        UpdateQuestMarkState();
    }
}

void CBasePathObject::UpdateQuestMarkState() {
    MissingList missing;
    // Ready means that the cost could be paid at this moment; the check spends nothing.
    if (PayRequirements(missing, true))
        m_questMark->SetReady();
    else
        m_questMark->SetUnready();
}

void CBasePathObject::UpdateHelpMarkPosition() {
    // A quest mark that is hidden, complete or faded out has nothing to point at.
    if (!m_questMark->IsVisible() || m_questMark->IsComplete() || m_questMark->GetColor().GetA() <= 0) return;
    const Vector at = m_questMark->GetGlobalTransform().GetWorldTransform().position;
    // Close to the top there is no room above. At y 60 with an object 100 high, the help mark goes
    // to 160 and is turned over; at y 200 it stands at 170, upright.
    if (at.y < 80.0f) {
        m_helpMark->SetPositionF(at.x, at.y + GetSize().y, 0.0f);
        m_helpMark->SetRotation(180.0f);
    } else {
        m_helpMark->SetPositionF(at.x, at.y - 30.0f, 0.0f);
        m_helpMark->SetRotation(0.0f);
    }
    m_helpMark->Show();
}

void CBasePathObject::RunScript(const std::string& script) {
    // Having no script is normal and passes silently; a script without a runner is reported below.
    if (script.empty()) return;
    ILevelScripts* scripts = ILevelScripts::GetInstalled();
    if (!scripts) {
        QVX::SEngineServices::ReportMissing("level script runner", "scripts of object " + m_resourceId + " not run");
        return;
    }
    scripts->RunObjectScript(this, script);
}

// ---- cost ----

namespace {

// What the level holds of an item entry's name; 0 for a name that is neither a base resource
// nor an "inventory:" item.
int32_t HeldCount(CSceneDuskmoor& scene, const std::string& name) {
    // A base resource is tried first. A negative index means the name isn't one, and then the
    // inventory prefix decides.
    const int index = scene.GetResources().GetIndex(name);
    if (index >= 0) return scene.GetResources().GetCount(index);
    const std::string item = StripInventoryPrefix(name);
    return item.empty() ? 0 : scene.GetInventory().GetItemCount(item);
}

// The two trophies a base resource's reward raises; iron raises none.
struct SResourceTrophies {
    const char* first;
    const char* second;
};

const SResourceTrophies* TrophiesOf(int resource) {
    static const SResourceTrophies kFood{"trophy_5", "trophy_12"};
    static const SResourceTrophies kWood{"trophy_6", "trophy_13"};
    static const SResourceTrophies kStone{"trophy_7", "trophy_14"};
    static const SResourceTrophies kGold{"trophy_8", "trophy_15"};
    switch (resource) {
        case E_RESOURCE_FOOD: return &kFood;
        case E_RESOURCE_WOOD: return &kWood;
        case E_RESOURCE_STONE: return &kStone;
        case E_RESOURCE_GOLD: return &kGold;
        default: return nullptr;
    }
}

void ShowResourcePopup(const std::string& name, int32_t count, int place, CBaseWidget* at) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    CResourcePopups* popups = scene ? scene->GetResourcePopups() : nullptr;
    if (!popups) return;
    // Needs both the place and a widget; with either one lacking, the popup isn't tied to an
    // object.
    const bool atObject = place == CBasePathObject::kPopupAtWidget && at;
    popups->Show(name, count, atObject, atObject ? at : nullptr);
}

}  // namespace

bool CBasePathObject::PayRequirements(MissingList& missing, bool checkOnly) {
    // The free cost key lets the test pass at once: nothing is spent and `missing` stays as it
    // was.
    if (ConfigBool("cheats") && IsKeyHeld(kFreeCostKey, "the free cost key not read")) return true;
    missing.clear();
    if (!m_template) return true;
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    bool payable = true;
    for (const SItemCount& need : m_template->needs) {
        // Without a scene nothing is held, so a template with a positive cost can't be paid.
        const int32_t have = scene ? HeldCount(*scene, need.id) : 0;
        // This first pass spends nothing, so a cost is paid in full or not at all. It goes on
        // after a shortage to list the others too: 3 held of 5 needed adds an entry of 2.
        if (have >= need.count) continue;
        payable = false;
        if (!checkOnly) missing.emplace_back(need.id, need.count - have);
    }
    if (checkOnly || !payable || !scene) return payable;
    for (const SItemCount& need : m_template->needs) {
        // The minus sign makes the popup show a loss.
        ShowResourcePopup(need.id, -need.count, kPopupAtWidget, this);
        const int index = scene->GetResources().GetIndex(need.id);
        if (index >= 0) {
            scene->GetResources().Spend(index, need.count);
            continue;
        }
        const std::string item = StripInventoryPrefix(need.id);
        // GetItem is the paying step for inventory items, as Spend is for base resources.
        if (!item.empty()) scene->GetInventory().GetItem(item, need.count);
    }
    return true;
}

// Gives back the needs of the template bound now, so it must run before a level change binds
// another one. It can't tell whether the cost was ever paid; the caller has to know.
void CBasePathObject::RefundRequirements() {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!m_template || !scene) return;
    for (const SItemCount& need : m_template->needs) {
        const int index = scene->GetResources().GetIndex(need.id);
        if (index >= 0) {
            scene->GetResources().Add(index, need.count);
            continue;
        }
        // Paying never lowered the item's goal, so giving it back must not raise it.
        const std::string item = StripInventoryPrefix(need.id);
        if (!item.empty()) scene->GetInventory().ReturnItem(item, need.count);
    }
    // A second pass, so the popups appear when the stores are already filled up again.
    for (const SItemCount& need : m_template->needs) ShowResourcePopup(need.id, need.count, kPopupAtWidget, this);
}

// ---- selection ----

void CBasePathObject::HideSelectors() {
    for (CImageWidget* selector : {m_redSelector, m_orangeSelector, m_greenSelector}) selector->SetVisible(false);
}

void CBasePathObject::ShowSelection() {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) return;
    CField& field = scene->GetField();
    IFieldObject* previous = field.GetSelectedObject();
    // Cleared first because this also serves as a refresh, where the colour may change.
    HideSelectors();
    // A level without a house point, or an object beside the road, has no route: red.
    const SGamePoint* house = field.GetHousePoint();
    // FindPath is asked only when both ends exist; an empty path means the object can't be
    // reached.
    const bool route = house && m_point && !field.FindPath(house->id, m_point->id).empty();
    if (!route) {
        m_redSelector->SetVisible(true);
    } else {
        // Green when the cost can be paid now, orange when only the route is there.
        MissingList missing;
        (PayRequirements(missing, true) ? m_greenSelector : m_orangeSelector)->SetVisible(true);
    }
    // For the object already selected, only the colour was due. This also ends the circle in which
    // FillInfoPanel calls RefreshSelected, which calls this method again.
    if (previous == this) return;
    auto* front = dynamic_cast<CBasePathObject*>(previous);
    // Where objects overlap, the front one keeps the selection while the mouse is on it: with
    // order 5 it isn't displaced by one with order 3.
    if (front && front->IsHovered() && front->GetOrder() > GetOrder()) return;
    // Has to come before the new selection is set, since it clears the field's selection and hides
    // the panel.
    if (front) front->HideSelection(false);
    field.SetSelectedObject(this);
    CInfoPanel* panel = scene->GetInfoPanel();
    if (!IsShowInfoPanel() || !panel) return;
    // Owned by this object: released while the panel waits, it is never reached.
    panel->SetContentCallback([this, panel] { FillInfoPanel(*panel); }, this);
    panel->Show(m_transform.GetWorldTransform().position, false);
}

void CBasePathObject::HideSelection(bool keepPanel) {
    HideSelectors();
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) return;
    scene->GetField().SetSelectedObject(nullptr);
    if (keepPanel) return;
    if (CInfoPanel* panel = scene->GetInfoPanel()) panel->Hide();
}

void CBasePathObject::RefreshSelection() {
    HideSelectors();
    ShowSelection();
}

// Called after resources, costs or levels change, as an orange selector may now have to be green
// or the reverse.
void CBasePathObject::RefreshSelected() {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) return;
    // The cast passes over an empty selection and field objects of another class.
    if (auto* selected = dynamic_cast<CBasePathObject*>(scene->GetField().GetSelectedObject())) selected->ShowSelection();
}

void CBasePathObject::FillInfoPanel(IInfoPanelLines& panel) {
    panel.ClearLines();
    panel.SetTitle(GetDescriptionId());
    int line = 0;
    FillInfoPanelTop(&panel, line);
    if (!m_hideRequirements && m_template) {
        const auto addLine = [&](int kind, const std::vector<SItemCount>& items) {
            panel.SetLineCaption(line, kind, std::string());
            for (const SItemCount& item : items) panel.AddLineItem(line, item.id, item.count, false);
            ++line;
        };
        if (!m_template->needs.empty()) addLine(IInfoPanelLines::kNeedLine, m_template->needs);
        // An override replaces the template's gives even when it is empty; the gives line is then
        // left out.
        if (m_givesOverride) {
            if (!m_givesOverride->empty()) addLine(IInfoPanelLines::kGivesLine, *m_givesOverride);
        } else {
            if (!m_template->gives.empty()) addLine(IInfoPanelLines::kGivesLine, m_template->gives);
            RefreshSelected();
        }
        if (!m_template->infoId.empty()) panel.SetLineCaption(line++, IInfoPanelLines::kTextLine, m_template->infoId);
    }
    FillInfoPanelBottom(&panel, line);
    // Last, when the lines of the subclass are in as well.
    panel.Layout();
}

// ---- work ----

void CBasePathObject::StartWork(Callback done) {
    // Kept until the work is complete; a null one, as Take passes, is skipped there.
    m_doneCallback = std::move(done);
    if (CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent()) {
        CField& field = scene->GetField();
        // Noted before the selection is cleared, because the panel test below still needs it.
        const bool selected = field.GetSelectedObject() == this;
        if (selected) {
            HideSelectors();
            field.SetSelectedObject(nullptr);
        }
        // Another object's panel stays.
        if (selected || !field.GetSelectedObject())
            if (CInfoPanel* panel = scene->GetInfoPanel()) panel->Hide();
    }
    // Set before OnWorkStarted, where a subclass may base its timing on it, as the acid pool does
    // for its shrinking.
    m_takeTime = m_template ? m_template->takeTime : 0.0f;
    // No clicks during the work. It isn't switched back on in this class, so an object that stays
    // in use, such as a building, has to do that itself.
    SetCatchTouch(false);
    // Without a duration the work is complete at once: no progress bar, no OnWorkStarted and no
    // before_take script.
    if (m_takeTime <= 0.0f) {
        CompleteWork();
        return;
    }
    // m_workTime is already 0 here, left so by Init, FinishWork or ResetWork.
    m_working = true;
    m_progressBar->SetVisible(true);
    m_progressBar->SetPercent(false, 0.0f);
    m_progressBar->BringToFront();
    OnWorkStarted();
    RunScript(m_beforeTakeScript);
}

void CBasePathObject::CompleteWork() {
    SetTaked(true);
    OnWorkDone();
    RunScript(m_afterTakeScript);
    RunCompletionCallbacks();
}

void CBasePathObject::FinishWork() {
    // Cleared before hooks, scripts and callbacks, as one of them may start the next work, whose
    // state must not be wiped afterwards.
    m_workTime = 0.0f;
    m_working = false;
    OnWorkDone();
    SetTaked(true);
    RunScript(m_afterTakeScript);
    // Hidden before the callbacks for the same reason: a new work shows the bar again.
    m_progressBar->SetVisible(false);
    RunCompletionCallbacks();
}

void CBasePathObject::RunCompletionCallbacks() {
    // Copies: a callback may start the next work and set new ones.
    const Callback done = m_doneCallback;
    const Callback taken = m_takenCallback;
    if (done) done();
    if (taken) taken();
    // The work may have changed stocks and costs, so the selected object's colour is worked out
    // again.
    RefreshSelected();
}

ReturnCodes CBasePathObject::Update(float seconds) {
    if (!CSceneDuskmoor::GetCurrent()) return ui::ReturnCodes_NotHandled;
    Widget::Update(seconds);
    if (!m_working || !m_template) return ui::ReturnCodes_NotHandled;
    // Speed scales the time counted, not the take time: at a factor of 1.5, a frame of 0.1 s
    // counts 0.15 s, and 3 s of work take 2 s.
    m_workTime += seconds * GetWorkSpeedFactor();
    // The template read now: it may have been re-bound to a shorter take time meanwhile.
    const float takeTime = m_template->takeTime;
    // A template re-bound to one without a take time would divide by 0; the bar is full instead,
    // and the test below ends the work in this frame.
    const float done = takeTime > 0.0f ? m_workTime / takeTime : 1.0f;
    m_progressBar->SetPercent(false, std::min(done, 1.0f));
    if (m_workTime >= takeTime) FinishWork();
    return ui::ReturnCodes_NotHandled;
}

void CBasePathObject::Take() { StartWork(nullptr); }

float CBasePathObject::GetWorkSpeedFactor() const {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) return 1.0f;
    // Bonus and boots multiply each other: 1.5 and 2 give 3. With neither active the factor stays
    // 1.
    float factor = 1.0f;
    float bonus = 1.0f;
    if (const CGameBonusManager* bonuses = scene->GetBonusManager())
        if (bonuses->GetActiveEffect(1, bonus)) factor *= bonus;
    float boots = 1.0f;
    if (CGameBoosterManager::IsActiveInScene("boots", &boots)) factor *= boots;
    return factor;
}

// Drops the work without hooks, scripts or callbacks. Touch and the taken flag stay as StartWork
// left them; a subclass that goes on, such as a building, resets both.
void CBasePathObject::ResetWork() {
    m_working = false;
    m_workTime = 0.0f;
    m_progressBar->SetVisible(false);
}

// ---- reward ----

void CBasePathObject::GiveEntry(const SItemCount& entry, int popupPlace, Widget* at) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) return;
    // A base resource goes to the stores, a prefixed name to the inventory. Any other name gives
    // nothing and shows no popup.
    const int index = scene->GetResources().GetIndex(entry.id);
    if (index >= 0) {
        scene->GetResources().Add(index, entry.count);
        if (const SResourceTrophies* trophies = TrophiesOf(index)) {
            // Both trophies go up by the full count: 20 wood add 20 to "trophy_6" and 20 to
            // "trophy_13". Without a profile only the resources count.
            if (IGameProfile* profile = IGameProfile::GetCurrent()) {
                profile->AddTrophyProgress(trophies->first, entry.count);
                profile->AddTrophyProgress(trophies->second, entry.count);
            }
        }
    } else {
        const std::string item = StripInventoryPrefix(entry.id);
        if (item.empty()) return;
        scene->GetInventory().AddItem(item, entry.count);
    }
    ShowResourcePopup(entry.id, entry.count, popupPlace, at);
}

void CBasePathObject::GiveReward(Widget* at) {
    static const std::vector<SItemCount> kNone;
    // A copy: a reached goal may run scripts that re-bind the template.
    const std::vector<SItemCount> gives = m_givesOverride ? *m_givesOverride : m_template ? m_template->gives : kNone;
    // With a widget the popups appear there, without one at the house.
    for (const SItemCount& entry : gives) GiveEntry(entry, at ? kPopupAtWidget : kPopupAtHouse, at);
    // The store script runs when the goods are already in, so it finds the new amounts.
    RunScript(m_storeScript);
    OnRewardGiven();
    RefreshSelected();
}

void CBasePathObject::GiveItems(const std::vector<SItemCount>& items) {
    // A copy, since the caller's list might change while scripts run between the entries.
    const std::vector<SItemCount> given = items;
    for (const SItemCount& entry : given) GiveEntry(entry, kPopupAtHouse, nullptr);
    RunScript(m_storeScript);
    OnRewardGiven();
    RefreshSelected();
}

bool CBasePathObject::IsEditorOpen() { return CSceneDuskmoor::GetCurrent() == nullptr; }

CImageWidget* CBasePathObject::CreatePlaceholderImage() {
    // One record for every placeholder image; it holds no reference of its own, so the
    // texture manager's placeholder is looked up again each time.
    static QVX::CTextureResource placeholder;
    const QVX::SEngineServices& services = QVX::SEngineServices::Get();
    if (services.textures)
        placeholder.texture = services.textures->GetDefaultTexture();
    else
        QVX::SEngineServices::ReportMissing("texture manager", "placeholder images are drawn without a texture");
    // Set even when no texture was found, so the image still has a size.
    placeholder.width = placeholder.height = QVX::CTextureResource::kPlaceholderSize;
    CImageWidget* image = CImageWidget::Create();
    // The record is static and so outlives the images that point to it.
    image->SetUnmanagedTexture(&placeholder);
    image->SetSizeF(float(placeholder.width), float(placeholder.height), 0.0f);
    return image;
}

QVX::stratum::ui::CClipWidget* CBasePathObject::CreateClip(const std::string& file, const std::string& name) {
    auto* clip = QVX::stratum::ui::CClipWidget::Create();
    clip->LoadFromXML(file, name);
    // A clip that couldn't be loaded is still returned, with a visible placeholder inside, so
    // callers need no special case.
    if (!clip->IsLoaded()) clip->AddChild(CreatePlaceholderImage());
    return clip;
}

// Looks at the template only; a gives override doesn't count here.
bool CBasePathObject::HasGives() const { return m_template && !m_template->gives.empty(); }
