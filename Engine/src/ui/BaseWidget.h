#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/Color.h"
#include "core/EventDispatcher.h"
#include "core/FocusChangeType.h"
#include "core/Geometry.h"
#include "core/Matrix3.h"
#include "core/Render.h"
#include "core/RenderChangeType.h"
#include "core/RenderState.h"
#include "core/Transform.h"
#include "core/Vector.h"

namespace QVX::stratum::ui {

// The result of a listener, of every input walk and of an update: anything but 0 and 1 is handled.
enum ReturnCodes : int32_t {
    ReturnCodes_NotHandled = 0,
    ReturnCodes_Ignored = 1,
    ReturnCodes_Handled = 2,
};

inline bool IsHandled(int32_t result) { return result != ReturnCodes_NotHandled && result != ReturnCodes_Ignored; }

// The kinds of event a widget's listener receives.
enum CBaseWidget_EventType : int32_t {
    WidgetEvent_KeyDown = 0,
    WidgetEvent_KeyUp = 1,
    WidgetEvent_MouseDownInside = 2,
    WidgetEvent_MouseUpInside = 3,
    WidgetEvent_MouseMoveInside = 4,
    WidgetEvent_MouseMoveOutside = 5,
    WidgetEvent_MouseWheel = 6,
    WidgetEvent_MouseUpOutside = 7,
    WidgetEvent_MouseEnter = 8,
    WidgetEvent_MouseLeave = 9,
};

// Only the fields of the event's kind carry meaning; the others stay zero.
struct CBaseWidget_EventData {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    int32_t button = 0;
    int32_t keyCode = 0;
    int32_t wheelStep = 0;
};

// Keys of the event records a widget raises on its own dispatcher.
enum EWidgetEventKey : int {
    WidgetEventKey_MouseDown = 0,
    WidgetEventKey_MouseUp = 1,
    WidgetEventKey_MouseEnter = 5,
    WidgetEventKey_MouseLeave = 6,
};

class CBaseWidget;
using CBaseWidgetListener = std::function<ReturnCodes(CBaseWidget*, CBaseWidget_EventType, CBaseWidget_EventData)>;

// A node of the widget tree. Made only by a class's Create (construct, Init, register) and
// deleted only by the widget registry after Destroy.
class CBaseWidget : public CEventDispatcher {
public:
    using Listener = CBaseWidgetListener;
    using DestroyCallback = std::function<void()>;

    // The kinds of a deferred child-order request.
    enum EChildOrderOp : int32_t {
        ChildOrder_BringToFront = 0,
        ChildOrder_SendToBack = 1,
        ChildOrder_MoveAfter = 2,
        ChildOrder_MoveBefore = 3,
    };

    CBaseWidget();
    CBaseWidget(const CBaseWidget&) = delete;
    CBaseWidget& operator=(const CBaseWidget&) = delete;

    // A plain widget, registered as live.
    static CBaseWidget* Create();

    // ---- virtual operations ----
protected:
    // Releases the children still held, then runs the destroy callback. Only the registry deletes.
    virtual ~CBaseWidget();

public:
    virtual void Init() {}
    virtual void Reload() {}
    virtual Vector GetSize() const { return m_size; }
    // What a child anchored in this widget is placed inside; zero means the requested canvas size.
    virtual Vector GetDrawSize() const { return m_size; }
    // The point against the world-space size box.
    virtual bool HitTest(const Vector& point);
    virtual void OnPositionChanged() {}
    virtual void OnBlendModeChanged() {}
    virtual void OnRotationChanged() {}
    virtual void OnScaleChanged() {}
    virtual void OnSizeChanged() {}
    virtual void OnColorChanged() {}
    virtual void OnHotSpotChanged() {}
    virtual void ParseXMLAttributes(const pugi::xml_node& node) { (void)node; }
    virtual void OnXMLLoaded() {}
    virtual void OnDisabledChanged() {}
    virtual void OnChildAdded(CBaseWidget* child) { (void)child; }
    virtual void OnAddedToParent() {}
    // Tells the children first, then places this widget again unless loading.
    virtual void OnRenderChange(RenderChangeType type);
    virtual void OnFocusChange(FocusChangeType type);
    virtual bool IsDisabled() const { return m_disabled; }
    virtual void SetScale9(bool scale9) { m_scale9 = scale9; }
    virtual ReturnCodes OnMouseMove(const Vector& point);
    virtual ReturnCodes OnMouseDown(const Vector& point, int button);
    virtual ReturnCodes OnMouseUp(const Vector& point, int button);
    virtual ReturnCodes OnMouseWheel(int step);
    virtual ReturnCodes OnKeyDown(int keyCode);
    virtual ReturnCodes OnKeyUp(int keyCode);
    // Children from the last to the first; a result of 2 stops the earlier siblings.
    virtual ReturnCodes Update(float seconds);
    // Draws the widget itself, before its children; the top matrix is the parent's.
    virtual ReturnCodes Draw(CRenderState& state) { (void)state; return ReturnCodes_NotHandled; }
    virtual ReturnCodes DrawAfterChildren(CRenderState& state) { (void)state; return ReturnCodes_NotHandled; }
    virtual ReturnCodes DrawTree(CRenderState& state);

