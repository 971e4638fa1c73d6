#include "gameplay/Inventory.h"

#include <algorithm>

std::string StripInventoryPrefix(const std::string& id) {
    static const std::string kPrefix = "inventory:";
    return id.rfind(kPrefix, 0) == 0 ? id.substr(kPrefix.size()) : std::string();
}

void CInventory::AddItem(const std::string& id, int32_t amount) {
    for (SItemCount& item : m_items) {
        if (item.id == id) {
            item.count += amount;
            return;
        }
    }
    m_items.push_back({id, amount});
}

void CInventory::ReturnItem(const std::string& id, int32_t amount) {
    for (SItemCount& item : m_items) {
        if (item.id == id) {
            item.count += amount;
            return;
        }
    }
    m_items.push_back({id, amount});
}

void CInventory::GetItem(const std::string& id, int32_t amount) {
    const auto it = std::find_if(m_items.begin(), m_items.end(), [&](const SItemCount& item) { return item.id == id; });
    if (it == m_items.end()) return;
    it->count -= amount;
    if (it->count <= 0) m_items.erase(it);
}

int32_t CInventory::GetItemCount(const std::string& id) const {
    for (const SItemCount& item : m_items)
        if (item.id == id) return item.count;
    return 0;
}
