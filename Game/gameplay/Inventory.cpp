#include "gameplay/Inventory.h"

#include <algorithm>

#include "gameplay/GameInventoryManager.h"
#include "gameplay/GameTasks.h"
#include "gameplay/GameCraftManager.h"
#include "gameplay/SceneDuskmoor.h"

namespace {

// The scene's bar shows the scene's own inventory, not one a script made for itself.
CGameInventoryManager* BarOf(const CInventory* inventory) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    return scene && &scene->GetInventory() == inventory ? scene->GetInventoryManager() : nullptr;
}

// The field's ready marks follow every change of the holdings; the editor has no scene.
void RefreshReadyMarks() {
    if (CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent()) scene->GetField().RefreshMarks(1);
    if (CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent(); scene && scene->GetCraftManager())
        scene->GetCraftManager()->RefreshAll();
}

}  // namespace

std::string StripInventoryPrefix(const std::string& id) {
    static const std::string kPrefix = "inventory:";
    return id.rfind(kPrefix, 0) == 0 ? id.substr(kPrefix.size()) : std::string();
}

void CInventory::AddItem(const std::string& id, int32_t amount) {
    const auto it = std::find_if(m_items.begin(), m_items.end(), [&](const SItemCount& item) { return item.id == id; });
    if (it != m_items.end())
        it->count += amount;
    else
        m_items.push_back({id, amount});
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (scene && scene->GetTasks()) scene->GetTasks()->CompleteCustom("task_" + id, amount);
    RefreshReadyMarks();
    if (CGameInventoryManager* bar = BarOf(this)) bar->AddItem(id, amount);
}

void CInventory::ReturnItem(const std::string& id, int32_t amount) {
    const auto it = std::find_if(m_items.begin(), m_items.end(), [&](const SItemCount& item) { return item.id == id; });
    if (it != m_items.end())
        it->count += amount;
    else
        m_items.push_back({id, amount});
    // The payment took it off the bar; the bar shows it again.
    if (CGameInventoryManager* bar = BarOf(this)) bar->AddItem(id, amount);
}

void CInventory::GetItem(const std::string& id, int32_t amount) {
    const auto it = std::find_if(m_items.begin(), m_items.end(), [&](const SItemCount& item) { return item.id == id; });
    if (it != m_items.end()) {
        it->count -= amount;
        if (it->count <= 0) m_items.erase(it);
    }
    RefreshReadyMarks();
    // The bar reports an item it does not hold itself.
    if (CGameInventoryManager* bar = BarOf(this)) bar->RemoveItem(id, amount);
}

int32_t CInventory::GetItemCount(const std::string& id) const {
    for (const SItemCount& item : m_items)
        if (item.id == id) return item.count;
    return 0;
}
