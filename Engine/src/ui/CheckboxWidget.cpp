/*
 * Toggles between two states, using the face on show to tell both the state and whether the
 * pointer is over it. A click starts from one of the two faces shown under the pointer, and the
 * release swaps it for the other. ShowState keeps m_checked in step with the face, but the
 * disabled face leaves it alone, so the state outlasts being disabled. The way back to a face
 * without the pointer goes through m_checked.
 */
#include "ui/CheckboxWidget.h"

#include <utility>

#include "core/EngineServices.h"
#include "core/SoundManager.h"
#include "ui/ImageWidget.h"

namespace QVX::stratum::ui {

CCheckboxWidget* CCheckboxWidget::Create() { return CreateWidget<CCheckboxWidget>(); }

CCheckboxWidget::~CCheckboxWidget() = default;

void CCheckboxWidget::Init() {
    CBaseWidget::Init();
    SetCatchTouch(true);
    SetListener([this](CBaseWidget*, CBaseWidget_EventType kind, CBaseWidget_EventData) {
        return OnListenerEvent(kind);
    });
    m_sound = "checkbox_click";
    m_useAlpha = false;
    m_faces.Add(m_normal);
    m_faces.Add(m_over);
    m_faces.Add(m_clicked);
    m_faces.Add(m_clickedOver);
    m_faces.Add(m_disabledImage);
    m_checked = false;
    m_callback = nullptr;
}

bool CCheckboxWidget::HitTest(const Vector& point) {
    if (!m_useAlpha || !m_faces.Current()) return CBaseWidget::HitTest(point);
    return m_faces.HitTestCurrent(point);
}

void CCheckboxWidget::OnSizeChanged() {
    m_faces.SetSize(m_size);
    // Written directly: SetSize would come back here.
    if (m_normal) m_size = m_normal->GetSize();
    m_transform.anchor = GetHotSpotOffset(m_hotSpotKind);
    UpdateLayout();
}

void CCheckboxWidget::SetScale9(bool scale9) {
    m_scale9 = scale9;
    m_faces.SetScale9(scale9);
}

void CCheckboxWidget::SetTextures(const std::string& folder) {
    std::string base = folder;
    if (base.empty() || base.back() != '/') base += '/';
    const std::pair<CImageWidget*, const char*> faces[] = {
        {m_normal, "normal.png"}, {m_over, "over.png"}, {m_clicked, "clicked.png"}, {m_clickedOver, "clicked_over.png"}};
    for (const auto& [face, name] : faces)
        if (face) face->SetTexture(base + name);
    if (m_disabledImage)
        m_disabledImage->SetTexture(CWidgetFaces::ExistingOr(base + "disabled.png", base + "normal.png", false));
    // Each face has its own image's size by now, and this step evens them out: without scale9, an
    // over face 40 wide becomes 36 like its normal face.
    if (m_scale9)
        OnSizeChanged();
    else if (m_normal)
        SetSize(m_normal->GetSize());
    m_checked = false;
    m_faces.ShowOnly(m_normal);
}

void CCheckboxWidget::ShowState(CImageWidget* face) {
    // A face that is gone leaves a null member, so a null argument would match it and change the
    // state by accident.
    if (face) {
        if (face == m_clicked || face == m_clickedOver)
            m_checked = true;
        else if (face == m_normal || face == m_over)
            m_checked = false;
    }
    m_faces.Show(face);
}

void CCheckboxWidget::SetChecked(bool checked) {
    // Written before RestingFace reads it, and kept even when the face to show is gone.
    m_checked = checked;
    if (!m_disabled) ShowState(RestingFace());
}

void CCheckboxWidget::ParseXMLAttributes(const pugi::xml_node& node) {
    if (const pugi::xml_attribute a = node.attribute("sound")) m_sound = a.value();
    if (const pugi::xml_attribute a = node.attribute("texture")) {
        // A nine-patch keeps the layout's size, not the image's.
        const Vector layoutSize = m_size;
        SetTextures(a.value());
        if (m_scale9) SetSize(layoutSize);
    }
    m_useAlpha = node.attribute("use_alpha").as_bool();
}

void CCheckboxWidget::OnDisabledChanged() { ShowState(m_disabled ? m_disabledImage : RestingFace()); }

void CCheckboxWidget::Toggle(bool checked) {
    ShowState(checked ? m_clickedOver : m_over);
    // The face may be gone; the state is what was clicked all the same.
    m_checked = checked;
    // With no callback the click ends here, with face and state already changed.
    if (!m_callback) return;
    // A copy: the callback may replace itself or end the check box's owner.
    Callback callback = m_callback;
    callback(this, checked ? CheckboxEvent_Checked : CheckboxEvent_Unchecked);
    SEngineServices::PlaySound(m_sound);
}

ReturnCodes CCheckboxWidget::OnListenerEvent(CBaseWidget_EventType kind) {
    switch (kind) {
        case WidgetEvent_MouseDownInside:
            return ReturnCodes_Handled;
        case WidgetEvent_MouseUpInside:
            if (m_disabled) return ReturnCodes_Handled;
            // The face under the pointer tells which way to go. Toggle leaves the other such face
            // up, so a second click works without the pointer leaving and entering again.
            if (m_faces.Current() && m_pressed && m_faces.Current() == m_clickedOver) {
                Toggle(false);
                return ReturnCodes_Handled;
            }
            if (m_faces.Current() && m_pressed && m_faces.Current() == m_over) {
                Toggle(true);
                return ReturnCodes_Handled;
            }
            return ReturnCodes_NotHandled;
        case WidgetEvent_MouseUpOutside:
            // A press dragged off the box is dropped: the face returns to the state's own and
            // m_checked stays as it was.
            if (!m_disabled) ShowState(RestingFace());
            return ReturnCodes_NotHandled;
        case WidgetEvent_MouseEnter:
            // Only the two resting faces change here, so the disabled face and a face kept up
            // during a press stay as they are.
            if (m_faces.Current() && m_faces.Current() == m_normal)
                ShowState(m_over);
            else if (m_faces.Current() && m_faces.Current() == m_clicked)
                ShowState(m_clickedOver);
            return ReturnCodes_Handled;
        case WidgetEvent_MouseLeave:
            if (!m_disabled && !m_pressed) ShowState(RestingFace());
            return ReturnCodes_NotHandled;
        default:
            return ReturnCodes_NotHandled;
    }
}

}  // namespace QVX::stratum::ui
