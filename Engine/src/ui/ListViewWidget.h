#pragma once
#include <cstdint>

#include "core/Mesh.h"
#include "ui/BaseWidget.h"
#include "ui/SliderWidget.h"

namespace QVX::stratum::ui {

// A clipped list of item widgets, one after the other along its direction, that the pointer
// drags (past a 10-pixel threshold, so short presses still click the items), that coasts after
// a release, that the wheel scrolls by a quarter of the list a step, and that an optional
// slider follows as its scroll bar.
class CListViewWidget : public CBaseWidget {
public:
    static constexpr float kDragThreshold = 10.0f;

    static CListViewWidget* Create();

protected:
    ~CListViewWidget() override;

public:
    void Init() override;
    // "inertion_stopage", "inertion_power", "items_distance" (each only when present), "direction".
    void ParseXMLAttributes(const pugi::xml_node& node) override;
    // Widgets the layout gave the list as children become its items, in their order.
    void OnXMLLoaded() override;
    // The touch area keeps covering the whole list.
    void OnSizeChanged() override;
    ReturnCodes OnMouseWheel(int step) override;
    // Coasting: the inertia slows by the stopage and scrolls.
    ReturnCodes Update(float seconds) override;
    // The list's own box becomes the stencil mask of the items.
    ReturnCodes Draw(CRenderState& state) override;
    ReturnCodes DrawAfterChildren(CRenderState& state) override;

    virtual float GetItemsDistance() const { return m_itemsDistance; }
    virtual void SetItemsDistance(float distance) { m_itemsDistance = distance; }
    virtual float GetInertionPower() const { return m_inertionPower; }
    virtual void SetInertionPower(float power) { m_inertionPower = power; }
    virtual float GetInertionStopage() const { return m_inertionStopage; }
    virtual void SetInertionStopage(float stopage) { m_inertionStopage = stopage; }
    // 1 vertical, 0 horizontal.
    virtual int32_t GetDirection() const { return m_vertical; }
    virtual void SetDirection(int32_t vertical) { m_vertical = vertical; }

    // Places the item after the previous ones and grows the container by it and the distance.
    void AddItem(CBaseWidget* item);
    void ClearItems();
    // Moves the container to the position along the list, held between (list - content) and 0;
    // nothing when the content fits.
    void Scroll(float position);
    // The slider becomes the scroll bar: its knob a thumb sized to the visible share.
    void SetSlider(CSliderWidget* slider);

    CBaseWidget* GetContainer() const { return m_container; }
    CBaseWidget* GetTouchArea() const { return m_touchArea; }
    CSliderWidget* GetSlider() const { return m_slider; }
    float GetInertia() const { return m_inertia; }
    bool IsDragged() const { return m_dragged; }
    bool IsListPressed() const { return m_listPressed; }

private:
    friend class CBaseWidget;
    CListViewWidget() = default;

    ReturnCodes OnTouch(CBaseWidget_EventType kind, const CBaseWidget_EventData& data);
    void OnSliderEvent(CSliderWidget_EventType kind, float value);
    void FitThumb();
    float Along(const Vector& v) const { return m_vertical ? v.y : v.x; }
    // Seconds of the application's clock; 0 without one.
    static double Now();
    void RecordPress(const Vector& local);

    CBaseWidget* m_container = nullptr;
    bool m_dragged = false;
    bool m_listPressed = false;
    Vector m_pressPoint;
    Vector m_containerStart;
    // Double: float seconds of a clock counting from boot lose their fractions after weeks.
    double m_pressTime = 0.0;
    float m_inertia = 0.0f;
    float m_itemsDistance = 10.0f;
    float m_inertionPower = 0.5f;
    float m_inertionStopage = 100.0f;
    int32_t m_vertical = 1;
    CSliderWidget* m_slider = nullptr;
    CBaseWidget* m_touchArea = nullptr;
    CMesh m_clip;
};

}  // namespace QVX::stratum::ui
