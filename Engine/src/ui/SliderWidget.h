#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "ui/BaseWidget.h"

namespace QVX::stratum::ui {

class CButtonWidget;
class CImageWidget;

// What a slider tells its callback.
enum CSliderWidget_EventType : int32_t {
    SliderEvent_ValueChanged = 0,
    SliderEvent_Released = 1,
};

// A bar with a fill holding a value from 0 to 1, and an optional knob to drag. Without a knob
// it is a display (a progress bar) and ignores the pointer.
class CSliderWidget : public CBaseWidget {
public:
    using Callback = std::function<void(CSliderWidget*, CSliderWidget_EventType, float)>;

    static CSliderWidget* Create();

protected:
    ~CSliderWidget() override;

public:
    void Init() override;
    // "base", "fill", "button", "fill_offset_x", "fill_offset_y", "percent".
    void ParseXMLAttributes(const pugi::xml_node& node) override;
    ReturnCodes OnMouseMove(const Vector& point) override;
    ReturnCodes OnMouseDown(const Vector& point, int button) override;
    ReturnCodes OnMouseUp(const Vector& point, int button) override;

    // The base and fill images; a non-empty button folder adds the knob on the fill's right
    // edge. The slider takes the base image's size.
    void SetImages(const std::string& basePath, const std::string& fillPath, const std::string& buttonFolder);
    // Stores the value clamped to [0, 1] and shows it; with notify the callback hears "changed".
    void SetPercent(bool notify, float value);
    float GetPercent() const { return m_value; }
    // The knob becomes a nine-slice thumb of the fraction f of the slider's width, placed by
    // SetPercent from then on; nothing without a knob.
    void FitButtonAsThumb(float fraction);

    void SetCallback(Callback callback) { m_callback = std::move(callback); }
    CImageWidget* GetBase() const { return m_base; }
    CImageWidget* GetFill() const { return m_fill; }
    CButtonWidget* GetButton() const { return m_button; }
    bool IsDragging() const { return m_dragging; }
    int32_t GetButtonFollowsFill() const { return m_buttonFollowsFill; }

private:
    friend class CBaseWidget;
    CSliderWidget() = default;

    // The point's share of the slider's width, clamped.
    float ValueAt(const Vector& point);
    void Notify(CSliderWidget_EventType kind);

    CImageWidget* m_base = nullptr;
    CImageWidget* m_fill = nullptr;
    CButtonWidget* m_button = nullptr;
    bool m_dragging = false;
    Callback m_callback;
    float m_value = 100.0f;
    int32_t m_buttonFollowsFill = 1;
};

}  // namespace QVX::stratum::ui
