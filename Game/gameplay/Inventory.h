#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/ObjectConfig.h"

// The part of an "inventory:" item id after the prefix; empty without the prefix.
std::string StripInventoryPrefix(const std::string& id);

// The level's item counts other than the base resources, in order of first arrival.
class CInventory {
public:
    CInventory() = default;
    CInventory(const CInventory&) = default;
    CInventory& operator=(const CInventory&) = default;
    // Whoever handed the record out (the script bindings) hears first, so a script that kept
    // the scene's inventory finds it gone instead of reading freed memory.
    ~CInventory() {
        if (s_deleteHook) s_deleteHook(this);
    }
    using DeleteHook = void (*)(const CInventory* inventory);
    static void SetDeleteHook(DeleteHook hook) { s_deleteHook = hook; }

    void AddItem(const std::string& id, int32_t amount);
    // Puts back what a payment took: the count only. The item's goal stays, as paying never
    // lowered it.
    void ReturnItem(const std::string& id, int32_t amount);
    // Takes the amount away; an entry at 0 or below leaves the list.
    void GetItem(const std::string& id, int32_t amount);
    int32_t GetItemCount(const std::string& id) const;

    const std::vector<SItemCount>& GetItems() const { return m_items; }
    void Clear() { m_items.clear(); }

private:
    static inline DeleteHook s_deleteHook = nullptr;
    std::vector<SItemCount> m_items;
};
