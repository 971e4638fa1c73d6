/*
 * Turns one value, clamped to 0 to 1 by SetPercent, into a cropped fill image and the position of
 * an optional knob. The pointer handlers convert a point to a share of the width with ValueAt,
 * pass it to SetPercent and report through Notify. Init has to run first, because the images it
 * creates are used elsewhere without a null check. The knob starts as a child of the fill;
 * FitButtonAsThumb moves it to the slider, after which SetPercent places it itself.
 */
#include "ui/SliderWidget.h"

#include <algorithm>

#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"

namespace QVX::stratum::ui {

CSliderWidget* CSliderWidget::Create() { return CreateWidget<CSliderWidget>(); }

CSliderWidget::~CSliderWidget() {
    // The callback holds this slider's address, so it is taken off before a knob that ends later
    // could call it.
    if (m_button) m_button->SetDestroyCallback(nullptr);
}

void CSliderWidget::Init() {
    CBaseWidget::Init();
    m_base = CImageWidget::Create();
    m_fill = CImageWidget::Create();
    m_fill->SetAnchor(HS_UL);
    m_fill->SetHotSpot(HS_UL, Vector());
    m_base->SetCatchTouch(true);
    m_fill->SetCatchTouch(true);
    AddChild(m_base);
    m_base->AddChild(m_fill);
    m_button = nullptr;
    m_value = 100.0f;
    m_dragging = false;
    SetCatchTouch(true);
    m_callback = nullptr;
    m_buttonFollowsFill = 1;
}

void CSliderWidget::SetImages(const std::string& basePath, const std::string& fillPath,
                              const std::string& buttonFolder) {
    m_base->SetTexture(basePath);
    m_fill->SetTexture(fillPath);
    if (!buttonFolder.empty()) {
        if (m_button) m_button->Destroy();
        m_button = CButtonWidget::Create();
        // A layout may end the knob with the fill's children; the slider must not use it afterwards.
        m_button->SetDestroyCallback([this] { m_button = nullptr; });
        m_button->SetTextures(buttonFolder);
        m_button->SetAnchor(HS_MR);
        m_fill->AddChild(m_button);
    }
    SetSize(m_base->GetSize());
    UpdateLayout();
}

void CSliderWidget::SetPercent(bool notify, float value) {
    // Not a number counts as 0.
    m_value = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
    // The stored value, not the given one: 1.5 must not draw the fill past the bar.
    m_fill->SetCrop(m_value, 1.0f, false);
    if (m_button) {
        if (m_buttonFollowsFill == 0) {
            // The travel leaves out the knob's own width, so the knob stays inside the bar: with a
            // bar of 200 and a knob of 50, 0.5 gives 75 and 1 gives 150.
            m_button->SetPositionX((GetSize().x - m_button->GetSize().x) * m_value);
        } else {
            m_button->UpdateLayout();
        }
    }
    if (notify) Notify(SliderEvent_ValueChanged);
}

void CSliderWidget::FitButtonAsThumb(float fraction) {
    if (!m_button) return;
    m_button->SetScale9(true);
    m_button->SetSizeF(GetSize().x * fraction, m_button->GetSize().y, 0.0f);
    m_button->SetHotSpot(HS_ML, Vector());
    m_button->SetAnchor(HS_ML);
    m_fill->SetVisible(false);
    m_button->SetPositionF(0.0f, 0.0f, 0.0f);
    m_button->MoveToParent(this, false);
    m_button->SetColor(m_button->GetOwnColor(), true);
    m_buttonFollowsFill = 0;
    m_button->UpdateLayout();
}

float CSliderWidget::ValueAt(const Vector& point) {
    const float width = GetSize().x;
    if (width <= 0.0f) return 0.0f;
    // With a width of 200, a local x of 50 gives 0.25; points beyond either end give 0 or 1.
    const float value = WorldToLocal(point).x / width;
    return value > 0.0f ? std::min(value, 1.0f) : 0.0f;
}

void CSliderWidget::Notify(CSliderWidget_EventType kind) {
    if (m_callback) m_callback(this, kind, m_value);
}

ReturnCodes CSliderWidget::OnMouseDown(const Vector& point, int button) {
    // The base class sees the press first; its result is returned only when the slider itself
    // takes no part.
    const ReturnCodes base = CBaseWidget::OnMouseDown(point, button);
    if (!m_button || !IsVisible() || !IsCatchTouch()) return base;
    if (button == 0 && m_button->HitTest(point)) {
        m_dragging = true;
        return ReturnCodes_Handled;
    }
    return ReturnCodes_NotHandled;
}

ReturnCodes CSliderWidget::OnMouseMove(const Vector& point) {
    const ReturnCodes base = CBaseWidget::OnMouseMove(point);
    if (!m_button || !IsVisible() || !IsCatchTouch()) return base;
    if (!m_dragging) return ReturnCodes_NotHandled;
    // The pointer may leave the knob during a drag; the value then stops at 0 or 1.
    SetPercent(true, ValueAt(point));
    return ReturnCodes_Handled;
}

ReturnCodes CSliderWidget::OnMouseUp(const Vector& point, int button) {
    const ReturnCodes base = CBaseWidget::OnMouseUp(point, button);
    if (!m_button || !IsVisible() || !IsCatchTouch()) return base;
    if (button != 0) return ReturnCodes_NotHandled;
    if (m_dragging) {
        m_dragging = false;
        Notify(SliderEvent_Released);
        return ReturnCodes_Handled;
    }
    // No drag was running, so this is a click on the bar: the value jumps there and the callback
    // hears the change, then the release.
    if (!HitTest(point)) return ReturnCodes_NotHandled;
    SetPercent(true, ValueAt(point));
    Notify(SliderEvent_Released);
    return ReturnCodes_Handled;
}

void CSliderWidget::ParseXMLAttributes(const pugi::xml_node& node) {
    const std::string basePath = node.attribute("base").as_string();
    const std::string fillPath = node.attribute("fill").as_string();
    const std::string buttonFolder = node.attribute("button").as_string();
    const float offsetX = node.attribute("fill_offset_x").as_float();
    const float offsetY = node.attribute("fill_offset_y").as_float();
    const float percent = node.attribute("percent").as_float();
    m_fill->SetPositionF(offsetX, offsetY, 0.0f);
    // The images come before the value, because SetPercent can only place a knob that exists. An
    // absent percent reads as 0, and 50 would clamp to 1.
    SetImages(basePath, fillPath, buttonFolder);
    SetPercent(false, percent);
}

}  // namespace QVX::stratum::ui
