/*
 * Runs a widget tree through 4000 frames of pointer, key, update and draw calls while its widgets
 * change that tree from inside their own callbacks. Chaos hooks every widget it spawns so that
 * updates, events and some draws end in Act, which makes one random change or none. After each
 * frame the pending changes are applied, the registry is flushed, and CheckLinks confirms that
 * parents and children still agree. The alive set, kept up to date by destroy callbacks, lets the
 * test delete the leftovers at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "WidgetTestSupport.h"

using namespace widget_test;
using namespace QVX::stratum::ui;

namespace {

// Random changes to the tree made from inside the walks and listeners. Every widget it touches
// is reached through the tree or through the registry's live list, never through a stale pointer.
class Chaos {
public:
    explicit Chaos(CBaseWidget* root) : m_root(root), m_rng(1234) {}

    // A handled answer is given at random, for 1 update in 20 and 1 event in 4, so walks are also
    // cut short at unpredictable places.
    void Hook(Probe* p) {
        p->SetCatchTouch(true);
        p->SetSizeF(50, 50, 0);
        p->onUpdate = [this](Probe* self) {
            Act(self);
            return Pick(20) == 0 ? ReturnCodes_Handled : ReturnCodes_NotHandled;
        };
        p->onDraw = [this](Probe* self, CRenderState&) {
            if (Pick(10) == 0) Act(self);
        };
        p->SetListener([this](CBaseWidget* self, CBaseWidget_EventType, CBaseWidget_EventData) {
            Act(self);
            return Pick(4) == 0 ? ReturnCodes_Handled : ReturnCodes_NotHandled;
        });
    }

    Probe* Spawn() {
        Probe* p = Probe::Create("p");
        p->SetLayer(Pick(5));
        Hook(p);
        alive.insert(p);
        // The pointer serves only as a key here, so the widget is not read while it is being
        // deleted.
        p->SetDestroyCallback([this, p] { alive.erase(p); });
        return p;
    }

    // Every spawned widget not deleted yet; persistent ones may have left the registry.
    std::set<CBaseWidget*> alive;

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

    // Cases 0 to 13 of 40 ask for a change, about a third of the calls; the rest leave the tree
    // alone and let walks run on. The root is never destroyed here, because the test uses it in
    // every frame.
    void Act(CBaseWidget* self) {
        CBaseWidget* parent = self->GetParent();
        const auto& siblings = parent ? parent->GetChildren() : self->GetChildren();
        // An empty list must not reach Pick, since Pick(0) would ask for the range 0 to -1.
        CBaseWidget* other = siblings.empty() ? nullptr : siblings[static_cast<size_t>(Pick(static_cast<int>(siblings.size())))];
        switch (Pick(40)) {
            case 0: self->AddChild(Spawn()); break;
            case 1: if (parent && other) parent->RemoveChild(other); break;
            case 2: if (other && other != m_root) other->Destroy(); break;
            case 3: if (self != m_root) self->Destroy(); break;
            case 4: if (parent && parent != m_root) parent->Destroy(); break;
            case 5: self->BringToFront(); break;
            case 6: if (other) self->MoveAfter(other); break;
            case 7: if (other) self->MoveBefore(other); break;
            case 8: self->SetLayer(Pick(7) - 2); break;
            case 9: if (parent && other && other != self) self->MoveToParent(other, Pick(2) == 0); break;
            // Puts a detached widget back under the root, so that removed ones return to play.
            case 10: if (!parent && self != m_root && !self->IsReleased()) m_root->AddChild(self); break;
            case 11: self->DestroyChildren(); break;
            case 12: if (other) other->SetPersistent(Pick(2) == 0); break;
            case 13: if (parent) parent->SetSortMode(Pick(2)); break;
            default: break;
        }
    }

private:
    CBaseWidget* m_root;
    std::mt19937 m_rng;
};

void CheckLinks(const CBaseWidget* w, int depth = 0) {
    // The limit turns a cycle in the tree into a failure instead of endless recursion.
    ASSERT_LT(depth, 200);
    const auto& kids = w->GetChildren();
    for (size_t i = 0; i < kids.size(); ++i) {
        ASSERT_EQ(kids[i]->GetParent(), w);
        ASSERT_EQ(kids[i]->GetTransform().parent, &w->GetTransform());
        ASSERT_EQ(std::count(kids.begin(), kids.end(), kids[i]), 1);
        ASSERT_FALSE(kids[i]->IsReleased());
        CheckLinks(kids[i], depth + 1);
    }
}

}  // namespace

TEST_F(WidgetTest, TreeSurvivesChangesFromInsideWalksAndCallbacks) {
    CBaseWidget* root = Make("root");
    root->SetCatchTouch(true);
    Chaos chaos(root);
    for (int i = 0; i < 12; ++i) root->AddChild(chaos.Spawn());

    auto& registry = CWidgetRegistry::GetInstance();
    // Refused re-parentings report errors; keep them off the test output.
    testing::internal::CaptureStdout();
    for (int frame = 0; frame < 4000; ++frame) {
        while (root->GetChildren().size() < 8) {
            Probe* branch = chaos.Spawn();
            for (int i = 0; i < 3; ++i) branch->AddChild(chaos.Spawn());
            root->AddChild(branch);
        }
        const Vector at(static_cast<float>(chaos.Pick(200) - 100), static_cast<float>(chaos.Pick(200) - 100));
        root->OnMouseMove(at);
        root->OnMouseDown(at, 0);
        root->Update(0.016f);
        CRenderState state(&render);
        root->DrawTree(state);
        root->OnMouseUp(at, 0);
        root->OnMouseWheel(1);
        root->OnKeyDown(13);
        root->ApplyPendingChanges();
        registry.Flush();
        ASSERT_EQ(state.GetDepth(), 1);
        CheckLinks(root);
        // An ASSERT inside CheckLinks returns only from CheckLinks, so the loop has to look for
        // the failure itself.
        if (HasFatalFailure()) break;
    }
    testing::internal::GetCapturedStdout();
    root->Destroy();
    registry.Flush();
    // What is left was detached or kept persistent: hand it back to the registry and delete it.
    while (!chaos.alive.empty()) {
        CBaseWidget* w = *chaos.alive.begin();
        w->SetPersistent(false);
        if (!registry.IsLive(w) && !w->IsReleased()) registry.Register(w);
        w->Destroy();
        registry.Flush();
        // The widget may be gone by now, so its address is looked up in the set before it is
        // touched again.
        if (chaos.alive.count(w)) {
            // Released earlier while persistent-then-not: queue it once more.
            w->SetReleased(false);
            registry.Register(w);
            w->Destroy();
            registry.Flush();
        }
    }
}
