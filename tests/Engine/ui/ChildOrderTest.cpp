/*
 * Checks how a parent orders its children: in sort mode 1 a change sorts them by layer, keeping
 * the earlier order within a layer, and each sort numbers them by index; in mode 0 they stay where
 * they were put. One test counts numbering calls, one leaves a list unsorted in mode 0 and then
 * adds in mode 1, and the last compares 3000 random steps with a simple model.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "WidgetTestSupport.h"

using namespace widget_test;
using namespace QVX::stratum::ui;

namespace {

// Counts how often the parent numbers it.
class Numbered : public CBaseWidget {
public:
    static Numbered* Create() { return CreateWidget<Numbered>(); }
    // Counts a call even if it passes the number the child already has, so needless renumbering
    // shows up.
    void SetOrder(int32_t order) override {
        ++renumbered;
        CBaseWidget::SetOrder(order);
    }
    int renumbered = 0;
};

class ChildOrderTest : public WidgetTest {
protected:
    // The layer is set before the child has a parent, so it takes effect in the add and not as a
    // layer change of its own.
    Numbered* MakeNumbered(int layer) {
        Numbered* w = Numbered::Create();
        w->SetLayer(layer);
        made.push_back(w);
        return w;
    }
};

}  // namespace

TEST_F(ChildOrderTest, AddingAChildRenumbersOnlyTheChildrenFromItsPlaceOn) {
    CBaseWidget* parent = Make("parent");
    std::vector<Numbered*> kids;
    // If each add numbered the whole list, the first child would end with 300 calls instead of
    // one.
    for (int i = 0; i < 300; ++i) {
        kids.push_back(MakeNumbered(0));
        parent->AddChild(kids.back());
    }
    // Each went to the end of its layer and was numbered once; no sibling again.
    for (Numbered* k : kids) EXPECT_EQ(k->renumbered, 1);

    // Layer -1 sorts before the 300 children of layer 0, so each of them moves up by one and the
    // last goes from one call to two.
    Numbered* front = MakeNumbered(-1);
    parent->AddChild(front);
    EXPECT_EQ(parent->GetChildren().front(), front);
    for (size_t i = 0; i < parent->GetChildren().size(); ++i)
        EXPECT_EQ(parent->GetChildren()[i]->GetOrder(), static_cast<int32_t>(i));
    EXPECT_EQ(kids.back()->renumbered, 2);
}

TEST_F(ChildOrderTest, ChangesMadeInSortModeZeroAreSortedAwayByTheNextAddInModeOne) {
    struct Case {
        const char* what;
        void (*change)(CBaseWidget* parent, CBaseWidget* a, CBaseWidget* c);
        std::vector<std::string> expected;
    };
    // Traced for the second case: moving a to the front in mode 0 gives b, c, a, because the front
    // is the end of the list. Adding d in mode 1 then sorts layers 1, 2, 0, 0 into a, d, b, c.
    const Case cases[] = {
        {"a layer set", [](CBaseWidget*, CBaseWidget*, CBaseWidget* c) { c->SetLayer(0); }, {"a", "c", "d", "b"}},
        {"a child moved", [](CBaseWidget* parent, CBaseWidget* a, CBaseWidget*) { parent->BringChildToFront(a); },
         {"a", "d", "b", "c"}},
    };
    for (const Case& k : cases) {
        CBaseWidget* parent = Make("parent");
        CBaseWidget* a = Make("a");
        CBaseWidget* b = Make("b");
        CBaseWidget* c = Make("c");
        CBaseWidget* d = Make("d");
        b->SetLayer(1);
        c->SetLayer(2);
        for (CBaseWidget* w : {a, b, c}) parent->AddChild(w);
        parent->SetSortMode(0);
        k.change(parent, a, c);
        parent->SetSortMode(1);
        // Looking up a place for d by layer is not enough here, as the list it joins is out of
        // order.
        parent->AddChild(d);
        EXPECT_EQ(Names(parent), k.expected) << k.what;
        for (size_t i = 0; i < parent->GetChildren().size(); ++i)
            EXPECT_EQ(parent->GetChildren()[i]->GetOrder(), static_cast<int32_t>(i)) << k.what;
    }
}

// Random adds, removals, layer changes, sort mode changes, order requests and deletions,
// checked after each step against a stable sort by layer that numbers every child, as the
// children were ordered when each change sorted them all.
TEST_F(ChildOrderTest, KeepsTheOrderOfAFullStableSortThroughRandomChanges) {
    // The fixed seed repeats the same run with the same standard library, so a failing step can be
    // reached again.
    std::mt19937 rng(77);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    CBaseWidget* parent = Make("parent");
    std::vector<CBaseWidget*> model;
    // Expected numbers change only when the model is sorted. A removal therefore leaves a gap, and
    // a child added in mode 0 is expected to have 0, the map's default, until the next sort.
    std::map<const CBaseWidget*, int32_t> order;
    int mode = 1;
    // Layers are read from the real children, so a layer the parent sets on an order request
    // reaches the model too.
    const auto sortModel = [&] {
        std::stable_sort(model.begin(), model.end(),
                         [](const CBaseWidget* a, const CBaseWidget* b) { return a->GetLayer() < b->GetLayer(); });
        for (size_t i = 0; i < model.size(); ++i) order[model[i]] = static_cast<int32_t>(i);
    };
    const auto insertAt = [&](CBaseWidget* child, size_t place) {
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(place), child);
    };

    for (int step = 0; step < 3000; ++step) {
        // With fewer than three children the step is an add. Otherwise four of twelve draws add
        // and two remove, so the list gains about one child every six steps.
        const int drawn = model.size() < 3 ? 0 : pick(12);
        const int op = drawn >= 9 ? 0 : drawn;  // adds outweigh removals, so the list grows
        CBaseWidget* child = model.empty() ? nullptr : model[static_cast<size_t>(pick(static_cast<int>(model.size())))];
        CBaseWidget* other = model.empty() ? nullptr : model[static_cast<size_t>(pick(static_cast<int>(model.size())))];
        if (other == child) other = nullptr;
        const auto indexOf = [&](const CBaseWidget* w) {
            return static_cast<size_t>(std::find(model.begin(), model.end(), w) - model.begin());
        };
        const auto eraseFromModel = [&](const CBaseWidget* w) {
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(indexOf(w)));
        };
        switch (op) {
            case 0: {
                CBaseWidget* w = Make("w");
                w->SetLayer(pick(4));
                parent->AddChild(w);
                model.push_back(w);
                if (mode == 1) sortModel();
                break;
            }
            case 1:
                parent->RemoveChild(child);
                eraseFromModel(child);
                break;
            case 2:
                child->SetLayer(pick(4));
                if (mode == 1) sortModel();
                break;
            case 3:
                // Switching the mode sorts nothing by itself; a list left unsorted waits for the
                // next change that sorts.
                mode = pick(2);
                parent->SetSortMode(mode);
                break;
            case 4:
                parent->BringChildToFront(child);
                if (mode == 0) {
                    eraseFromModel(child);
                    insertAt(child, model.size());
                }
                break;
            case 5:
                parent->SendChildToBack(child);
                if (mode == 0) {
                    eraseFromModel(child);
                    insertAt(child, 0);
                }
                break;
            case 6:
            case 7:
                if (!other) break;
                if (op == 6)
                    parent->MoveChildAfter(child, other);
                else
                    parent->MoveChildBefore(child, other);
                if (mode == 0) {
                    eraseFromModel(child);
                    // The place is looked up after the child has been erased, since that may shift
                    // the other one. Moving x after o in x, o leaves o at index 0, so x goes to 1.
                    insertAt(child, indexOf(other) + (op == 6 ? 1 : 0));
                }
                break;
            case 8:
                child->Destroy();
                parent->ApplyPendingChanges();
                // From here on child serves only as an address to search for and as a map key; it
                // is not dereferenced again.
                CWidgetRegistry::GetInstance().Flush();
                eraseFromModel(child);
                order.erase(child);  // its address may come back
                break;
        }
        // An order request in sort mode 1 sets a layer, which sorts.
        if (mode == 1 && (op == 4 || op == 5 || ((op == 6 || op == 7) && other))) sortModel();
        ASSERT_EQ(parent->GetChildren(), model) << "step " << step << " op " << op;
        for (const CBaseWidget* w : model) ASSERT_EQ(w->GetOrder(), order[w]) << "step " << step << " op " << op;
    }
}