    // ---- accessor pairs ----
    virtual std::string GetName() const { return m_name; }
    virtual void SetName(const std::string& name) { m_name = name; }
    virtual int32_t GetTag() const { return m_tag; }
    virtual void SetTag(int32_t tag) { m_tag = tag; }
    virtual int32_t GetOrder() const { return m_order; }
    virtual void SetOrder(int32_t order) { m_order = order; }
    virtual bool IsCatchTouch() const { return m_catchTouch; }
    virtual void SetCatchTouch(bool value) { m_catchTouch = value; }
    virtual bool IsCatchKeyboard() const { return m_catchKeyboard; }
    virtual void SetCatchKeyboard(bool value) { m_catchKeyboard = value; }
    virtual bool IsUpdatable() const { return m_updatable; }
    virtual void SetUpdatable(bool value) { m_updatable = value; }
    virtual bool IsDrawable() const { return m_drawable; }
    virtual void SetDrawable(bool value) { m_drawable = value; }
    virtual bool IsVisible() const { return m_visible; }
    virtual void SetVisible(bool value) { m_visible = value; }
    virtual bool IsReleased() const { return m_released; }
    virtual void SetReleased(bool value);
    virtual bool IsCascadeOpacity() const { return m_cascadeOpacity; }
    virtual void SetCascadeOpacity(bool value) { m_cascadeOpacity = value; }
    virtual bool IsCascadeColorChange() const { return m_cascadeColorChange; }
    virtual void SetCascadeColorChange(bool value) { m_cascadeColorChange = value; }
    virtual bool IsIgnoreCascadeColor() const { return m_ignoreCascadeColor; }
    virtual void SetIgnoreCascadeColor(bool value) { m_ignoreCascadeColor = value; }
    virtual bool IsHovered() const { return m_hovered; }
    virtual void SetHovered(bool value) { m_hovered = value; }
    virtual bool IsDebug() const { return m_debug; }
    virtual void SetDebug(bool value) { m_debug = value; }
    virtual bool IsPressed() const { return m_pressed; }
    virtual void SetPressed(bool value) { m_pressed = value; }
    virtual bool IsChildrenUseHotSpot() const { return m_childrenUseHotSpot; }
    virtual void SetChildrenUseHotSpot(bool value);
    virtual int32_t GetSortMode() const { return m_sortMode; }
    virtual void SetSortMode(int32_t mode) { m_sortMode = mode; }
    virtual bool IsPersistent() const { return m_persistent; }
    virtual void SetPersistent(bool value) { m_persistent = value; }
    virtual bool IsSkipCleanup() const { return m_skipCleanup; }
    virtual void SetSkipCleanup(bool value) { m_skipCleanup = value; }
    virtual bool IsLoading() const { return m_loading; }
    virtual void SetLoading(bool value) { m_loading = value; }

    // ---- layout files ----
    // Applies the file's first top-level element to this widget; a missing file loads nothing.
    void LoadFromXML(const std::string& path);
    // Without a container applies the element to this widget (attributes, then children); with
    // one creates the widgets of the "object" elements among the node and its following
    // siblings and attaches them to the container.
    void LoadFromXMLNode(const pugi::xml_node& node, CBaseWidget* container);

    // ---- tree ----
    // Attaches a child; while this widget walks its children the child waits as a pending child.
    void AddChild(CBaseWidget* child);
    // Detaches a child (or a pending child) at once, also during a walk.
    void RemoveChild(CBaseWidget* child);
    // Detaches and releases every child.
    void DestroyChildren();
    // Hands the widget to the registry; a persistent widget is only detached.
    void Destroy();
    // Gives a persistent widget up for good: off its parent, owned by the registry again (a
    // parent that went before only detached it) and released like any other widget.
    void DestroyPersistent();
    // Re-parents; with keep the widget stays where it is on the screen.
    void MoveToParent(CBaseWidget* newParent, bool keep);
    CBaseWidget* GetParent() const { return m_parent; }
    const std::vector<CBaseWidget*>& GetChildren() const { return m_children; }
    // Depth-first pre-order over the children, then over the pending children.
    CBaseWidget* GetChildByTag(int32_t tag, bool recursive);
    CBaseWidget* GetChildByTagRecursive(int32_t tag) { return GetChildByTag(tag, true); }
    CBaseWidget* GetChildByName(const std::string& name, bool recursive);
    // End of frame: attaches the pending children and drops the released ones, down the tree.
    void ApplyPendingChanges();

