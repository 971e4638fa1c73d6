#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "managers/WidgetRegistry.h"
#include "ui/BaseWidget.h"

using QVX::stratum::managers::CWidgetRegistry;
using QVX::stratum::ui::CBaseWidget;

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void TearDown() override {
        registry.Flush();
        registry.SetFlushCallback(nullptr);
    }
    CWidgetRegistry& registry = CWidgetRegistry::GetInstance();
};

}  // namespace

TEST_F(RegistryTest, CreateRegistersAndDeletionWaitsForTheFlush) {
    const size_t live = registry.GetLiveCount();
    CBaseWidget* parent = CBaseWidget::Create();
    CBaseWidget* child = CBaseWidget::Create();
    parent->AddChild(child);
    EXPECT_EQ(registry.GetLiveCount(), live + 2);
    EXPECT_TRUE(registry.IsLive(child));

    std::vector<int> order;
    parent->SetDestroyCallback([&] { order.push_back(1); });
    child->SetDestroyCallback([&] { order.push_back(2); });
    int flushes = 0;
    registry.SetFlushCallback([&] { ++flushes; });

    registry.Flush();  // nothing queued: no callback
    EXPECT_EQ(flushes, 0);
    parent->Destroy();
    parent->Destroy();  // no longer live: nothing
    EXPECT_EQ(registry.GetLiveCount(), live);
    EXPECT_EQ(registry.GetQueuedCount(), 2u);
    EXPECT_TRUE(order.empty());
    registry.Flush();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(flushes, 1);
    EXPECT_EQ(registry.GetQueuedCount(), 0u);
}

// A persistent widget given up by Destroy (its parent went, or it was only detached) is kept;
// made ordinary again and destroyed, it must still be deleted, not lost to the registry.
TEST_F(RegistryTest, APersistentWidgetKeptThroughAFlushIsDeletedOnceItIsDestroyedAsOrdinary) {
    const size_t live = registry.GetLiveCount();
    CBaseWidget* widget = CBaseWidget::Create();
    bool deleted = false;
    widget->SetDestroyCallback([&] { deleted = true; });
    widget->SetPersistent(true);
    widget->Destroy();
    registry.Flush();
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(registry.IsLive(widget));
    widget->SetPersistent(false);
    widget->Destroy();
    registry.Flush();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(registry.GetLiveCount(), live);
}

TEST_F(RegistryTest, TheDestructorReleasesChildrenStillHeld) {
    // A widget released on its own (without its parent) still holds its children when it is
    // deleted: they are queued behind it and deleted by the same flush.
    CBaseWidget* holder = CBaseWidget::Create();
    CBaseWidget* kid = CBaseWidget::Create();
    CBaseWidget* keeper = CBaseWidget::Create();
    keeper->SetPersistent(true);
    holder->AddChild(kid);
    holder->AddChild(keeper);
    int kidGone = 0;
    kid->SetDestroyCallback([&] { ++kidGone; });
    registry.Release(holder);
    registry.Flush();
    EXPECT_EQ(kidGone, 1);
    EXPECT_EQ(keeper->GetParent(), nullptr);
    // The persistent one survived and is still owned.
    EXPECT_TRUE(registry.IsLive(keeper));
    const size_t live = registry.GetLiveCount();
    registry.Register(keeper);  // entered once only
    EXPECT_EQ(registry.GetLiveCount(), live);
    bool keeperGone = false;
    keeper->SetDestroyCallback([&] { keeperGone = true; });
    keeper->SetPersistent(false);
    keeper->Destroy();
    registry.Flush();
    EXPECT_TRUE(keeperGone);
}

TEST_F(RegistryTest, LoaderThreadCreatesWhileTheMainThreadReleasesAndFlushes) {
    std::atomic<bool> done{false};
    std::vector<CBaseWidget*> made;
    std::thread loader([&] {
        for (int i = 0; i < 2000; ++i) made.push_back(CBaseWidget::Create());
        done = true;
    });
    CBaseWidget* root = CBaseWidget::Create();
    while (!done) {
        CBaseWidget* w = CBaseWidget::Create();
        root->AddChild(w);
        w->Destroy();
        root->ApplyPendingChanges();
        registry.Flush();
    }
    loader.join();
    for (CBaseWidget* w : made) w->Destroy();
    root->Destroy();
    registry.Flush();
    EXPECT_EQ(registry.GetQueuedCount(), 0u);
}

TEST_F(RegistryTest, SerialsAreNeverReusedAndGoWithTheWidget) {
    // Widgets made and freed in turn often land at one address: the serial still tells them apart.
    std::vector<uint64_t> seen;
    for (int i = 0; i < 20; ++i) {
        CBaseWidget* widget = CBaseWidget::Create();
        const uint64_t serial = registry.GetSerial(widget);
        EXPECT_NE(serial, 0u);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), serial), 0);
        seen.push_back(serial);
        widget->Destroy();
        EXPECT_EQ(registry.GetSerial(widget), 0u);
        registry.Flush();
    }
}
