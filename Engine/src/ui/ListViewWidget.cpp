/*
 * Stacks items along one axis in a container and shows the part of it that lies within the list's
 * box. Drag, wheel, inertia and slider each work out a container position and hand it to Scroll,
 * which clamps it and moves the slider along. The container's size along that axis is the running
 * length of the content: AddItem grows it, Scroll and FitThumb measure by it. Draw opens a stencil
 * mask that DrawAfterChildren closes. Init must come first, as AddItem, Scroll and ClearItems use
 * the container without a check.
 */
#include "ui/ListViewWidget.h"

#include <algorithm>
#include <cmath>

#include "core/EngineServices.h"
#include "core/InputManager.h"
#include "core/TextureManager.h"
#include "core/TimeManager.h"

namespace QVX::stratum::ui {

CListViewWidget* CListViewWidget::Create() { return CreateWidget<CListViewWidget>(); }

CListViewWidget::~CListViewWidget() {
    if (m_slider) m_slider->SetDestroyCallback(nullptr);
}

void CListViewWidget::Init() {
    CBaseWidget::Init();
    m_itemsDistance = 10.0f;
    SetCatchTouch(true);
    m_container = CBaseWidget::Create();
    m_container->SetAnchor(HS_UL);
    m_container->SetHotSpot(HS_UL, Vector());
    m_container->SetCatchTouch(true);
    AddChild(m_container);
    m_vertical = 1;
    m_listPressed = false;
    m_dragged = false;
    m_slider = nullptr;
    m_inertia = 0.0f;
    m_inertionPower = 0.5f;
    m_inertionStopage = 100.0f;
    m_touchArea = CBaseWidget::Create();
    m_touchArea->SetListener([this](CBaseWidget*, CBaseWidget_EventType kind, CBaseWidget_EventData data) {
        return OnTouch(kind, data);
    });
    m_touchArea->SetCatchTouch(true);
    AddChild(m_touchArea);
    m_clip.CreateQuad();
}

void CListViewWidget::OnXMLLoaded() {
    // Gathered in a list of their own first, because RemoveChild and AddItem change the child
    // lists while they would be walked.
    std::vector<CBaseWidget*> items;
    for (CBaseWidget* child : m_children)
        if (child != m_container && child != m_touchArea) items.push_back(child);
    for (CBaseWidget* item : m_pendingChildren)
        if (item != m_container && item != m_touchArea) items.push_back(item);
    for (CBaseWidget* item : items) {
        RemoveChild(item);
        AddItem(item);
    }
}

void CListViewWidget::OnSizeChanged() {
    if (m_touchArea) m_touchArea->SetSize(GetSize());
}

double CListViewWidget::Now() {
    ITimeManager* timer = SEngineServices::Get().timer;
    if (!timer) {
        SEngineServices::ReportMissing("clock", "list inertia not measured");
        // With every time 0, a release measures no elapsed time and so gives no inertia.
        return 0.0;
    }
    return timer->GetTime() * 0.001;
}

// Sets the base that later moves are measured from. With the container at -40 and a press at 200,
// a move to 170 asks for -40 - 30 = -70.
void CListViewWidget::RecordPress(const Vector& local) {
    m_pressPoint = local;
    m_containerStart = m_container->GetPosition();
    m_pressTime = Now();
}

ReturnCodes CListViewWidget::OnTouch(CBaseWidget_EventType kind, const CBaseWidget_EventData& data) {
    const Vector local = WorldToLocal(Vector(data.x, data.y, data.z));
    switch (kind) {
        case WidgetEvent_MouseDownInside:
            m_listPressed = true;
            RecordPress(local);
            return ReturnCodes_NotHandled;
        case WidgetEvent_MouseMoveInside:
        case WidgetEvent_MouseMoveOutside: {
            if (!m_listPressed) return ReturnCodes_NotHandled;
            const Vector delta = local - m_pressPoint;
            // Measured in every direction, so a move across the scroll axis can start a drag too.
            const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
            if (length > kDragThreshold && !m_dragged) {
                // The drag starts here, so the content does not jump by the threshold.
                m_dragged = true;
                // The press time starts anew as well, so the release speed covers only the drag
                // itself.
                RecordPress(local);
            } else if (m_dragged) {
                Scroll(Along(m_containerStart) + Along(delta));
            }
            return kind == WidgetEvent_MouseMoveInside && m_dragged ? ReturnCodes_Handled : ReturnCodes_NotHandled;
        }
        case WidgetEvent_MouseUpInside:
        case WidgetEvent_MouseUpOutside: {
            // A release of a press that began elsewhere would measure from a stale press point.
            if (!m_listPressed) return ReturnCodes_NotHandled;
            m_listPressed = false;
            const double seconds = Now() - m_pressTime;
            // A delta of 100 in 0.5 seconds with power 0.5 gives 100 / 0.5 * 0.5 * 0.05 = 5 units
            // per second. A tap without movement gives 0 and so stops a list that is still
            // gliding.
            const double delta = double(Along(local - m_pressPoint));
            // A release in the press's own turn has no speed to give (and must not divide by 0).
            m_inertia = seconds > 0.0 ? float(delta / seconds * double(m_inertionPower)) * 0.05f : 0.0f;
            if (!std::isfinite(m_inertia)) m_inertia = 0.0f;
            // Only a release that ends a drag is handled; a plain tap is passed on.
            if (!m_dragged) return ReturnCodes_NotHandled;
            m_dragged = false;
            return ReturnCodes_Handled;
        }
        default:
            return ReturnCodes_NotHandled;
    }
}

ReturnCodes CListViewWidget::OnMouseWheel(int step) {
    const ReturnCodes base = CBaseWidget::OnMouseWheel(step);
    (void)base;
    CInputManager* input = SEngineServices::Get().input;
    if (!input) {
        SEngineServices::ReportMissing("input state", "list wheel ignored");
        return ReturnCodes_NotHandled;
    }
    if (!HitTest(input->GetMousePosition())) return ReturnCodes_NotHandled;
    // Otherwise the next Update would go on gliding from the new position.
    m_inertia = 0.0f;
    // One step moves a quarter of the list's length: with 400, step 1 goes 100 towards the start
    // and step -1 goes 100 towards the end.
    Scroll(Along(m_container->GetPosition()) + Along(GetSize()) * 0.25f * float(step));
    return ReturnCodes_Handled;
}

ReturnCodes CListViewWidget::Update(float seconds) {
    const ReturnCodes base = CBaseWidget::Update(seconds);
    if (m_inertia != 0.0f) {
        const float slow = m_inertionStopage * seconds;
        // Slows evenly and stops at 0 instead of turning round: 5 with a stopage of 100 over 0.016
        // seconds becomes 3.4.
        m_inertia = m_inertia > 0.0f ? std::max(0.0f, m_inertia - slow) : std::min(0.0f, m_inertia + slow);
        Scroll(Along(m_container->GetPosition()) + seconds * m_inertia);
    }
    return base;
}

void CListViewWidget::Scroll(float position) {
    const float list = Along(GetSize());
    const float content = Along(m_container->GetSize());
    // Content that fits does not scroll (and L == C would divide 0 by 0 below).
    if (list >= content || !std::isfinite(position)) return;
    // Negative here, since the content is longer than the list, so the clamp range is in order and
    // the division below has no 0. A list of 300 with content of 1000 gives -700; position -350
    // then puts the slider at 0.5.
    const float lowest = list - content;
    position = std::clamp(position, lowest, 0.0f);
    if (m_vertical)
        m_container->SetPositionY(position);
    else
        m_container->SetPositionX(position);
    if (m_slider) m_slider->SetPercent(false, std::fabs(position) / std::fabs(lowest));
}

void CListViewWidget::AddItem(CBaseWidget* item) {
    if (!item) return;
    item->SetAnchor(HS_UL);
    item->SetHotSpot(HS_UL, Vector());
    // Layout and bounds are refreshed before the corners are read; the extent taken from them is
    // the item's enclosing box.
    item->UpdateLayout();
    item->UpdateBounds();
    const std::vector<Vector>& corners = item->GetCorners();
    float low = corners[0].x, high = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (const Vector& c : corners) {
        low = std::min(low, c.x);
        high = std::max(high, c.x);
        top = std::min(top, c.y);
        bottom = std::max(bottom, c.y);
    }
    // The size so far is where the next item goes. With a distance of 10, two items 50 high land
    // at 0 and 60 and leave a size of 120, so a gap follows the last item too.
    Vector size = m_container->GetSize();
    if (m_vertical) {
        item->SetPositionY(size.y);
        size.y += bottom - top + m_itemsDistance;
    } else {
        item->SetPositionX(size.x);
        size.x += high - low + m_itemsDistance;
    }
    m_container->SetSize(size);
    m_container->UpdateLayout();
    m_container->AddChild(item);
    FitThumb();
}

void CListViewWidget::ClearItems() {
    // The next AddItem starts at 0 again. The position is reset directly below, because Scroll
    // does nothing when the content fits.
    m_container->SetSizeF(0.0f, 0.0f, 0.0f);
    m_container->DestroyChildren();
    m_container->SetPositionF(0.0f, 0.0f, 0.0f);
}

void CListViewWidget::SetSlider(CSliderWidget* slider) {
    if (m_slider) m_slider->SetDestroyCallback(nullptr);
    m_slider = slider;
    if (!m_slider) return;
    m_slider->SetDestroyCallback([this] { m_slider = nullptr; });
    m_slider->SetCallback([this](CSliderWidget*, CSliderWidget_EventType kind, float value) {
        OnSliderEvent(kind, value);
    });
    FitThumb();
}

void CListViewWidget::FitThumb() {
    if (!m_slider) return;
    const float list = Along(GetSize());
    const float content = Along(m_container->GetSize());
    // A list of 300 with content of 1000 gives 0.3; shorter content is capped at 1, and an empty
    // list gives 1 without dividing by 0.
    const float fraction = content > 0.0f ? std::min(list / content, 1.0f) : 1.0f;
    m_slider->FitButtonAsThumb(fraction);
}

void CListViewWidget::OnSliderEvent(CSliderWidget_EventType kind, float value) {
    if (kind != SliderEvent_ValueChanged) return;
    // The reverse of the percentage in Scroll: value 0.5 with 300 and 1000 gives -350.
    Scroll((Along(GetSize()) - Along(m_container->GetSize())) * value);
    m_inertia = 0.0f;
}

ReturnCodes CListViewWidget::Draw(CRenderState& state) {
    CRender* render = state.GetRender();
    if (!render) {
        SEngineServices::ReportMissing("renderer", "list '" + m_name + "' not clipped");
        return ReturnCodes_NotHandled;
    }
    // The list's own box, wherever its hot spot puts it; an axis-aligned rectangle around it.
    Matrix3 world;
    world.SetFromTransform(m_transform, true);
    world.Multiply(state.Top());
    const Vector size = GetSize();
    float left = 0, right = 0, top = 0, bottom = 0;
    for (int i = 0; i < 4; ++i) {
        // The index runs through upper left, upper right, lower left and lower right. A rotated
        // list is clipped to the larger box around these corners.
        const Vector corner = world.TransformPoint(Vector(i % 2 ? size.x : 0.0f, i / 2 ? size.y : 0.0f));
        left = i ? std::min(left, corner.x) : corner.x;
        right = i ? std::max(right, corner.x) : corner.x;
        top = i ? std::min(top, corner.y) : corner.y;
        bottom = i ? std::max(bottom, corner.y) : corner.y;
    }
    const float xs[4] = {left, right, left, right}, ys[4] = {top, top, bottom, bottom};
    const float us[4] = {0, 1, 0, 1}, vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        SVertex& v = m_clip.vertices[size_t(i)];
        v.x = xs[i];
        v.y = ys[i];
        v.z = 0.0f;
        v.color = 0xFFFFFFFFu;
        v.u = us[i];
        v.v = vs[i];
    }
    CTextureManager* textures = SEngineServices::Get().textures;
    // The quad added between these two calls is the mask's shape, so the order must stay begin,
    // mesh, apply.
    render->BeginStencilMask();
    render->AddMesh(textures ? textures->GetDefaultTexture() : nullptr, m_clip);
    render->ApplyStencilMask();
    return ReturnCodes_NotHandled;
}

ReturnCodes CListViewWidget::DrawAfterChildren(CRenderState& state) {
    // Skipped without a renderer just as Draw skips its begin, so the two stay paired.
    if (CRender* render = state.GetRender()) render->EndStencilMask();
    return ReturnCodes_NotHandled;
}

void CListViewWidget::ParseXMLAttributes(const pugi::xml_node& node) {
    if (const pugi::xml_attribute a = node.attribute("inertion_stopage")) m_inertionStopage = a.as_float();
    if (const pugi::xml_attribute a = node.attribute("inertion_power")) m_inertionPower = a.as_float();
    if (const pugi::xml_attribute a = node.attribute("items_distance")) m_itemsDistance = a.as_float();
    // A missing or different value means vertical. AddItem reads direction and distance as it
    // places each item, so both must be set before items are added.
    m_vertical = std::string(node.attribute("direction").as_string()) == "horizontal" ? 0 : 1;
    m_touchArea->SetSize(GetSize());
    m_touchArea->UpdateLayout();
}

}  // namespace QVX::stratum::ui
