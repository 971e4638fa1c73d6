/*
 * Checks that creating and destroying widgets is reported to the installed owner. The fixture
 * swaps in an owner that only logs the calls, so the test has to delete its widgets itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/BaseWidget.h"
#include "ui/WidgetOwner.h"

using QVX::stratum::ui::CBaseWidget;
using QVX::stratum::ui::IWidgetOwner;

namespace {

// Stands in for the registry: widgets reach their owner only through the interface.
class CRecordingOwner : public IWidgetOwner {
public:
    void Register(CBaseWidget* widget) override { calls.push_back({"register", widget}); }
    void Release(CBaseWidget* widget) override { calls.push_back({"release", widget}); }
    void Delete(CBaseWidget* widget) { DeleteWidget(widget); }

    struct SCall {
        std::string what;
        CBaseWidget* widget;
        bool operator==(const SCall&) const = default;
    };
    std::vector<SCall> calls;
};

class WidgetOwnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = QVX::stratum::ui::GetWidgetOwner();
        QVX::stratum::ui::SetWidgetOwner(&owner);
    }
    // The recording owner is a member and dies with the fixture, so the earlier owner has to be
    // put back first.
    void TearDown() override { QVX::stratum::ui::SetWidgetOwner(previous); }

    CRecordingOwner owner;
    IWidgetOwner* previous = nullptr;
};

}  // namespace

// A plain TEST, because the fixture would install an owner of its own and the check would prove
// nothing.
TEST(WidgetOwner, TheRegistryIsInstalledBeforeTheFirstWidget) {
    EXPECT_NE(QVX::stratum::ui::GetWidgetOwner(), nullptr);
}

TEST_F(WidgetOwnerTest, CreateRegistersAndDestroyHandsBackToTheInstalledOwner) {
    CBaseWidget* parent = CBaseWidget::Create();
    CBaseWidget* child = CBaseWidget::Create();
    parent->AddChild(child);
    parent->Destroy();
    using C = CRecordingOwner::SCall;
    // One Destroy releases the whole tree, parent before child. The recording Release frees
    // nothing, so both pointers can still be compared here.
    EXPECT_EQ(owner.calls, (std::vector<C> {{"register", parent}, {"register", child}, {"release", parent},
                                            {"release", child}}));
    owner.Delete(child);
    owner.Delete(parent);
}