    // ---- child order ----
    void SetLayer(int32_t layer);
    int32_t GetLayer() const { return m_layer; }
    // Re-sorts the children by layer after the child's layer changed.
    void SortChildren(CBaseWidget* child);
    static bool CompareLayers(const CBaseWidget* left, const CBaseWidget* right);
    void BringChildToFront(CBaseWidget* child);
    void SendChildToBack(CBaseWidget* child);
    void MoveChildAfter(CBaseWidget* child, CBaseWidget* other);
    void MoveChildBefore(CBaseWidget* child, CBaseWidget* other);
    void BringToFront();
    void MoveAfter(CBaseWidget* other);
    void MoveBefore(CBaseWidget* other);
    // Runs the order requests queued while walking (or while detached).
    void ApplyChildOrderOps();

    // ---- geometry ----
    void SetPosition(const Vector& position);
    void SetPositionF(float x, float y, float z);
    void SetPositionX(float x);
    void SetPositionY(float y);
    // The requested position, before anchoring.
    Vector GetPosition() const { return m_layoutPosition; }
    float GetPositionY() const { return m_layoutPosition.y; }
    void SetScale(const Vector& scale);
    void SetScaleF(float x, float y, float z);
    void SetScaleOne(float scale);
    void SetScaleX(float x);
    void SetScaleY(float y);
    Vector GetScale() const { return m_transform.scale; }
    // Degrees, folded into range once (800 stays 440).
    void SetRotation(float degrees);
    float GetRotation() const { return m_angle; }
    void SetSize(const Vector& size);
    void SetSizeF(float x, float y, float z);
    void SetWidth(float width);
    void SetHeight(float height);
    void SetHotSpot(int32_t kind, const Vector& custom);
    int32_t GetHotSpotType() const { return m_hotSpotKind; }
    Vector GetHotSpotOffset(int32_t kind) const;
    // The point of the parent's draw size from which the requested position is measured.
    void SetAnchor(int32_t kind) { m_anchorKind = kind; }
    int32_t GetAnchor() const { return m_anchorKind; }
    // Derives the drawn position from the requested one, the anchor and the parent's hot spot.
    void UpdateLayout();
    // The four world corners of the size box into the corner list.
    void UpdateBounds();
    // Four points at the origin before the first UpdateBounds.
    const std::vector<Vector>& GetCorners() const;
    Vector WorldToLocal(const Vector& point);
    STransform GetGlobalTransform() const { return m_transform; }
    STransform& GetTransform() { return m_transform; }
    const STransform& GetTransform() const { return m_transform; }

    // ---- colour and blending ----
    // With cascade the colour becomes the own colour and the parent's cascade is applied.
    void SetColor(Color color, bool cascadeFromParent);
    Color GetColor() const { return m_displayedColor; }
    Color GetOwnColor() const { return m_ownColor; }
    void SetOpacity(float opacity);
    void SetNormalBlending();
    void SetAdditiveBlending();
    void SetScreenBlending();
    void SetModBlending();
    int32_t GetBlendMode() const { return m_blendMode; }

    // ---- state and input ----
    void SetDisabled(bool disabled);
    // The built-in listener that swallows pointer presses, releases and moves over the widget.
    void SetBaseEventListener();
    void SetListener(Listener listener) { m_listener = std::move(listener); }
    const Listener& GetListener() const { return m_listener; }
    void SetDestroyCallback(DestroyCallback callback) { m_destroyCallback = std::move(callback); }
    bool IsWalking() const { return m_walking > 0; }

protected:
    // Construct, Init, register: the rule every class's Create follows.
    template <class T>
    static T* CreateWidget() {
        T* widget = new T();
        widget->Init();
        RegisterWidget(widget);
        return widget;
    }
    static void RegisterWidget(CBaseWidget* widget);

    struct SChildOrderOp {
        int32_t kind = 0;
        CBaseWidget* child = nullptr;
        CBaseWidget* other = nullptr;
    };

    // What the drawing walk keeps to reuse the matrices handed to the children; only a widget
    // that has drawn children carries one.
    struct SDrawCache {
        STransform transform;
        Matrix3 local;
        Matrix3 parent;
        Matrix3 world;
        bool valid = false;
    };

    // The fields every walk reads come first, so that a widget visited by the update, drawing and
    // clean-up walks costs a few cache lines rather than one per field: the update walk reads the
    // first line (with the table pointer and the dispatcher), moving a widget the first two and a
    // bit, drawing the first three.
private:
    // The walk that visited this widget last, stamped by its parent.
    uint64_t m_walkMark = 0;

protected:
    // Both child lists are read freely and changed only through the member functions, which keep
    // the order bookkeeping.
    std::vector<CBaseWidget*> m_children;
    CBaseWidget* m_parent = nullptr;
    bool m_released = false;
    bool m_updatable = true;
    bool m_drawable = true;
    bool m_visible = true;
    bool m_debug = false;
    bool m_loading = false;
    bool m_scale9 = false;
    // What the widget draws is to be built again: set by the changes an image's quad follows,
    // kept here beside the transform so that moving a widget writes to no line of its own.
    bool m_drawDirty = true;

