#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Vector.h"
#include "gameplay/WidgetRef.h"

namespace QVX::stratum::helpers {
class CActionQueue;
}
namespace QVX::stratum::ui {
class CBaseWidget;
class CImageWidget;
class CTextWidget;
}  // namespace QVX::stratum::ui

// The HUD's column of inventory slots: one slot per distinct item, its icon and its count. It
// keeps no counts of its own: a slot's count is the number in its count text. New items fade
// and slide in after those shown; an item that runs out fades and slides aside and the ones
// below it move up. One per level, made and owned by the in-game scene; the slot widgets are
// the scene's layout's.
class CGameInventoryManager {
public:
    static constexpr const char* kConfigPath = "xml/config/craft.xml";
    static constexpr const char* kSlotCountKey = "inventory_items_count";
    static constexpr int kFirstSlotTag = 120;
    static constexpr int kIconTag = 0;
    static constexpr int kCountTag = 1;
    // The scene's child under which the bar's animations run.
    static constexpr int kAnimationLayerTag = 310;
    static constexpr float kAnimationSeconds = 0.4f;
    // Sine-in.
    static constexpr int32_t kEasing = 17;
    // A grown count from this on shows the infinite picture instead of the number.
    static constexpr int32_t kInfiniteCount = 999;
    static constexpr const char* kInfinitePicture = "images/hud/craft/item_infinite.png";
    static constexpr const char* kIconFolder = "images/hud/tools/";
    static constexpr const char* kIncreaseSound = "game_inventory_increase";
    static constexpr const char* kNewSound = "game_inventory_new";

    // One slot of the bar. The widget references read null once the scene dropped its widgets.
    struct SInventoryItem {
        CWidgetRef<QVX::stratum::ui::CImageWidget> slot;
        CWidgetRef<QVX::stratum::ui::CTextWidget> countText;
        CWidgetRef<QVX::stratum::ui::CImageWidget> icon;
        bool free = true;
        bool leaving = false;
        std::string id;
        // The slot's last leave animation while it runs.
        CWidgetRef<QVX::stratum::helpers::CActionQueue> animation;
        // The layout's tag of the slot, 120 + its index in the configured count.
        int tag = 0;
        // Counts the leaves, so only the latest leave animation of a slot frees it.
        uint32_t leaveSerial = 0;
    };

    CGameInventoryManager();
    virtual ~CGameInventoryManager();
    CGameInventoryManager(const CGameInventoryManager&) = delete;
    CGameInventoryManager& operator=(const CGameInventoryManager&) = delete;

    // Reads the slot count and finds the slots 120 + i (any depth) with their icon (0) and count
    // text (1) in the scene; hides them and forgets what they held. Slots missing from the layout
    // are reported once, here, and left out.
    void Init(QVX::stratum::ui::CBaseWidget* scene);
    // An item already shown grows; a new one takes the first empty slot and slides in after
    // those shown. Without an empty slot the add is reported and not shown.
    void AddItem(const std::string& id, int32_t amount);
    // The last slot holding the item shrinks; at 0 or below it leaves and those below move up.
    // An item no slot holds is reported.
    void RemoveItem(const std::string& id, int32_t amount);
    // Moves every shown slot whose height is not its place's to its place.
    void Relayout();

    const std::vector<SInventoryItem>& GetItems() const { return m_items; }
    const QVX::Vector& GetFirstPosition() const { return m_firstPosition; }
    const QVX::Vector& GetStep() const { return m_step; }
    // The place k of the shown slots.
    QVX::Vector GetPlace(size_t k) const;
    // The slot count the configuration asked for; the items hold only the slots found.
    int32_t GetConfiguredCount() const { return m_configuredCount; }

private:
    // The count text's number; an empty or unreadable text counts as 0.
    static int32_t ReadCount(const SInventoryItem& item);
    static void WriteCount(const SInventoryItem& item, int32_t count);
    static bool IsShown(const SInventoryItem& item) { return !item.free && !item.leaving; }
    // A queue under the scene's animation layer (or the scene itself without one).
    QVX::stratum::helpers::CActionQueue* NewQueue();
    // A move of the slot to the target whose end clears the slot's animation.
    void MoveSlot(size_t index, const QVX::Vector& target);
    void OnLeaveDone(size_t index, uint32_t serial);

    QVX::Vector m_firstPosition;
    QVX::Vector m_step;
    std::vector<SInventoryItem> m_items;
    int32_t m_configuredCount = 0;
    CWidgetRef<QVX::stratum::ui::CBaseWidget> m_scene;
    CWidgetRef<QVX::stratum::ui::CBaseWidget> m_animationLayer;
    // Callbacks left in queues hold this weakly: a manager gone before its queues is not reached.
    std::shared_ptr<CGameInventoryManager*> m_self;
};
