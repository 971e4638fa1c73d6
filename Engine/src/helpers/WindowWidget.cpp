/*
 * Runs a pop-up window's opening and closing, with a fade, a scale and a sound for each direction.
 * Show and Hide raise a serial number, set the shown and disabled flags, call a hook and then
 * start the animation. The animation is a queue added as a child, and its last action calls the
 * end hook if the serial is still the same. Input goes through the base walk first, after which a
 * modal window answers handled whatever the walk said.
 */
#include "helpers/WindowWidget.h"

#include <algorithm>
#include <cmath>

#include "core/EngineServices.h"
#include "core/Render.h"
#include "core/SoundManager.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/ShowAction.h"

namespace QVX::stratum::ui {

namespace {

constexpr float kAnimationSeconds = 0.2f;
constexpr int32_t kShowEasing = 17;
constexpr int32_t kHideEasing = 18;
constexpr float kShowStartScale = 0.4f;
constexpr float kHideEndScale = 1.3f;
// Half of 1368 x 770: more than the widest window of 1366 x 768.
constexpr float kBandHalfWidth = 684.0f;
constexpr float kBandHalfHeight = 385.0f;

void PlayNamedSound(const std::string& sound) {
    if (!sound.empty()) SEngineServices::PlaySound(sound);
}

// What the renderer's projection shows, in canvas units; zero when it maps nothing.
Vector VisibleCanvas(const CRender& render) {
    const float* t = render.GetTransform();
    // The diagonal holds the x and y scales onto a clip space two units wide, so the visible
    // extent is 2 / scale: a scale of 2/1366 gives 1366. The absolute value allows for a flipped
    // axis.
    const float sx = std::fabs(t[0]), sy = std::fabs(t[5]);
    return Vector(sx > 0.0f ? 2.0f / sx : 0.0f, sy > 0.0f ? 2.0f / sy : 0.0f, 0.0f);
}

}  // namespace

CWindowWidget* CWindowWidget::Create() { return CreateWidget<CWindowWidget>(); }

void CWindowWidget::InitPersistentLayout(const std::string& layoutPath) {
    DestroyChildren();
    // The qualified call runs this class's Init, not an override; a derived Init that calls this
    // method would otherwise call itself without end.
    CWindowWidget::Init();
    SetPersistent(true);
    LoadFromXML(layoutPath);
}

void CWindowWidget::Init() {
    CBaseWidget::Init();
    SetCatchKeyboard(true);
    SetCatchTouch(true);
    // The animation queues advance only through the window's update, which has to continue after
    // Hide has cleared m_shown.
    SetUpdatable(true);
    m_disabled = true;
    // The flag was assigned directly, so the change has to be announced by hand.
    OnDisabledChanged();
    Color color = GetColor();
    color.SetA(0);
    SetColor(color, false);
    m_modal = false;
    m_shown = false;
    m_darker = true;
    m_openSound = "open_window";
    m_closeSound = "close_window";
    m_escClose = true;
}

void CWindowWidget::ParseXMLAttributes(const pugi::xml_node& node) {
    m_modal = node.attribute("is_modal").as_bool();
    // An absent attribute tests false and keeps the value already set, so without "esc" Init's
    // true stays.
    if (const pugi::xml_attribute a = node.attribute("is_darker")) SetDarker(a.as_bool());
    if (const pugi::xml_attribute a = node.attribute("esc")) SetEscClose(a.as_bool());
}

void CWindowWidget::Show() {
    ++m_animationSerial;
    m_shown = true;
    m_disabled = false;
    OnDisabledChanged();
    // By now the window counts as shown and enabled, so the hook can rely on IsShown.
    OnShow();
    PlayShowAnimation();
    PlayNamedSound(m_openSound);
}

void CWindowWidget::Hide() {
    ++m_animationSerial;
    m_shown = false;
    m_disabled = true;
    OnDisabledChanged();
    OnHide();
    PlayHideAnimation();
    PlayNamedSound(m_closeSound);
}

void CWindowWidget::PlayShowAnimation() {
    Color color = GetColor();
    color.SetA(0);
    SetColor(color, false);
    SetScaleF(kShowStartScale, kShowStartScale, kShowStartScale);
    PlayAnimation(true);
}

// Sets no starting alpha or scale, unlike the show animation.
void CWindowWidget::PlayHideAnimation() { PlayAnimation(false); }

void CWindowWidget::PlayAnimation(bool show) {
    helpers::CActionQueue* queue = helpers::CActionQueue::Create();
    const float end = show ? 1.0f : kHideEndScale;
    const int32_t easing = show ? kShowEasing : kHideEasing;
    if (show)
        queue->AddAction(new helpers::CShowAction(kAnimationSeconds, this, easing, 0.0f));
    else
        queue->AddAction(new helpers::CHideAction(kAnimationSeconds, this, easing, 0.0f));
    queue->AddAction(new helpers::CScaleToAction(kAnimationSeconds, this, Vector(end, end, end), easing, -1.0f));
    // If Show takes serial 1 and Hide follows with 2 before the animation ends, the show queue's
    // callback finds 1 != 2 and skips OnShown.
    const uint32_t serial = m_animationSerial;
    queue->AddAction(helpers::CCallbackAction::Create([this, queue, serial, show] {
        // Done: left in place, every opening would leave a dead queue behind.
        queue->Destroy();
        // A later Show or Hide has taken over; its own animation raises the hook.
        if (serial != m_animationSerial) return;
        if (show)
            OnShown();
        else
            OnHidden();
    }));
    AddChild(queue);
}

// The base walk comes first, so children of a modal window still get the event. A hidden modal
// window does not block input because it is disabled, not because m_shown is tested here.
ReturnCodes CWindowWidget::OnMouseMove(const Vector& point) { return ModalResult(CBaseWidget::OnMouseMove(point)); }

ReturnCodes CWindowWidget::OnMouseDown(const Vector& point, int button) {
    return ModalResult(CBaseWidget::OnMouseDown(point, button));
}

ReturnCodes CWindowWidget::OnMouseUp(const Vector& point, int button) {
    return ModalResult(CBaseWidget::OnMouseUp(point, button));
}

ReturnCodes CWindowWidget::OnKeyDown(int keyCode) { return ModalResult(CBaseWidget::OnKeyDown(keyCode)); }

ReturnCodes CWindowWidget::OnKeyUp(int keyCode) {
    const ReturnCodes walk = CBaseWidget::OnKeyUp(keyCode);
    // Tests the walk's own answer, not ModalResult's, which is handled for every modal window and
    // would keep Escape from closing one.
    if (m_escClose && keyCode == kEscapeKey && walk != ReturnCodes_Handled) {
        Hide();
        return ReturnCodes_Handled;
    }
    return ModalResult(walk);
}

ReturnCodes CWindowWidget::Update(float seconds) {
    CBaseWidget::Update(seconds);
    return m_modal && m_shown ? ReturnCodes_Handled : ReturnCodes_NotHandled;
}

ReturnCodes CWindowWidget::Draw(CRenderState& state) {
    // Hide clears m_shown at its start, so the band goes at once while the window is still fading.
    if (!m_darker || !m_visible || !m_shown) return ReturnCodes_NotHandled;
    CRender* render = state.GetRender();
    if (!render) {
        SEngineServices::ReportMissing("renderer", "band behind window '" + m_name + "' not drawn");
        return ReturnCodes_NotHandled;
    }
    Color band(0xFF000000u);
    // Taking half the window's alpha makes the band darken along with the window as it fades in.
    band.SetA(GetColor().GetA() / 2);
    // A window wider than 16:9 shows more canvas than the fixed band would cover.
    const Vector visible = VisibleCanvas(*render);
    // The extra unit covers the rounded edge. A visible width of 1792 gives 896 + 1 = 897, which
    // beats 684; an unknown width of 0 gives 1, so the fixed size wins.
    const float halfWidth = std::max(kBandHalfWidth, std::ceil(visible.x / 2.0f) + 1.0f);
    const float halfHeight = std::max(kBandHalfHeight, std::ceil(visible.y / 2.0f) + 1.0f);
    render->DrawLine(halfHeight, -halfWidth, 0.0f, halfWidth, 0.0f, band);
    return ReturnCodes_NotHandled;
}

}  // namespace QVX::stratum::ui