    // The requested position, before anchoring.
    Vector m_layoutPosition;
    Color m_displayedColor{0xFFFFFFFFu};
    int32_t m_anchorKind = HS_MID;
    float m_angle = 0.0f;
    // Right after what a setter reads, so that moving a widget touches one stretch of memory.
    STransform m_transform;
    // A depth rather than a flag, so a nested walk of the same widget does not end the outer one.
    int32_t m_walking = 0;
    int32_t m_blendMode = CRender::kBlendNormal;
    std::vector<SChildOrderOp> m_childOrderOps;

private:
    // Bumped on every change of the children list, so a walk notices changes made by callbacks.
    uint32_t m_childrenVersion = 0;
    // Something below waits for ApplyPendingChanges: a pending child or a released child,
    // here or further down. Set up the whole chain of parents, so the clean-up skips the rest.
    bool m_pendingBelow = false;

protected:
    bool m_childrenUseHotSpot = false;
    bool m_cascadeOpacity = true;
    bool m_persistent = false;
    bool m_skipCleanup = false;
    std::vector<CBaseWidget*> m_pendingChildren;
    std::unique_ptr<SDrawCache> m_drawCache;
    std::string m_name;
    int32_t m_tag = -1;
    int32_t m_order = 0;
    bool m_catchTouch = false;
    bool m_catchKeyboard = true;
    bool m_disabled = false;
    bool m_cascadeColorChange = false;
    bool m_ignoreCascadeColor = false;
    bool m_hovered = false;
    bool m_pressed = false;
    int32_t m_sortMode = 1;
    Vector m_size;
    int32_t m_hotSpotKind = HS_MID;
    Vector m_customHotSpot;
    Color m_ownColor{0xFFFFFFFFu};
    int32_t m_layer = 0;
    int32_t m_highestChildLayer = 0;
    // Empty until the first UpdateBounds: most widgets are never hit-tested.
    std::vector<Vector> m_corners;
    Listener m_listener;
    DestroyCallback m_destroyCallback;

private:
    friend class IWidgetOwner;

    // So that adding a child does not re-sort all of them: the leading children known to be in
    // layer order, and those known to carry their index as order. Fewer is always safe.
    size_t m_childrenInLayerOrder = 0;
    size_t m_childrenNumbered = 0;

    // Steps of AddChild after the refusals; ApplyPendingChanges repeats them for pending children.
    void AttachChild(CBaseWidget* child);
    // Clears the parent links and re-applies the colour, as a removed child gets.
    void ClearParentLinks();
    void SortByLayer();
    void QueueOrderOp(int32_t kind, CBaseWidget* child, CBaseWidget* other);
    void PerformOrderOp(int32_t kind, CBaseWidget* child, CBaseWidget* other);
    bool HasChild(const CBaseWidget* child) const;
    bool RemoveFromList(std::vector<CBaseWidget*>& list, const CBaseWidget* child);
    // Takes the child off the children list, keeping what is known of the order that is left.
    bool EraseChild(const CBaseWidget* child);
    void ForgetChildOrder() { m_childrenInLayerOrder = m_childrenNumbered = 0; }
    // Flags this widget and every parent up to the root for the next ApplyPendingChanges.
    void MarkPendingUp();
    void ChildrenChanged() { ++m_childrenVersion; }
    // The registry drops every reference the parent keeps before deleting the widget.
    void UnlinkForDeletion();
    void RecascadeChildren();
    // Drawn minus requested position under the current parent and anchor; false when the
    // anchor kind places nothing.
    bool ComputeAnchorShift(Vector& shift) const;

    // Visits the children in walk order; visit returns true to stop. The sibling `ahead` places on
    // is prefetched by its first `lines` cache lines (the walk's own fields lie in the first two,
    // an image's drawing about fourteen).
    template <class Visit>
    void WalkChildren(bool lastToFirst, Visit&& visit, int ahead = 1, int lines = 2);
    // The children's part of a pointer walk; true when the widget's own part is to run.
    template <class Offer>
    bool OfferPointer(Offer&& offer, ReturnCodes& result);
    ReturnCodes WalkKey(int keyCode, bool down);
    // The listener's answer, or the fallback when the listener is empty by now.
    ReturnCodes CallListener(CBaseWidget_EventType kind, const CBaseWidget_EventData& data, ReturnCodes fallback);
    void RaiseEvent(int key, const Vector& position, int value);

};

}  // namespace QVX::stratum::ui
