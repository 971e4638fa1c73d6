/*
 * Runs a tree of 2D widgets, passing updates, drawing, input, layout and colour from a widget down
 * to its children. Drawing goes first to last, so later children lie on top, while updates and
 * input go last to first. During such a walk m_walking is above zero and new children and order
 * requests are queued: ApplyPendingChanges, run between walks, attaches those children and drops
 * released ones, and DrawTree applies the order requests. Drawn position and shown colour are
 * derived from m_layoutPosition and m_ownColor, so they can be worked out again without drifting.
 * Destroy marks and unlinks a widget and leaves its deletion to the widget owner.
 */
#include "ui/BaseWidget.h"

#include <algorithm>
#include <cmath>

#include "core/EngineServices.h"
#include "core/Geometry.h"
#include "core/Logger.h"
#include "core/Render.h"
#include "core/SineTable.h"
#include "ui/WidgetOwner.h"

namespace QVX::stratum::ui {

namespace {

// Every walk of a children list takes a fresh stamp; children carry the stamp of the walk
// that visited them, so a walk whose list changed under it can tell who is still due.
thread_local uint64_t t_walkSerial = 0;

int ClampChannel(int value) { return value < 0 ? 0 : (value > 255 ? 255 : value); }

// parent / 255 x channel in single precision, truncated towards zero.
int CascadeChannel(int parent, int channel) {
    // A parent channel of 255 divides to exactly 1 and leaves the child's value unchanged; parent
    // 128 over channel 200 gives 100.39, stored as 100.
    return ClampChannel(static_cast<int>(static_cast<float>(parent) / 255.0f * static_cast<float>(channel)));
}

void ReportError(const std::string& message) { GetLog().WriteError(message); }

// Said once: without an owner widgets are neither tracked nor ever deleted.
void ReportNoOwner() {
    static bool reported = false;
    if (reported) return;
    reported = true;
    ReportError("no widget owner: widgets are not registered and will not be deleted");
}

}  // namespace

CBaseWidget::CBaseWidget() = default;

CBaseWidget* CBaseWidget::Create() { return CreateWidget<CBaseWidget>(); }

void CBaseWidget::RegisterWidget(CBaseWidget* widget) {
    if (IWidgetOwner* owner = GetWidgetOwner()) {
        owner->Register(widget);
        return;
    }
    ReportNoOwner();
}

// Both lists are moved into locals before a child is touched, so code reached from a child's
// Destroy finds this widget already empty. Persistent children go through ClearParentLinks, which
// also keeps the colour they show; the others only lose their pointers, because they are released
// next.
CBaseWidget::~CBaseWidget() {
    std::vector<CBaseWidget*> children = std::move(m_children);
    std::vector<CBaseWidget*> pending = std::move(m_pendingChildren);
    m_children.clear();
    m_pendingChildren.clear();
    // No child may keep a link to this widget once it is gone.
    for (auto* list : {&children, &pending}) {
        for (CBaseWidget* child : *list) {
            if (child->m_persistent) {
                child->ClearParentLinks();
            } else {
                child->m_parent = nullptr;
                child->m_transform.parent = nullptr;
            }
            // A child already flagged as released is not sent through Destroy a second time.
            if (!child->m_released) child->Destroy();
        }
    }
    // Runs last, when the children are unlinked. The parts of a derived class are already
    // destroyed by then, so the callback must not count on them.
    if (m_destroyCallback) m_destroyCallback();
}

// ---------------------------------------------------------------------------
// Walk helper

template <class Visit>
void CBaseWidget::WalkChildren(bool lastToFirst, Visit&& visit, int ahead, int lines) {
    // A visit that returns true ends the walk. As long as the version stays the same, the list can
    // be indexed directly with the count taken here; once it differs, the rest of the walk uses
    // the slower search below, because the remembered version is not refreshed.
    const uint64_t serial = ++t_walkSerial;
    const uint32_t version = m_childrenVersion;
    const int count = static_cast<int>(m_children.size());
    int index = lastToFirst ? count - 1 : 0;
    for (;;) {
        CBaseWidget* child = nullptr;
        if (m_childrenVersion == version) {
            if (index < 0 || index >= count) break;
            child = m_children[static_cast<size_t>(index)];
            index += lastToFirst ? -1 : 1;
            // Siblings lie apart in memory, a walk backwards defeats the hardware prefetcher and
            // a leaf's visit is short: the sibling `ahead` places on is asked for now, its first
            // `lines` cache lines.
            const int next = index + (lastToFirst ? 1 - ahead : ahead - 1);
            // The index has already moved on by one, which the formula makes up for: walking back
            // from child 9 with ahead 8, index is 8 and next is 8 + 1 - 8 = 1, eight places from
            // 9.
            if (next >= 0 && next < count) {
                const char* at = reinterpret_cast<const char*>(m_children[static_cast<size_t>(next)]);
                // A prefetch is only a hint and does not fault, so reading ahead past the end of a
                // widget does no harm.
                for (int line = 0; line < lines; ++line) __builtin_prefetch(at + 64 * line);
            }
        } else {
            // A callback changed the list (removal, sort, destruction of this widget): go on with
            // the first child in walk order that this walk has not visited, so none is skipped or
            // visited twice and nothing past the list is read.
            const size_t n = m_children.size();
            // Searches from the start of the walk order on each step, so a walk over a changed
            // list costs quadratic time in the number of children.
            for (size_t k = 0; k < n; ++k) {
                CBaseWidget* candidate = m_children[lastToFirst ? n - 1 - k : k];
                if (candidate->m_walkMark != serial) {
                    child = candidate;
                    break;
                }
            }
            if (!child) break;
        }
        // Marked before the visit: if the visit changes the list, the search above must already
        // see this child as done, and the child need not be touched again afterwards by this loop.
        child->m_walkMark = serial;
        if (visit(child)) break;
    }
}

// ---------------------------------------------------------------------------
// Virtual operations

bool CBaseWidget::HitTest(const Vector& point) {
    // The corners are worked out afresh for each test, so the result follows any movement of the
    // widget or its ancestors since the last one. Only x and y of the point count.
    UpdateBounds();
    return IsPointInPolygon(Vector(point.x, point.y), m_corners);
}

void CBaseWidget::OnRenderChange(RenderChangeType type) {
    // Indexed, with the size read again each round, so that a handler that changes the list cannot
    // leave an invalid iterator behind. Children are told before this widget lays itself out.
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->OnRenderChange(type);
    if (!m_loading) UpdateLayout();
}

void CBaseWidget::OnFocusChange(FocusChangeType type) {
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->OnFocusChange(type);
}

// The flag goes into the cached local matrix, but DrawTree compares only transforms, so the cache
// has to be made invalid here or the old matrix would stay in use.
void CBaseWidget::SetChildrenUseHotSpot(bool value) {
    if (value != m_childrenUseHotSpot && m_drawCache) m_drawCache->valid = false;
    m_childrenUseHotSpot = value;
}

// Returns the result of the last child updated, or NotHandled when no child was. A handled result
// stops the walk unless that child was released during its own update; then the remaining siblings
// still get their turn.
ReturnCodes CBaseWidget::Update(float seconds) {
    if (!m_updatable) return ReturnCodes_Ignored;
    if (m_children.empty()) return ReturnCodes_NotHandled;
    // A counter and not a flag, because walks of the same widget can nest. While it is above zero,
    // AttachChild and PerformOrderOp queue their work instead of changing the list.
    ++m_walking;
    ReturnCodes result = ReturnCodes_NotHandled;
    WalkChildren(true, [&](CBaseWidget* child) {
        if (child->m_released) return false;
        result = child->Update(seconds);
        return !child->m_released && IsHandled(result);
    }, 8, 2);
    --m_walking;
    return result;
}

ReturnCodes CBaseWidget::DrawTree(CRenderState& state) {
    // Done before m_walking is raised below; inside the walk PerformOrderOp would only queue the
    // requests again.
    if (!m_childOrderOps.empty()) ApplyChildOrderOps();
    if (!m_drawable || !m_visible) return ReturnCodes_Ignored;
    // A displayed alpha of zero hides the whole subtree, including children that do not take their
    // opacity from this widget.
    if (m_displayedColor.GetA() == 0) return ReturnCodes_NotHandled;

    if (m_debug) {
        if (CRender* render = state.GetRender()) {
            const std::vector<Vector>& corners = GetCorners();
            for (int i = 0; i < 4; ++i) {
                const Vector& a = corners[static_cast<size_t>(i)];
                // The remainder closes the outline: the fourth edge runs from corner 3 to corner
                // (3 + 1) % 4 = 0.
                const Vector& b = corners[static_cast<size_t>((i + 1) % 4)];
                render->DrawLine(3.0f, a.x, a.y, b.x, b.y, Color(0xB4FFFFFFu));
            }
        } else {
            SEngineServices::ReportMissing("renderer", "outline of '" + m_name + "' not drawn");
        }
    }

    // The widget's own picture comes first and so lies beneath its children; DrawAfterChildren
    // paints above them.
    Draw(state);

    ++m_walking;
    ReturnCodes stopResult = ReturnCodes_NotHandled;
    bool stopped = false;
    // A stack too deep to push is reported by the render state; the subtree is not drawn then.
    if (!m_children.empty() && state.PushMatrix()) {
        // Made once, the first time this widget draws children; never while it keeps them.
        if (!m_drawCache) m_drawCache = std::make_unique<SDrawCache>();
        SDrawCache& cache = *m_drawCache;
        const STransform& t = m_transform;
        const STransform& c = cache.transform;
        // The local matrix is rebuilt only when a field that shapes it differs from the last draw.
        // An invalid cache counts as changed, so the parent and world matrices of a new cache are
        // not read before they are filled.
        const bool localChanged = !cache.valid || t.position.x != c.position.x || t.position.y != c.position.y ||
                                  t.anchor.x != c.anchor.x || t.anchor.y != c.anchor.y || t.angle != c.angle ||
                                  t.scale.x != c.scale.x || t.scale.y != c.scale.y;
        if (localChanged) cache.local.SetFromTransform(m_transform, m_childrenUseHotSpot);
        // If neither this widget nor the matrix above it has changed, the product from the last
        // draw is loaded and the multiplication is saved. Movement of an ancestor shows up as a
        // different stack top.
        if (!localChanged && state.Top() == cache.parent) {
            state.LoadMatrix(cache.world);
        } else {
            // The top has to be saved before MultMatrix replaces it; what is on top afterwards is
            // the product to keep for the next draw.
            cache.parent = state.Top();
            state.MultMatrix(cache.local);
            cache.world = state.Top();
        }
        cache.transform = m_transform;
        cache.valid = true;

        WalkChildren(false, [&](CBaseWidget* child) {
            // The tests at the start of DrawTree, made here to spare the call. A child skipped
            // this way also keeps its queued order requests through this draw.
            if (!child->m_drawable || !child->m_visible || child->m_displayedColor.GetA() == 0) return false;
            const ReturnCodes r = child->DrawTree(state);
            if (IsHandled(r)) {
                stopResult = r;
                stopped = true;
                return true;
            }
            return false;
        }, 2, 14);
        state.PopMatrix();
    }
    --m_walking;
    // A child that handled the draw ends it for its later siblings and for DrawAfterChildren. The
    // return waits until here so that the matrix is popped and m_walking lowered on this path too.
    if (stopped) return stopResult;
    DrawAfterChildren(state);
    return ReturnCodes_NotHandled;
}

// ---------------------------------------------------------------------------
// Tree

bool CBaseWidget::HasChild(const CBaseWidget* child) const {
    // Compares addresses without following them, so a pointer to a widget that no longer exists
    // may be asked about. Children still waiting in the pending list are not found.
    return child && std::find(m_children.begin(), m_children.end(), child) != m_children.end();
}

bool CBaseWidget::RemoveFromList(std::vector<CBaseWidget*>& list, const CBaseWidget* child) {
    auto it = std::find(list.begin(), list.end(), child);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// Keeps two counts right: how many leading children are known to be in layer order, and how many
// leading children carry a number equal to their place. With both at 5, erasing place 2 leaves 4
// in order but only 2 correctly numbered, so the next sort numbers from place 2 on.
bool CBaseWidget::EraseChild(const CBaseWidget* child) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return false;
    const size_t index = static_cast<size_t>(it - m_children.begin());
    m_children.erase(it);
    // Those before it keep their places; those after it move down by one.
    if (index < m_childrenInLayerOrder) --m_childrenInLayerOrder;
    m_childrenNumbered = std::min(m_childrenNumbered, index);
    ChildrenChanged();
    return true;
}

// Clears the child's side only; the caller takes it off the parent's list. The parent link must be
// gone before SetColor, which would otherwise mix the parent's colour in once more. As a result a
// dimmed child looks the same after it is detached.
void CBaseWidget::ClearParentLinks() {
    m_parent = nullptr;
    m_transform.parent = nullptr;
    // Without a parent the displayed colour becomes the own colour.
    SetColor(m_displayedColor, true);
}

// Checks the request and leaves the linking to AttachChild. A refused child is reported and stays
// as it was, except that adding one that is already here is silently accepted.
void CBaseWidget::AddChild(CBaseWidget* child) {
    if (!child) {
        ReportError("Child is NULL!");
        return;
    }
    if (child == this) {
        ReportError("You try to add object as his child! " + child->m_name);
        return;
    }
    // Already ours (attached or pending): a second entry would be drawn twice.
    if (child->m_parent == this) return;
    if (child->m_parent) {
        ReportError("Object - " + child->m_name + " was already added to parent " + child->m_parent->m_name + "!'");
        return;
    }
    // An ancestor as a child would make every walk recurse without end.
    for (const CBaseWidget* p = m_parent; p; p = p->m_parent) {
        if (p == child) {
            ReportError("Object - " + child->m_name + " is an ancestor of " + m_name + " and cannot be its child!");
            return;
        }
    }
    AttachChild(child);
}

// Links a child without checking it: AddChild has done so, and ApplyPendingChanges comes here
// again for children that had to wait. The links are set before SetColor because the cascade reads
// the parent's colour through them.
void CBaseWidget::AttachChild(CBaseWidget* child) {
    child->m_parent = this;
    child->m_transform.parent = &m_transform;
    child->SetColor(child->m_displayedColor, true);
    // The child already points to its parent, so searches find it and a repeated AddChild is
    // ignored, but it is neither drawn nor offered input yet. The hooks, the sort and the layout
    // below run when it is really attached.
    if (m_walking > 0) {
        m_pendingChildren.push_back(child);
        MarkPendingUp();
        return;
    }
    // A released child, or one with work waiting below, needs this chain's clean-up too.
    if (child->m_released || child->m_pendingBelow) MarkPendingUp();
    m_children.push_back(child);
    ChildrenChanged();
    OnChildAdded(child);
    if (m_sortMode == 1) {
        // Kept up to date before the sort, because BringChildToFront takes its new layer from this
        // value.
        m_highestChildLayer = std::max(m_highestChildLayer, child->m_layer);
        SortByLayer();
    }
    child->OnAddedToParent();
    // Comes last, so that the position is computed from whatever the two hooks above have set.
    child->UpdateLayout();
}

// Takes the child off whichever list holds it, attached or pending, and does not delete it. A
// widget that is on neither list is left untouched, links included.
void CBaseWidget::RemoveChild(CBaseWidget* child) {
    if (!child) return;
    if (EraseChild(child)) {
        child->ClearParentLinks();
    } else if (RemoveFromList(m_pendingChildren, child)) {
        child->ClearParentLinks();
    }
}

void CBaseWidget::DestroyChildren() {
    std::vector<CBaseWidget*> children = std::move(m_children);
    m_children.clear();
    ForgetChildOrder();
    ChildrenChanged();
    for (CBaseWidget* child : children) {
        // The link is cut before Destroy, which would otherwise go back to this parent for each
        // child.
        child->ClearParentLinks();
        child->Destroy();
    }
}

// Ends the special treatment of a persistent widget. The flag has to be cleared before Destroy,
// which would otherwise only detach the widget and keep its children; registering first means the
// owner has been given the widget before it is asked to release it.
void CBaseWidget::DestroyPersistent() {
    if (m_parent) m_parent->RemoveChild(this);
    m_persistent = false;
    RegisterWidget(this);
    Destroy();
}

// A persistent widget is only detached and keeps its children. Any other is flagged and takes its
// whole subtree with it, but stays on its parent's list until ApplyPendingChanges, since the
// parent may be walking that list right now. The object has to survive the owner's Release call,
// because its members are read afterwards.
void CBaseWidget::Destroy() {
    if (m_persistent) {
        // Detached and off its old parent's list, so no parent draws or walks it any more.
        if (m_parent)
            m_parent->RemoveChild(this);
        else
            ClearParentLinks();
    } else {
        m_released = true;
        if (m_parent) m_parent->MarkPendingUp();
    }
    if (IWidgetOwner* owner = GetWidgetOwner())
        owner->Release(this);
    else
        ReportNoOwner();
    if (m_persistent) return;

    std::vector<CBaseWidget*> children = std::move(m_children);
    std::vector<CBaseWidget*> pending = std::move(m_pendingChildren);
    m_children.clear();
    m_pendingChildren.clear();
    ForgetChildOrder();
    ChildrenChanged();
    // Pending children go too: nothing would ever attach them to a released parent.
    for (auto* list : {&children, &pending}) {
        for (CBaseWidget* child : *list) {
            if (child->m_persistent) {
                child->ClearParentLinks();
            } else {
                // With the link cut first, the child's own Destroy does not mark this chain for
                // clean-up; the child has already left both lists.
                child->m_parent = nullptr;
                child->m_transform.parent = nullptr;
            }
            child->Destroy();
        }
    }
}

// Removes what the parent still holds of this widget just before it is deleted: its list entries
// and any queued order request that names it as child or as sibling. A pointer left there would
// dangle. The colour is not recalculated, as the widget is about to go.
void CBaseWidget::UnlinkForDeletion() {
    CBaseWidget* parent = m_parent;
    if (!parent) return;
    parent->EraseChild(this);
    RemoveFromList(parent->m_pendingChildren, this);
    auto& ops = parent->m_childOrderOps;
    ops.erase(std::remove_if(ops.begin(), ops.end(),
                             [this](const SChildOrderOp& op) { return op.child == this || op.other == this; }),
              ops.end());
    m_parent = nullptr;
    m_transform.parent = nullptr;
}

// With keep set, the widget stays where it is in the world, with the same scale and angle, and its
// local transform is recalculated for the new parent. A widget without a parent is simply added,
// and keep has no effect.
void CBaseWidget::MoveToParent(CBaseWidget* newParent, bool keep) {
    if (!newParent) {
        ReportError("MoveToParent: the new parent of " + m_name + " is NULL!");
        return;
    }
    if (!m_parent) {
        newParent->AddChild(this);
        return;
    }
    if (m_parent == newParent) return;

    // Has to be read before RemoveChild, which cuts the link that the world transform is built
    // through.
    const STransform oldWorld = m_transform.GetWorldTransform();
    m_parent->RemoveChild(this);
    newParent->AddChild(this);
    if (m_parent != newParent) return;  // refused; the error is reported
    m_transform.parent = &newParent->m_transform;
    if (!keep) return;

    // The local transform that composes with the new parent's world transform into the old
    // world transform: the inverse of the parent's scale, rotation and offset.
    const STransform parentWorld = newParent->m_transform.GetWorldTransform();
    // With the parent at (100, 50), scale 2 and no rotation, a widget at world (140, 90) with
    // scale 2 has an offset of (40, 40) and ends up at local (20, 20) with scale 1.
    float dx = oldWorld.position.x - parentWorld.position.x;
    float dy = oldWorld.position.y - parentWorld.position.y;
    if (parentWorld.angle != 0.0f) {
        float s, c;
        FastSinCos(parentWorld.angle, s, c);
        // Turns the offset back by the parent's angle. At 90 degrees the sine is 1 and the cosine
        // 0, so a world offset of (0, 10) becomes (10, 0) in the parent's axes.
        const float rx = dx * c + dy * s;
        const float ry = -dx * s + dy * c;
        dx = rx;
        dy = ry;
    }
    const float psx = parentWorld.scale.x, psy = parentWorld.scale.y;
    // A scale of zero cannot be divided out; on that axis the local position and scale stay as
    // they were.
    if (psx != 0.0f) {
        m_transform.position.x = dx / psx;
        m_transform.scale.x = oldWorld.scale.x / psx;
    }
    if (psy != 0.0f) {
        m_transform.position.y = dy / psy;
        m_transform.scale.y = oldWorld.scale.y / psy;
    }
    m_transform.angle = oldWorld.angle - parentWorld.angle;
    OnPositionChanged();
    OnRotationChanged();
    OnScaleChanged();
    m_layoutPosition = m_transform.position;
    // The requested position is the one that the anchor places at the computed spot.
    Vector shift;
    // UpdateLayout adds the shift to m_layoutPosition, so it is taken off here first. A computed x
    // of 20 with a shift of -50 is stored as 70, and the layout brings it back to 20.
    if (!m_loading && ComputeAnchorShift(shift)) {
        m_layoutPosition.x -= shift.x;
        m_layoutPosition.y -= shift.y;
    }
    UpdateLayout();
}

// Returns the first match, or null. The search goes depth first: a child's whole subtree is
// searched before its next sibling, and attached children come before pending ones. With duplicate
// tags, the order of the children therefore decides.
CBaseWidget* CBaseWidget::GetChildByTag(int32_t tag, bool recursive) {
    for (const auto* list : {&m_children, &m_pendingChildren}) {
        for (CBaseWidget* child : *list) {
            if (child->m_tag == tag) return child;
            if (recursive)
                if (CBaseWidget* found = child->GetChildByTag(tag, true)) return found;
        }
    }
    return nullptr;
}

// Searches in the same order as GetChildByTag. The comparison is exact, including upper and lower
// case.
CBaseWidget* CBaseWidget::GetChildByName(const std::string& name, bool recursive) {
    for (const auto* list : {&m_children, &m_pendingChildren}) {
        for (CBaseWidget* child : *list) {
            if (child->m_name == name) return child;
            if (recursive)
                if (CBaseWidget* found = child->GetChildByName(name, true)) return found;
        }
    }
    return nullptr;
}

// Sets the flag alone: unlike Destroy, it neither tells the owner nor touches the children. The
// chain above is marked because ApplyPendingChanges only goes down into marked children.
void CBaseWidget::SetReleased(bool value) {
    m_released = value;
    if (value && m_parent) m_parent->MarkPendingUp();
}

void CBaseWidget::MarkPendingUp() {
    // Not stopped at a widget already flagged: a skipped clean-up may leave a flag below a cleared one.
    for (CBaseWidget* w = this; w; w = w->m_parent) w->m_pendingBelow = true;
}

// Does the work that walks had to put off: attaches pending children, drops released ones from the
// list, then goes down into marked children. It must not run inside a walk of this widget, since
// AttachChild would put the children back on the pending list.
void CBaseWidget::ApplyPendingChanges() {
    if (m_released || m_skipCleanup) return;
    // Cleared before the work starts, so that a mark set by AttachChild or a hook along the way
    // survives for the next clean-up.
    m_pendingBelow = false;
    if (!m_pendingChildren.empty()) {
        // Taken out first, because hooks run by AttachChild may lead to new entries in
        // m_pendingChildren while this loop is running.
        std::vector<CBaseWidget*> pending = std::move(m_pendingChildren);
        m_pendingChildren.clear();
        for (CBaseWidget* child : pending)
            if (child->m_parent == this) AttachChild(child);
    }
    const auto released = [](const CBaseWidget* w) { return w->m_released; };
    if (std::any_of(m_children.begin(), m_children.end(), released)) {
        size_t inOrderKept = 0;
        // Corrects the two counts before the erase, which keeps the remaining children in their
        // relative order. With six children, the first four in order, and those at places 1 and 5
        // released, three stay in order and numbering is valid only up to place 1.
        for (size_t i = 0; i < m_children.size(); ++i) {
            CBaseWidget* child = m_children[i];
            if (!child->m_released) {
                if (i < m_childrenInLayerOrder) ++inOrderKept;
                continue;
            }
            m_childrenNumbered = std::min(m_childrenNumbered, i);
            child->m_parent = nullptr;
            child->m_transform.parent = nullptr;
        }
        m_childrenInLayerOrder = inOrderKept;
        m_children.erase(std::remove_if(m_children.begin(), m_children.end(), released), m_children.end());
        ChildrenChanged();
    }
    for (size_t i = m_children.size(); i > 0; --i) {
        // A child's clean-up may have shortened the list, so the place is pulled back inside it.
        // Counting from size down to 1 also keeps the unsigned index from wrapping at zero.
        if (i > m_children.size()) i = m_children.size();
        if (i == 0) break;
        CBaseWidget* child = m_children[i - 1];
        if (child->m_pendingBelow) child->ApplyPendingChanges();
    }
}

// ---------------------------------------------------------------------------
// Child order

bool CBaseWidget::CompareLayers(const CBaseWidget* left, const CBaseWidget* right) {
    // Strictly less, so equal layers count as equivalent and keep their existing order in both the
    // search and the sort.
    return left->m_layer < right->m_layer;
}

// A stable sort by layer that numbers the children by their places. Children added one by one
// leave only the last out of place, and it goes after the others of its layer, as a stable
// sort puts it; the rest is sorted in full.
void CBaseWidget::SortByLayer() {
    const size_t count = m_children.size();
    size_t numbered = m_childrenNumbered;
    // Only the last child is out of place, so a binary search and one rotation are enough. Adding
    // layer 2 to 0, 2, 2, 5 puts it at place 3, behind the other twos; the 5 moves to place 4 and
    // only those two are numbered again. An empty list enters neither branch.
    if (m_childrenInLayerOrder + 1 == count) {
        const auto last = m_children.end() - 1;
        const auto place = std::upper_bound(m_children.begin(), last, *last, CompareLayers);
        std::rotate(place, last, m_children.end());
        numbered = std::min(numbered, static_cast<size_t>(place - m_children.begin()));
    } else if (m_childrenInLayerOrder < count) {
        std::stable_sort(m_children.begin(), m_children.end(), CompareLayers);
        numbered = 0;
    }
    for (size_t i = numbered; i < count; ++i) m_children[i]->SetOrder(static_cast<int32_t>(i));
    m_childrenInLayerOrder = m_childrenNumbered = count;
    ChildrenChanged();
}

// Sorts everything again. A null child is allowed and means that no layer has to be compared with
// the highest one, which this method only ever raises.
void CBaseWidget::SortChildren(CBaseWidget* child) {
    if (child) m_highestChildLayer = std::max(m_highestChildLayer, child->m_layer);
    // Any child's layer may have changed: the known order no longer holds.
    m_childrenInLayerOrder = 0;
    SortByLayer();
}

// In sort mode 1 the parent is sorted at once. In other modes the list keeps its order, and the
// parent only forgets what it knew, so that a later sort does not trust a stale count.
void CBaseWidget::SetLayer(int32_t layer) {
    m_layer = layer;
    if (!m_parent) return;
    if (m_parent->m_sortMode == 1)
        m_parent->SortChildren(this);
    else
        m_parent->m_childrenInLayerOrder = 0;
}

void CBaseWidget::QueueOrderOp(int32_t kind, CBaseWidget* child, CBaseWidget* other) {
    m_childOrderOps.push_back({kind, child, other});
}

// Carries out one order request, or queues it during a walk until the next DrawTree. Mode 0 moves
// the child within the list, mode 1 changes its layer, and other modes ignore the request.
void CBaseWidget::PerformOrderOp(int32_t kind, CBaseWidget* child, CBaseWidget* other) {
    if (m_walking > 0) {
        QueueOrderOp(kind, child, other);
        return;
    }
    // Only children are moved, and only relative to a sibling: a queued request may name a widget
    // that has left (or been deleted) since, and pointers are compared, never followed, until then.
    if (!HasChild(child)) return;
    const bool relative = kind == ChildOrder_MoveAfter || kind == ChildOrder_MoveBefore;
    if (relative && (other == child || !HasChild(other))) return;

    if (m_sortMode == 0) {
        // The child is taken out before the target is looked up, because erasing moves the places
        // behind it. With A, B, C, D, moving A after C first leaves B, C, D and then gives B, C,
        // A, D. BringToFront uses the end of the list set below.
        EraseChild(child);
        auto place = m_children.end();
        switch (kind) {
            case ChildOrder_SendToBack: place = m_children.begin(); break;
            case ChildOrder_MoveAfter: place = std::find(m_children.begin(), m_children.end(), other) + 1; break;
            case ChildOrder_MoveBefore: place = std::find(m_children.begin(), m_children.end(), other); break;
            default: break;
        }
        const size_t index = static_cast<size_t>(m_children.insert(place, child) - m_children.begin());
        m_childrenInLayerOrder = std::min(m_childrenInLayerOrder, index);
        m_childrenNumbered = std::min(m_childrenNumbered, index);
        ChildrenChanged();
    } else if (m_sortMode == 1) {
        // The list is not edited here: SetLayer sorts it again and raises the highest layer. If
        // that is 7, BringToFront gives the child 8, which is then the new highest.
        switch (kind) {
            case ChildOrder_BringToFront: child->SetLayer(m_highestChildLayer + 1); break;
            case ChildOrder_SendToBack: child->SetLayer(0); break;
            case ChildOrder_MoveAfter: child->SetLayer(other->m_layer - 1); break;
            case ChildOrder_MoveBefore: child->SetLayer(other->m_layer + 1); break;
            default: break;
        }
    }
}

void CBaseWidget::BringChildToFront(CBaseWidget* child) { PerformOrderOp(ChildOrder_BringToFront, child, nullptr); }
void CBaseWidget::SendChildToBack(CBaseWidget* child) { PerformOrderOp(ChildOrder_SendToBack, child, nullptr); }
void CBaseWidget::MoveChildAfter(CBaseWidget* child, CBaseWidget* other) {
    PerformOrderOp(ChildOrder_MoveAfter, child, other);
}
void CBaseWidget::MoveChildBefore(CBaseWidget* child, CBaseWidget* other) {
    PerformOrderOp(ChildOrder_MoveBefore, child, other);
}

// A widget without a parent keeps the request in its own queue, naming itself as the child;
// ApplyChildOrderOps passes it on to the parent it has by then. MoveAfter and MoveBefore work the
// same way.
void CBaseWidget::BringToFront() {
    if (m_parent)
        m_parent->BringChildToFront(this);
    else
        QueueOrderOp(ChildOrder_BringToFront, this, nullptr);
}

void CBaseWidget::MoveAfter(CBaseWidget* other) {
    if (m_parent)
        m_parent->MoveChildAfter(this, other);
    else
        QueueOrderOp(ChildOrder_MoveAfter, this, other);
}

void CBaseWidget::MoveBefore(CBaseWidget* other) {
    if (m_parent)
        m_parent->MoveChildBefore(this, other);
    else
        QueueOrderOp(ChildOrder_MoveBefore, this, other);
}

void CBaseWidget::ApplyChildOrderOps() {
    if (m_childOrderOps.empty()) return;
    std::vector<SChildOrderOp> ops;
    // Swapped out before the loop, because requests made while a parent or child is being sorted
    // or walked may add to m_childOrderOps; those wait for the next call.
    ops.swap(m_childOrderOps);
    for (const SChildOrderOp& op : ops) {
        if (op.child == this) {
            // A request on itself waits for a parent; the drawing parent queues it in turn.
            if (m_parent) m_parent->PerformOrderOp(op.kind, this, op.other);
        } else {
            PerformOrderOp(op.kind, op.child, op.other);
        }
    }
    // Keep the buffer for the next requests.
    if (m_childOrderOps.empty()) {
        ops.clear();
        m_childOrderOps.swap(ops);
    }
}

// ---------------------------------------------------------------------------
// Geometry

void CBaseWidget::SetPosition(const Vector& position) {
    // Two positions are kept: m_layoutPosition is what was asked for, and m_transform.position is
    // what is drawn once the anchor shift is added. With a parent, UpdateLayout calls
    // OnPositionChanged itself, so the direct call is for widgets without one. The other position
    // setters follow the same pattern.
    m_transform.position = position;
    m_layoutPosition = position;
    if (!m_parent) OnPositionChanged();
    UpdateLayout();
}

void CBaseWidget::SetPositionF(float x, float y, float z) {
    m_transform.position = Vector(x, y, z);
    m_layoutPosition = Vector(x, y, z);
    if (!m_parent) OnPositionChanged();
    UpdateLayout();
}

void CBaseWidget::SetPositionX(float x) {
    m_transform.position.x = x;
    m_layoutPosition.x = x;
    if (!m_parent) OnPositionChanged();
    UpdateLayout();
}

void CBaseWidget::SetPositionY(float y) {
    m_transform.position.y = y;
    m_layoutPosition.y = y;
    if (!m_parent) OnPositionChanged();
    UpdateLayout();
}

void CBaseWidget::SetScale(const Vector& scale) {
    m_transform.scale = scale;
    OnScaleChanged();
}

void CBaseWidget::SetScaleF(float x, float y, float z) { SetScale(Vector(x, y, z)); }
void CBaseWidget::SetScaleOne(float scale) { SetScale(Vector(scale, scale, scale)); }

void CBaseWidget::SetScaleX(float x) {
    m_transform.scale.x = x;
    OnScaleChanged();
}

void CBaseWidget::SetScaleY(float y) {
    m_transform.scale.y = y;
    OnScaleChanged();
}

// Only one full turn is added or taken off: 370 becomes 10 and -90 becomes 270. Callers should
// therefore pass at least -360 and less than 720. m_angle keeps degrees while the transform holds
// radians, so 90 is stored there as about 1.5708.
void CBaseWidget::SetRotation(float degrees) {
    if (degrees >= 360.0f)
        degrees -= 360.0f;
    else if (degrees < 0.0f)
        degrees += 360.0f;
    m_angle = degrees;
    m_transform.angle = degrees * 3.1415927f / 180.0f;
    OnRotationChanged();
}

// The hot spot offset depends on the size and has to be recalculated after it: HS_MID on 100 by 40
// gives (50, 20). The layout runs as well, because the children's anchors are placed against this
// widget's size.
void CBaseWidget::SetSize(const Vector& size) {
    m_size = size;
    m_transform.anchor = GetHotSpotOffset(m_hotSpotKind);
    OnSizeChanged();
    UpdateLayout();
}

void CBaseWidget::SetSizeF(float x, float y, float z) { SetSize(Vector(x, y, z)); }

void CBaseWidget::SetWidth(float width) {
    Vector size = m_size;
    size.x = width;
    SetSize(size);
}

void CBaseWidget::SetHeight(float height) {
    Vector size = m_size;
    size.y = height;
    SetSize(size);
}

void CBaseWidget::SetHotSpot(int32_t kind, const Vector& custom) {
    m_hotSpotKind = kind;
    // Stored before the offset is calculated, since GetHotSpotOffset reads it for HS_CUSTOM. For
    // other kinds it has no effect.
    m_customHotSpot = custom;
    m_transform.anchor = GetHotSpotOffset(kind);
    OnHotSpotChanged();
}

// Measured from the corner where both coordinates are zero, before scale and rotation. An unknown
// kind gives (0, 0), the same as HS_UL.
Vector CBaseWidget::GetHotSpotOffset(int32_t kind) const {
    const Vector size = GetSize();
    const float w = size.x, h = size.y;
    switch (kind) {
        case HS_UL: return {0.0f, 0.0f, 0.0f};
        case HS_MU: return {w / 2, 0.0f, 0.0f};
        case HS_UR: return {w, 0.0f, 0.0f};
        case HS_ML: return {0.0f, h / 2, 0.0f};
        case HS_MID: return {w / 2, h / 2, 0.0f};
        case HS_MR: return {w, h / 2, 0.0f};
        case HS_DL: return {0.0f, h, 0.0f};
        case HS_MD: return {w / 2, h, 0.0f};
        case HS_DR: return {w, h, 0.0f};
        case HS_CUSTOM: return {m_customHotSpot.x, m_customHotSpot.y, 0.0f};
        default: return {0.0f, 0.0f, 0.0f};
    }
}

// Works out how far the anchor point lies from the parent's hot spot, and returns false when there
// is no parent or the anchor is not one of the nine points. It needs those nine values to run from
// 0 to 8, row by row, because column and row come from dividing by 3.
bool CBaseWidget::ComputeAnchorShift(Vector& shift) const {
    if (!m_parent || m_anchorKind < HS_UL || m_anchorKind > HS_DR) return false;
    Vector area = m_parent->GetDrawSize();
    if (area.x == 0.0f && area.y == 0.0f)
        area = SEngineServices::Get().GetCanvasSize("anchors in a parent without a size are placed against (0, 0)");
    const float hw = area.x / 2, hh = area.y / 2;
    const int column = m_anchorKind % 3, row = m_anchorKind / 3;
    // Measured from the parent's centre at first. In a 200 by 100 parent, kind 8 gives (100, 50);
    // a parent hot spot in column 0, row 0 then adds half the size again, making (200, 100), the
    // opposite corner.
    float x = column == 0 ? -hw : (column == 2 ? hw : 0.0f);
    float y = row == 0 ? -hh : (row == 2 ? hh : 0.0f);

    // Children are drawn relative to the parent's position, where its hot spot lies.
    const int32_t parentKind = m_parent->m_hotSpotKind;
    if (parentKind >= HS_UL && parentKind <= HS_DR) {
        const int pc = parentKind % 3, pr = parentKind / 3;
        if (pc == 0) x += hw;
        if (pc == 2) x -= hw;
        if (pr == 0) y += hh;
        if (pr == 2) y -= hh;
    } else if (parentKind == HS_CUSTOM) {
        // A custom hot spot is measured from the parent's corner, so the centre lies at half the
        // size minus the spot. With a spot at (30, 10) in 200 by 100, a centred anchor is shifted
        // by (70, 40).
        x += hw - m_parent->m_customHotSpot.x;
        y += hh - m_parent->m_customHotSpot.y;
    }
    shift = Vector(x, y, 0.0f);
    return true;
}

// Safe to repeat, because the shift is added to the requested position each time and not to the
// last drawn one. While the widget is loading nothing happens, and its children are not reached
// from here either.
void CBaseWidget::UpdateLayout() {
    if (m_loading) return;
    if (m_parent) {
        // An anchor outside the nine points leaves the drawn position exactly as it is; adding the
        // parent correction to it would move the widget further on every layout.
        Vector shift;
        if (ComputeAnchorShift(shift)) {
            m_transform.position.x = m_layoutPosition.x + shift.x;
            m_transform.position.y = m_layoutPosition.y + shift.y;
        }
        OnPositionChanged();
    }
    // Children follow even if this widget did not move, since their shifts depend on its size and
    // hot spot.
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->UpdateLayout();
}

// Returns the corners from the last UpdateBounds without refreshing them. Before the first one, a
// shared set of four default points stands in, so that DrawTree can always index four corners.
const std::vector<Vector>& CBaseWidget::GetCorners() const {
    static const std::vector<Vector> kUnbounded(4);
    return m_corners.empty() ? kUnbounded : m_corners;
}

void CBaseWidget::UpdateBounds() {
    const STransform world = m_transform.GetWorldTransform();
    Matrix3 bounds;
    bounds.SetFromTransform(world, true);
    const Vector size = GetSize();
    // The points go round the box in order, so that neighbours form its edges; both the outline in
    // DrawTree and the point test in HitTest depend on that.
    const Vector box[4] = {Vector(0.0f, 0.0f), Vector(size.x, 0.0f), Vector(size.x, size.y), Vector(0.0f, size.y)};
    m_corners.resize(4);
    for (size_t i = 0; i < 4; ++i) m_corners[i] = bounds.TransformPoint(box[i]);
}

Vector CBaseWidget::WorldToLocal(const Vector& point) {
    Matrix3 inverse;
    inverse.BuildFromTransform(m_transform.GetWorldTransform());
    inverse.Invert();
    const Vector local = inverse.TransformPointFull(Vector(point.x, point.y));
    return Vector(local.x, local.y, 0.0f);
}

// ---------------------------------------------------------------------------
// Colour and blending

void CBaseWidget::SetColor(Color color, bool cascadeFromParent) {
    // With cascadeFromParent the colour is the widget's own and the parent's is mixed in; without
    // it the colour is taken as final and m_ownColor stays unchanged. Colour and opacity are
    // cascaded under separate switches, and m_ignoreCascadeColor holds off only red, green and
    // blue, not alpha.
    Color shown = color;
    if (cascadeFromParent) {
        m_ownColor = color;
        if (m_parent) {
            const Color parent = m_parent->m_displayedColor;
            if (m_parent->m_cascadeColorChange && !m_ignoreCascadeColor) {
                shown.SetR(CascadeChannel(parent.GetR(), shown.GetR()));
                shown.SetG(CascadeChannel(parent.GetG(), shown.GetG()));
                shown.SetB(CascadeChannel(parent.GetB(), shown.GetB()));
            }
            if (m_parent->m_cascadeOpacity) shown.SetA(CascadeChannel(parent.GetA(), shown.GetA()));
        }
    }
    m_displayedColor = shown;
    OnColorChanged();
    RecascadeChildren();
}

// Starts from each child's own colour, not the one it shows, so repeated cascades do not add up.
// As this widget's alpha goes from 255 to 128 and back, a child with own alpha 200 shows 200, 100
// and 200 again. SetColor calls this method on the child, which takes the change down the tree.
void CBaseWidget::RecascadeChildren() {
    for (size_t i = 0; i < m_children.size(); ++i) {
        CBaseWidget* child = m_children[i];
        Color c = child->m_ownColor;
        if (m_cascadeOpacity) c.SetA(CascadeChannel(m_displayedColor.GetA(), c.GetA()));
        if (m_cascadeColorChange && !child->m_ignoreCascadeColor) {
            c.SetR(CascadeChannel(m_displayedColor.GetR(), c.GetR()));
            c.SetG(CascadeChannel(m_displayedColor.GetG(), c.GetG()));
            c.SetB(CascadeChannel(m_displayedColor.GetB(), c.GetB()));
        }
        child->SetColor(c, false);
    }
}

void CBaseWidget::SetOpacity(float opacity) {
    // Out-of-range values (and NaN) would wrap when they become a byte.
    int alpha = 0;
    // NaN fails both comparisons and leaves alpha at 0. Fractions are cut off, so 127.9 becomes
    // 127.
    if (opacity >= 255.0f)
        alpha = 255;
    else if (opacity > 0.0f)
        alpha = static_cast<int>(opacity);
    m_ownColor.SetA(alpha);
    m_displayedColor.SetA(alpha);
    SetColor(m_displayedColor, false);
}

void CBaseWidget::SetNormalBlending() {
    m_blendMode = CRender::kBlendNormal;
    OnBlendModeChanged();
}

void CBaseWidget::SetAdditiveBlending() {
    m_blendMode = CRender::kBlendAdditive;
    OnBlendModeChanged();
}

void CBaseWidget::SetScreenBlending() {
    m_blendMode = CRender::kBlendMultiply;
    OnBlendModeChanged();
}

void CBaseWidget::SetModBlending() {
    m_blendMode = CRender::kBlendInverse;
    OnBlendModeChanged();
}

// ---------------------------------------------------------------------------
// Input

void CBaseWidget::SetDisabled(bool disabled) {
    m_disabled = disabled;
    OnDisabledChanged();
}

void CBaseWidget::SetBaseEventListener() {
    m_listener = [](CBaseWidget* widget, CBaseWidget_EventType kind, CBaseWidget_EventData data) {
        // The range test needs the pointer events to lie together in the enum between these two
        // values. The lambda captures nothing and works on the widget it is handed.
        if (kind >= WidgetEvent_MouseDownInside && kind <= WidgetEvent_MouseWheel)
            return widget->HitTest(Vector(data.x, data.y, data.z)) ? ReturnCodes_Handled : ReturnCodes_NotHandled;
        return ReturnCodes_NotHandled;
    };
}

ReturnCodes CBaseWidget::CallListener(CBaseWidget_EventType kind, const CBaseWidget_EventData& data,
                                      ReturnCodes fallback) {
    if (!m_listener) return fallback;
    // A copy, so a listener that replaces or clears itself does not destroy the function it runs in.
    Listener listener = m_listener;
    return listener(this, kind, data);
}

// A second way to announce input besides the single listener, for subscribers to a key. The event
// is built only if somebody listens for it.
void CBaseWidget::RaiseEvent(int key, const Vector& position, int value) {
    if (!HasEventListeners(key)) return;
    CEvent event(key);
    event.sender = this;
    event.position = position;
    event.value = value;
    DispatchEvent(event);
}

namespace {
CBaseWidget_EventData PointerData(const Vector& p, int button) {
    CBaseWidget_EventData data;
    data.x = p.x;
    data.y = p.y;
    data.z = p.z;
    data.button = button;
    return data;
}
}  // namespace

template <class Offer>
bool CBaseWidget::OfferPointer(Offer&& offer, ReturnCodes& result) {
    // Offers the event to the children first and returns true only if this widget should handle it
    // itself: no child did and it has a listener. In all cases result holds a valid code, which
    // the caller returns or uses as its fallback. Without a listener, the hover and pressed states
    // are therefore not tracked.
    if (!m_visible) {
        result = ReturnCodes_NotHandled;
        return false;
    }
    if (!m_catchTouch) {
        result = ReturnCodes_Ignored;
        return false;
    }
    result = ReturnCodes_NotHandled;
    ++m_walking;
    WalkChildren(true, [&](CBaseWidget* child) {
        // A disabled child, or one that does not catch touch, is passed over together with
        // everything below it. A hidden child is asked but answers NotHandled.
        if (!child->m_catchTouch || child->IsDisabled()) return false;
        result = offer(child);
        return IsHandled(result);
    });
    --m_walking;
    return !IsHandled(result) && m_listener;
}

// The listener hears of the move first. Only when the pointer has just crossed the edge and the
// move was answered with NotHandled does the enter or leave call follow, and after it the event
// for subscribers.
ReturnCodes CBaseWidget::OnMouseMove(const Vector& point) {
    ReturnCodes children;
    if (!OfferPointer([&](CBaseWidget* c) { return c->OnMouseMove(point); }, children)) return children;
    const CBaseWidget_EventData data = PointerData(point, 0);
    if (HitTest(point)) {
        const ReturnCodes moved = CallListener(WidgetEvent_MouseMoveInside, data, children);
        if (m_hovered) return moved;
        // Set before the listener is called again, so a nested move does not announce the entry
        // twice.
        m_hovered = true;
        if (moved != ReturnCodes_NotHandled) return moved;
        const ReturnCodes entered = CallListener(WidgetEvent_MouseEnter, data, children);
        RaiseEvent(WidgetEventKey_MouseEnter, point, 0);
        return entered;
    }
    const ReturnCodes moved = CallListener(WidgetEvent_MouseMoveOutside, data, children);
    if (!m_hovered) return moved;
    m_hovered = false;
    if (moved != ReturnCodes_NotHandled) return moved;
    const ReturnCodes left = CallListener(WidgetEvent_MouseLeave, data, children);
    RaiseEvent(WidgetEventKey_MouseLeave, point, 0);
    return left;
}

ReturnCodes CBaseWidget::OnMouseDown(const Vector& point, int button) {
    ReturnCodes children;
    if (!OfferPointer([&](CBaseWidget* c) { return c->OnMouseDown(point, button); }, children)) return children;
    if (!HitTest(point)) return children;
    // Set before the listener runs, so that it already sees the widget as pressed. A press outside
    // returns earlier and leaves the flag as it was.
    m_pressed = true;
    const ReturnCodes result = CallListener(WidgetEvent_MouseDownInside, PointerData(point, button), children);
    RaiseEvent(WidgetEventKey_MouseDown, point, button);
    return result;
}

ReturnCodes CBaseWidget::OnMouseUp(const Vector& point, int button) {
    ReturnCodes children;
    if (!OfferPointer([&](CBaseWidget* c) { return c->OnMouseUp(point, button); }, children)) return children;
    ReturnCodes result;
    if (HitTest(point)) {
        result = CallListener(WidgetEvent_MouseUpInside, PointerData(point, button), children);
        RaiseEvent(WidgetEventKey_MouseUp, point, button);
    } else {
        result = CallListener(WidgetEvent_MouseUpOutside, PointerData(point, button), children);
    }
    // Cleared only after the callbacks, which can thus tell whether the press began on this
    // widget. A release outside reaches the listener but raises no event.
    m_pressed = false;
    return result;
}

ReturnCodes CBaseWidget::OnMouseWheel(int step) {
    ReturnCodes children;
    if (!OfferPointer([&](CBaseWidget* c) { return c->OnMouseWheel(step); }, children)) return children;
    // A wheel step carries no position, so the hover state recorded by the last OnMouseMove
    // decides whether the widget is meant.
    if (!m_hovered) return children;
    CBaseWidget_EventData data;
    data.wheelStep = step;
    return CallListener(WidgetEvent_MouseWheel, data, children);
}

// The shared walk for key presses and releases. Children are asked first, from the last one back,
// and the listener hears of the key only if none of them handled it. A widget that does not catch
// the keyboard shuts off its whole subtree.
ReturnCodes CBaseWidget::WalkKey(int keyCode, bool down) {
    // Visibility is not tested: a hidden widget that catches the keyboard gets keys.
    if (!m_catchKeyboard) return ReturnCodes_Ignored;
    ReturnCodes children = ReturnCodes_NotHandled;
    ++m_walking;
    WalkChildren(true, [&](CBaseWidget* child) {
        if (!child->m_catchKeyboard || child->IsDisabled()) return false;
        children = down ? child->OnKeyDown(keyCode) : child->OnKeyUp(keyCode);
        return IsHandled(children);
    });
    --m_walking;
    if (IsHandled(children) || !m_listener) return children;
    CBaseWidget_EventData data;
    data.keyCode = keyCode;
    return CallListener(down ? WidgetEvent_KeyDown : WidgetEvent_KeyUp, data, children);
}

ReturnCodes CBaseWidget::OnKeyDown(int keyCode) { return WalkKey(keyCode, true); }
ReturnCodes CBaseWidget::OnKeyUp(int keyCode) { return WalkKey(keyCode, false); }

}  // namespace QVX::stratum::ui
