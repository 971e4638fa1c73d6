/*
 * Pins down how a widget tree behaves when it is changed, both at rest and from inside its own
 * update walk. Many tests build a small tree, let a probe's onUpdate change it, and compare the
 * log of calls or the list of child names with the exact expected order. Changes asked for during
 * a walk wait: new children until ApplyPendingChanges, order requests until a draw. Deletion waits
 * longer still, until the registry is flushed, so a test may read a released widget up to that
 * point.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "WidgetTestSupport.h"

using namespace widget_test;
using namespace QVX::stratum::ui;

namespace {

std::string CaptureStdout(const std::function<void()>& action) {
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

}  // namespace

// The tree is root, a, c from top to bottom, with b on its own. Each case breaks one rule: a null
// child, a widget added to itself, a child that already has another parent, and an ancestor added
// below its own descendant.
TEST_F(WidgetTest, AddChildRefusalsReportAndChangeNothing) {
    CBaseWidget* root = Make("root");
    CBaseWidget* a = Make("a");
    CBaseWidget* b = Make("b");
    CBaseWidget* c = Make("c");
    root->AddChild(a);
    a->AddChild(c);

    struct Case {
        CBaseWidget* parent;
        CBaseWidget* child;
        std::string message;
    };
    const Case cases[] = {
        {b, nullptr, "ERROR: Child is NULL!"},
        {b, b, "ERROR: You try to add object as his child! b"},
        {b, c, "ERROR: Object - c was already added to parent a!'"},
        {c, root, "ERROR: Object - root is an ancestor of c"},
    };
    for (const Case& k : cases) {
        const std::string out = CaptureStdout([&] { k.parent->AddChild(k.child); });
        EXPECT_NE(out.find(k.message), std::string::npos) << out;
    }
    EXPECT_TRUE(b->GetChildren().empty());
    EXPECT_TRUE(c->GetChildren().empty());
    EXPECT_EQ(c->GetParent(), a);
    EXPECT_EQ(root->GetParent(), nullptr);
}

// Repeating an add to the same parent must not list the child twice. The second half checks this
// while the child is still among the pending ones, where the child list alone would not show it.
TEST_F(WidgetTest, AddingToTheSameParentAgainKeepsOneEntry) {
    Probe* root = MakeProbe("root");
    CBaseWidget* a = Make("a");
    root->AddChild(a);
    root->AddChild(a);
    EXPECT_EQ(root->GetChildren().size(), 1u);

    // Twice while the parent walks, once more while the child is still pending.
    CBaseWidget* late = Make("late");
    Probe* adder = MakeProbe("adder");
    root->AddChild(adder);
    adder->onUpdate = [&](Probe*) {
        root->AddChild(late);
        root->AddChild(late);
        return ReturnCodes_NotHandled;
    };
    root->Update(0.1f);
    root->AddChild(late);  // pending: still ours
    root->ApplyPendingChanges();
    EXPECT_EQ(std::count(root->GetChildren().begin(), root->GetChildren().end(), late), 1);
}

// A deferred child is already linked to its parent and found by lookups, yet it stays out of the
// child list, the walks and the added notification until ApplyPendingChanges.
TEST_F(WidgetTest, ChildAddedDuringWalkIsFoundAtOnceButWalkedFromTheNextFrame) {
    std::vector<std::string> log;
    CBaseWidget* root = Make("root");
    root->SetOpacity(128);
    Probe* spawner = MakeProbe("spawner", &log);
    root->AddChild(spawner);
    Probe* late = MakeProbe("late", &log);
    late->SetTag(42);
    spawner->onUpdate = [&](Probe*) {
        root->AddChild(late);
        EXPECT_EQ(root->GetChildByTag(42, false), late);
        EXPECT_EQ(late->GetParent(), root);
        return ReturnCodes_NotHandled;
    };

    root->Update(0.016f);
    spawner->onUpdate = nullptr;
    CRenderState state(&render);
    root->DrawTree(state);
    EXPECT_EQ(log, (std::vector<std::string>{"u:spawner", "d:spawner", "a:spawner"}));
    EXPECT_EQ(late->addedCount, 0);
    EXPECT_TRUE(std::find(root->GetChildren().begin(), root->GetChildren().end(), late) == root->GetChildren().end());

    root->ApplyPendingChanges();
    EXPECT_EQ(late->addedCount, 1);
    log.clear();
    Frame(root);
    // Updates run from the last child to the first and draws from the first to the last, so the
    // newly appended late is updated first and drawn last.
    EXPECT_EQ(log, (std::vector<std::string>{"u:late", "u:spawner", "d:spawner", "a:spawner", "d:late", "a:late"}));
    // The colour is applied when deferred and again when attached: the parent's alpha twice.
    const int once = static_cast<int>(128 / 255.0f * 255);
    // The expected value repeats the float steps with a cut to int after each, so the rounding
    // agrees: 255 becomes about 128 and then about 64.
    EXPECT_EQ(late->GetColor().GetA(), static_cast<int>(128 / 255.0f * once));
}

// Releasing a widget and deleting it are separate steps. Until ApplyPendingChanges the released
// doomed stays in the list and is still drawn, but it is not updated and its kid is not drawn.
TEST_F(WidgetTest, WidgetReleasedInUpdateIsDrawnThatFrameWithoutChildrenThenDeleted) {
    std::vector<std::string> log;
    CBaseWidget* root = Make("root");
    Probe* doomed = MakeProbe("doomed", &log);
    Probe* kid = MakeProbe("kid", &log);
    root->AddChild(doomed);
    doomed->AddChild(kid);
    int destroyed = 0;
    doomed->SetDestroyCallback([&] { ++destroyed; });
    kid->SetDestroyCallback([&] { ++destroyed; });
    Probe* killer = MakeProbe("killer", &log);
    // killer is added last, so it is updated first and releases doomed before doomed has its turn.
    root->AddChild(killer);
    killer->onUpdate = [&](Probe* self) {
        doomed->Destroy();
        self->onUpdate = nullptr;
        return ReturnCodes_NotHandled;
    };

    root->Update(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"u:killer"}));  // the released one is skipped
    log.clear();
    CRenderState state(&render);
    root->DrawTree(state);
    EXPECT_EQ(log, (std::vector<std::string>{"d:doomed", "a:doomed", "d:killer", "a:killer"}));
    root->ApplyPendingChanges();
    EXPECT_EQ(Names(root), (std::vector<std::string>{"killer"}));
    // Leaving the child list deletes nothing; the flush then deletes doomed together with kid,
    // which was released along with it.
    EXPECT_EQ(destroyed, 0);
    CWidgetRegistry::GetInstance().Flush();
    EXPECT_EQ(destroyed, 2);
}

// A widget updates itself before its children, and the children go from last to first. modal comes
// after p0 in panel, and panel after below in root, so the handled result keeps both p0 and below
// from being updated.
TEST_F(WidgetTest, UpdateRunsLastToFirstAndAHandledResultShieldsEarlierSiblings) {
    std::vector<std::string> log;
    CBaseWidget* root = Make("root");
    Probe* below = MakeProbe("below", &log);
    Probe* panel = MakeProbe("panel", &log);
    Probe* inPanelLow = MakeProbe("p0", &log);
    Probe* modal = MakeProbe("modal", &log);
    root->AddChild(below);
    root->AddChild(panel);
    panel->AddChild(inPanelLow);
    panel->AddChild(modal);
    modal->onUpdate = [](Probe*) { return ReturnCodes_Handled; };
    // The panel passes its children's result up, so the 2 reaches the root's walk too.
    EXPECT_EQ(root->Update(0.1f), ReturnCodes_Handled);
    EXPECT_EQ(log, (std::vector<std::string>{"u:panel", "u:modal"}));

    // A child that answers 2 but is released by then does not stop the walk.
    log.clear();
    modal->onUpdate = [](Probe* self) {
        self->Destroy();
        return ReturnCodes_Handled;
    };
    root->Update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"u:panel", "u:modal", "u:p0", "u:below"}));

    below->SetUpdatable(false);
    EXPECT_EQ(below->Update(0.1f), ReturnCodes_Ignored);
}

namespace {

enum class Op { Front, Back, After, Before };

// One operation on four children named a to d. expected lists them from first to last, the first
// being drawn first and so lying beneath the rest; other matters only for After and Before.
struct OrderCase {
    int mode;
    Op op;
    const char* child;
    const char* other;
    std::vector<std::string> expected;
};

}  // namespace

// In mode 0 the list position is the order, so After puts the child later in the list. In mode 1
// After and Before work the other way round: moving d after c gives a, d, b, c, where d also ends
// up beneath b, which shares layer 1 with c.
TEST_F(WidgetTest, OrderOperationsInBothSortModes) {
    const OrderCase cases[] = {
        {0, Op::Front, "a", "", {"b", "c", "d", "a"}},
        {0, Op::Back, "c", "", {"c", "a", "b", "d"}},
        {0, Op::After, "a", "c", {"b", "c", "a", "d"}},   // just above the other
        {0, Op::Before, "d", "b", {"a", "d", "b", "c"}},  // just beneath the other
        {1, Op::Front, "a", "", {"b", "c", "d", "a"}},
        {1, Op::Back, "d", "", {"a", "d", "b", "c"}},     // layer 0 sorts before layers 1 and 2
        {1, Op::After, "d", "c", {"a", "d", "b", "c"}},   // beneath the other: the opposite side
        {1, Op::Before, "a", "c", {"b", "c", "a", "d"}},  // above the other
    };
    for (const OrderCase& k : cases) {
        CBaseWidget* parent = Make("parent");
        parent->SetSortMode(k.mode);
        // In sort mode 1 the layers are 0, 1, 1, 2, so that moves relative to a layer show.
        const int layers[] = {0, 1, 1, 2};
        int i = 0;
        for (const char* n : {"a", "b", "c", "d"}) {
            CBaseWidget* w = Make(n);
            // The layers are given before the child is attached and rise from a to d, so the
            // starting list is a, b, c, d and the operation alone explains the result.
            if (k.mode == 1) w->SetLayer(layers[i]);
            ++i;
            parent->AddChild(w);
        }
        CBaseWidget* child = parent->GetChildByName(k.child, false);
        CBaseWidget* other = parent->GetChildByName(k.other, false);
        switch (k.op) {
            case Op::Front: parent->BringChildToFront(child); break;
            case Op::Back: parent->SendChildToBack(child); break;
            case Op::After: parent->MoveChildAfter(child, other); break;
            case Op::Before: parent->MoveChildBefore(child, other); break;
        }
        EXPECT_EQ(Names(parent), k.expected) << "mode " << k.mode << " op " << static_cast<int>(k.op);
        if (k.mode == 1) {
            for (size_t j = 0; j < parent->GetChildren().size(); ++j)
                EXPECT_EQ(parent->GetChildren()[j]->GetOrder(), static_cast<int>(j));
        }
    }
}

// The parent remembers the highest layer a child has had, even after the child leaves it. b went
// to 10 and back to 0, so a gets 10 + 1 = 11 rather than 1.
TEST_F(WidgetTest, BringToFrontUsesTheHighestLayerEverSeen) {
    CBaseWidget* parent = Make("parent");
    CBaseWidget* a = Make("a");
    CBaseWidget* b = Make("b");
    parent->AddChild(a);
    parent->AddChild(b);
    b->SetLayer(10);
    b->SetLayer(0);
    a->BringToFront();
    EXPECT_EQ(a->GetLayer(), 11);
    EXPECT_EQ(Names(parent), (std::vector<std::string>{"b", "a"}));
}

TEST_F(WidgetTest, OrderRequestsDuringAWalkWaitForTheNextDraw) {
    CBaseWidget* root = Make("root");
    root->SetSortMode(0);
    Probe* a = MakeProbe("a");
    CBaseWidget* b = Make("b");
    root->AddChild(a);
    root->AddChild(b);
    a->onUpdate = [&](Probe* self) {
        self->BringToFront();
        return ReturnCodes_NotHandled;
    };
    root->Update(0.1f);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"a", "b"}));
    CRenderState state(&render);
    root->DrawTree(state);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"b", "a"}));

    // Asked while detached: the widget keeps the request until it is drawn under a parent,
    // which queues it in turn and performs it at its own next draw.
    CBaseWidget* c = Make("c");
    c->BringToFront();
    root->AddChild(c);
    // c is sent to the back first, so that its older request to come to the front shows as a move
    // when it is finally performed.
    root->SendChildToBack(c);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"c", "b", "a"}));
    root->DrawTree(state);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"c", "b", "a"}));
    root->DrawTree(state);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(WidgetTest, OrderRequestsOnWidgetsThatAreNotChildrenDoNothing) {
    CBaseWidget* parent = Make("parent");
    parent->SetSortMode(0);
    CBaseWidget* a = Make("a");
    CBaseWidget* stranger = Make("stranger");
    parent->AddChild(a);
    parent->BringChildToFront(stranger);
    parent->MoveChildAfter(a, stranger);
    EXPECT_EQ(Names(parent), (std::vector<std::string>{"a"}));

    // A queued request whose widget was deleted before the draw is dropped unread.
    Probe* walker = MakeProbe("walker");
    parent->AddChild(walker);
    CBaseWidget* gone = Make("gone");
    parent->AddChild(gone);
    // gone is destroyed only after it has been queued twice, once to move after a and once to go
    // to the front, so the queue holds requests naming a widget that will not exist.
    walker->onUpdate = [&](Probe*) {
        parent->MoveChildAfter(gone, a);
        parent->BringChildToFront(gone);
        gone->Destroy();
        return ReturnCodes_NotHandled;
    };
    parent->Update(0.1f);
    walker->onUpdate = nullptr;
    // Unlinking and flushing come before the draw, because the widget has to be deleted by the
    // time the queue is worked off.
    parent->ApplyPendingChanges();
    CWidgetRegistry::GetInstance().Flush();
    CRenderState state(&render);
    parent->DrawTree(state);
    EXPECT_EQ(Names(parent), (std::vector<std::string>{"a", "walker"}));
}

TEST_F(WidgetTest, LookupIsDepthFirstPreOrderThenPending) {
    CBaseWidget* root = Make("root");
    CBaseWidget* a = Make("a", 1);
    CBaseWidget* deep = Make("x", 7);
    CBaseWidget* b = Make("x", 7);
    root->AddChild(a);
    a->AddChild(deep);
    root->AddChild(b);
    // The search goes through all of a, including its child, before it reaches b. The recursive
    // lookup therefore finds deep, while the one limited to direct children finds b.
    EXPECT_EQ(root->GetChildByTag(7, true), deep);
    EXPECT_EQ(root->GetChildByTag(7, false), b);
    EXPECT_EQ(root->GetChildByName("x", true), deep);
    EXPECT_EQ(root->GetChildByTagRecursive(99), nullptr);
    EXPECT_EQ(root->GetChildByName("nobody", true), nullptr);
}

// pa stays pending and is released with root, while pb is taken back in the same walk and so no
// longer belongs to root when root is destroyed.
TEST_F(WidgetTest, DestroyReleasesPendingChildrenAndRemoveChildDropsThem) {
    CBaseWidget* root = Make("root");
    Probe* walker = MakeProbe("walker");
    root->AddChild(walker);
    CBaseWidget* pendingA = Make("pa");
    CBaseWidget* pendingB = Make("pb");
    int deleted = 0;
    pendingA->SetDestroyCallback([&] { ++deleted; });
    walker->onUpdate = [&](Probe*) {
        root->AddChild(pendingA);
        root->AddChild(pendingB);
        root->RemoveChild(pendingB);
        return ReturnCodes_NotHandled;
    };
    root->Update(0.1f);
    EXPECT_EQ(pendingB->GetParent(), nullptr);
    EXPECT_EQ(root->GetChildByName("pb", false), nullptr);
    root->Destroy();
    CWidgetRegistry::GetInstance().Flush();
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(CWidgetRegistry::GetInstance().IsLive(pendingB));
}

// A persistent widget outlives its parent: destroying scene only detaches window, which keeps its
// button and can go under another parent later.
TEST_F(WidgetTest, PersistentWidgetIsDetachedNeverDeletedAndCanBeAttachedAgain) {
    CBaseWidget* scene = Make("scene");
    CBaseWidget* window = Make("window");
    CBaseWidget* button = Make("button");
    window->SetPersistent(true);
    window->AddChild(button);
    scene->AddChild(window);
    scene->SetOpacity(100);
    int windowDeleted = 0;
    window->SetDestroyCallback([&] { ++windowDeleted; });

    scene->Destroy();
    CWidgetRegistry::GetInstance().Flush();
    EXPECT_EQ(windowDeleted, 0);
    EXPECT_EQ(window->GetParent(), nullptr);
    // The transform has its own link to the parent, which must be cleared too, or it would point
    // into the deleted scene.
    EXPECT_EQ(window->GetTransform().parent, nullptr);
    EXPECT_EQ(window->GetChildren().size(), 1u);

    // A child released while its persistent window is detached: the registry unlinks it first.
    button->Destroy();
    CWidgetRegistry::GetInstance().Flush();
    EXPECT_TRUE(window->GetChildren().empty());

    CBaseWidget* next = Make("next");
    next->AddChild(window);
    EXPECT_EQ(window->GetParent(), next);
    CRenderState state(&render);
    next->DrawTree(state);

    // Persistent: Destroy takes it off the registry's lists; hand it back so the test cleans up.
    window->Destroy();
    EXPECT_TRUE(next->GetChildren().empty());
    // The flag has to go before the last Destroy, otherwise window would merely be detached again
    // instead of deleted.
    window->SetPersistent(false);
    CWidgetRegistry::GetInstance().Register(window);
    window->Destroy();
    CWidgetRegistry::GetInstance().Flush();
    EXPECT_EQ(windowDeleted, 1);
}

TEST_F(WidgetTest, RemoveChildRestoresTheOwnColourAndDestroyChildrenReleasesAll) {
    CBaseWidget* parent = Make("parent");
    parent->SetOpacity(128);
    CBaseWidget* a = Make("a");
    CBaseWidget* b = Make("b");
    parent->AddChild(a);
    parent->AddChild(b);
    const Color shown = a->GetColor();
    EXPECT_LT(shown.GetA(), 255);
    parent->RemoveChild(a);
    EXPECT_EQ(a->GetParent(), nullptr);
    // The removed child keeps the colour it showed under the half-transparent parent, and its own
    // colour is that same one.
    EXPECT_EQ(a->GetColor(), shown);
    EXPECT_EQ(a->GetOwnColor(), shown);

    parent->DestroyChildren();
    EXPECT_TRUE(parent->GetChildren().empty());
    // b can still be read here because nothing has been flushed since its release.
    EXPECT_TRUE(b->IsReleased());
    EXPECT_FALSE(CWidgetRegistry::GetInstance().IsLive(b));
}

TEST_F(WidgetTest, ChangesToTheChildListDuringAWalkNeitherSkipNorRepeat) {
    // Each child, when updated, removes the sibling right before it: the walk must still visit
    // every child that remains, once, and a child that destroys the walking parent ends it cleanly.
    std::vector<std::string> log;
    CBaseWidget* root = Make("root");
    std::vector<Probe*> kids;
    for (int i = 0; i < 6; ++i) {
        Probe* p = MakeProbe("k" + std::to_string(i), &log);
        root->AddChild(p);
        kids.push_back(p);
    }
    // k4 removes itself and k2, whose turn has not come, so k2 must be absent from the log while
    // k3 and k1 still get their turns.
    kids[4]->onUpdate = [&](Probe*) {
        root->RemoveChild(kids[4]);
        root->RemoveChild(kids[2]);
        return ReturnCodes_NotHandled;
    };
    // With layer -1, k5 moves ahead of k0, into the part of the list the walk has not reached; it
    // must not be updated a second time.
    kids[1]->onUpdate = [&](Probe*) {
        kids[5]->SetLayer(-1);  // re-sorts the list under the walk
        return ReturnCodes_NotHandled;
    };
    root->Update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"u:k5", "u:k4", "u:k3", "u:k1", "u:k0"}));

    log.clear();
    // The walk of root is still running when k3 destroys it, so root has to remain readable until
    // the flush.
    kids[3]->onUpdate = [&](Probe*) {
        root->Destroy();
        return ReturnCodes_NotHandled;
    };
    root->Update(0.1f);
    EXPECT_TRUE(root->GetChildren().empty());
    CWidgetRegistry::GetInstance().Flush();
}

// The clean-up from the root goes only where something waits, so every way of leaving work deep
// in the tree has to lead it there.
TEST_F(WidgetTest, CleanUpFromTheRootReachesWorkLeftAtAnyDepth) {
    struct Case {
        const char* name;
        // Leaves work under the chain root > a > b (b has the leaf c, the root also has s).
        std::function<void(CBaseWidget* root, CBaseWidget* b, CBaseWidget* c, CBaseWidget* s, Probe* walker,
                           CBaseWidget* late)>
            act;
        // The children of b after the clean-up, and of s.
        std::vector<std::string> underB, underS;
    };
    const Case cases[] = {
        {"leaf destroyed", [](CBaseWidget*, CBaseWidget*, CBaseWidget* c, CBaseWidget*, Probe*,
                              CBaseWidget*) { c->Destroy(); },
         {"walker"}, {}},
        {"leaf marked released", [](CBaseWidget*, CBaseWidget*, CBaseWidget* c, CBaseWidget*, Probe*,
                                    CBaseWidget*) { c->SetReleased(true); },
         {"walker"}, {}},
        {"child added while its parent walks",
         [](CBaseWidget* root, CBaseWidget* b, CBaseWidget*, CBaseWidget*, Probe* walker, CBaseWidget* late) {
             // walker is a child of b, so b is being walked when it gets late and has to keep it
             // pending.
             walker->onUpdate = [b, late](Probe*) {
                 b->AddChild(late);
                 return ReturnCodes_NotHandled;
             };
             root->Update(0.016f);
         },
         {"c", "walker", "late"}, {}},
        {"released widget attached", [](CBaseWidget*, CBaseWidget* b, CBaseWidget*, CBaseWidget*, Probe*,
                                        CBaseWidget* late) {
             late->SetReleased(true);
             b->AddChild(late);
         },
         {"c", "walker"}, {}},
        {"pending work carried to another branch",
         [](CBaseWidget* root, CBaseWidget* b, CBaseWidget*, CBaseWidget* s, Probe* walker, CBaseWidget* late) {
             walker->onUpdate = [b, late](Probe*) {
                 b->AddChild(late);
                 return ReturnCodes_NotHandled;
             };
             root->Update(0.016f);
             // b takes its pending late along. It has to leave a first, as a child with another
             // parent is refused, and the clean-up must then find its way through s instead of a.
             b->GetParent()->RemoveChild(b);
             s->AddChild(b);
         },
         {"c", "walker", "late"}, {"b"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CBaseWidget* root = Make("root");
        CBaseWidget* a = Make("a");
        CBaseWidget* b = Make("b");
        CBaseWidget* c = Make("c");
        CBaseWidget* s = Make("s");
        Probe* walker = MakeProbe("walker");
        CBaseWidget* late = Make("late");
        root->AddChild(a);
        root->AddChild(s);
        a->AddChild(b);
        b->AddChild(c);
        b->AddChild(walker);
        // A frame first, so nothing is left from building the tree.
        Frame(root);
        k.act(root, b, c, s, walker, late);
        walker->onUpdate = nullptr;
        root->ApplyPendingChanges();
        EXPECT_EQ(Names(b), k.underB);
        EXPECT_EQ(Names(s), k.underS);
        CWidgetRegistry::GetInstance().Flush();
        // Drawn again without touching what the registry let go.
        Frame(root);
    }
}
