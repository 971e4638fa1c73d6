/*
 * Shows one of four face images and reads the button's state back from it: the clicked face stands
 * for a press, the disabled face for being disabled. Pointer events arrive through the listener
 * set in Init, and a click needs the press to have put up the clicked face before the release
 * comes. A completed click changes the face, plays the sound, runs the callback and then
 * dispatches an event. Sizes pass both ways between the button and its normal face.
 */
#include "ui/ButtonWidget.h"

#include "core/EngineServices.h"
#include "core/Event.h"
#include "core/SoundManager.h"
#include "ui/ImageWidget.h"

namespace QVX::stratum::ui {

namespace {

void PlaySound(const std::string& sound) { SEngineServices::PlaySound(sound); }

}  // namespace

CButtonWidget* CButtonWidget::Create() { return CreateWidget<CButtonWidget>(); }

CButtonWidget::~CButtonWidget() = default;

void CButtonWidget::Init() {
    CBaseWidget::Init();
    SetCatchTouch(true);
    SetListener([this](CBaseWidget*, CBaseWidget_EventType kind, CBaseWidget_EventData) {
        return OnListenerEvent(kind);
    });
    m_useAlpha = false;
    m_sound = "button_click";
    m_underline = false;
    m_faces.Add(m_normal);
    m_faces.Add(m_over);
    m_faces.Add(m_clicked);
    m_faces.Add(m_disabledImage);
    m_callback = nullptr;
}

bool CButtonWidget::HitTest(const Vector& point) {
    // With no face on show there is no mask to ask, so the box decides even when use alpha is on.
    if (!m_useAlpha || !m_faces.Current()) return CBaseWidget::HitTest(point);
    return m_faces.HitTestCurrent(point);
}

void CButtonWidget::OnSizeChanged() {
    // The faces go first because one may settle on another size: a nine-patch with a 64 pixel wide
    // texture, asked for 40, widens itself to 64. The button then takes 64, and the anchor has to
    // be worked out after that.
    m_faces.SetSize(m_size);
    // Written directly: SetSize would come back here.
    if (m_normal) m_size = m_normal->GetSize();
    m_transform.anchor = GetHotSpotOffset(m_hotSpotKind);
    UpdateLayout();
}

void CButtonWidget::SetScale9(bool scale9) {
    m_scale9 = scale9;
    m_faces.SetScale9(scale9);
}

void CButtonWidget::SetTextures(const std::string& folder) {
    std::string base = folder;
    if (base.empty() || base.back() != '/') base += '/';
    if (m_normal) {
        m_normal->SetTexture(base + "normal.png");
        if (!m_scale9) {
            SetSize(m_normal->GetSize());
            // Sizing the faces stretched it; its own texture gives it its own size back.
            if (m_normal) m_normal->SetTexture(base + "normal.png");
        }
    }
    if (m_over) m_over->SetTexture(base + "over.png");
    if (m_clicked) m_clicked->SetTexture(base + "clicked.png");
    if (m_disabledImage)
        m_disabledImage->SetTexture(CWidgetFaces::ExistingOr(base + "disabled.png", base + "normal.png", true));
    if (m_scale9) OnSizeChanged();
    m_faces.ShowOnly(m_normal);
}

void CButtonWidget::ShowState(CImageWidget* face) { m_faces.Show(face); }

void CButtonWidget::ParseXMLAttributes(const pugi::xml_node& node) {
    if (const pugi::xml_attribute a = node.attribute("texture")) {
        // A nine-patch keeps the layout's size, not the image's.
        const Vector layoutSize = m_size;
        SetTextures(a.value());
        if (m_scale9) SetSize(layoutSize);
    }
    // Written even when the attribute is absent, while an absent sound keeps the earlier one.
    m_useAlpha = node.attribute("use_alpha").as_bool();
    if (const pugi::xml_attribute a = node.attribute("sound")) m_sound = a.value();
}

void CButtonWidget::OnDisabledChanged() {
    ShowState(m_disabled ? m_disabledImage : m_normal);
    m_disabled = false;
}

ReturnCodes CButtonWidget::OnListenerEvent(CBaseWidget_EventType kind) {
    switch (kind) {
        case WidgetEvent_MouseDownInside:
            if (!IsDisabledShown()) ShowState(m_clicked);
            return ReturnCodes_Handled;
        case WidgetEvent_MouseUpInside: {
            if (IsDisabledShown()) {
                if (m_callback) {
                    // A copy: the callback may replace itself or end the button's owner.
                    Callback callback = m_callback;
                    callback(this, ButtonEvent_ClickedDisabled);
                }
                CEvent event(ButtonEvent_ClickedDisabled);
                event.sender = this;
                DispatchEvent(event);
                return ReturnCodes_Handled;
            }
            // The clicked face and m_pressed must both show a press on this button; a release
            // after a press elsewhere is left unhandled.
            if (!m_faces.Current() || m_faces.Current() != m_clicked || !m_pressed) return ReturnCodes_NotHandled;
            ShowState(m_over);
            PlaySound(m_sound);
            if (m_callback) {
                Callback callback = m_callback;
                callback(this, ButtonEvent_Clicked);
                // The callback may have disabled the button, and the disabled face must then stay
                // up.
                if (!IsDisabledShown()) ShowState(m_normal);
            }
            CEvent event(ButtonEvent_Clicked);
            event.sender = this;
            DispatchEvent(event);
            return ReturnCodes_Handled;
        }
        case WidgetEvent_MouseUpOutside:
            if (!IsDisabledShown()) ShowState(m_normal);
            return ReturnCodes_NotHandled;
        case WidgetEvent_MouseEnter:
            if (m_faces.Current() && m_faces.Current() == m_normal) ShowState(m_over);
            return ReturnCodes_Handled;
        case WidgetEvent_MouseLeave:
            // The clicked face stays up when the pointer leaves during a press. Going to normal
            // would make a return show the over face, and the release would no longer count as a
            // click.
            if (!IsDisabledShown() && !m_pressed) ShowState(m_normal);
            return ReturnCodes_NotHandled;
        default:
            return ReturnCodes_NotHandled;
    }
}

}  // namespace QVX::stratum::ui
