#pragma once
#include <array>
#include <deque>

#include "objects/FactoryBuilding.h"

// The market: one of the five base resources a cycle, the next index of its queue (filled by
// the level script) or, with the queue empty, a random one. What each product costs and gives
// is the object configuration's "market_resource_" records.
class CMarket : public CFactoryBuilding {
public:
    static constexpr int kProductCount = 5;
    static const SFactoryRow kRow;

    static CMarket* Create();

    // Max level 1; the looks; no current product.
    void LoadVisuals(const pugi::xml_node& node) override;
    // The five products beside the building, in resource order.
    void OnAddedToParent() override;
    void Produce() override;
    bool TakeProduct(bool force) override;

    // Appends a resource index (0 food .. 4 gold); one outside them is refused with an error.
    void AddItemToQueue(int index);
    const std::deque<int>& GetQueue() const { return m_queue; }
    // Null before the building is placed or for an index outside 0..4.
    CBasePathObject* GetProductAt(int index) const;
    CBasePathObject* GetCurrentProduct() const { return m_current; }

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CMarket() : CFactoryBuilding(kRow) {}

    // The queue's front, taken off it, else a random index.
    int NextIndex();
    void OnProductTaken();

    std::array<CBasePathObject*, kProductCount> m_products{};
    CBasePathObject* m_current = nullptr;
    std::deque<int> m_queue;
};
