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
    std::vector<SItemCount> m_items;
};
