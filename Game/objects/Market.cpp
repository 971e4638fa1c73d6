/*
 * Offers one of five products per cycle, chosen by a script-filled queue or at random.
 * OnAddedToParent places all five once; Produce then readies the chosen one and keeps it in
 * m_current. Either a worker takes it, which calls OnProductTaken, or TakeProduct gives its reward
 * directly; both restart production.
 */
#include "objects/Market.h"

#include "core/Random.h"
#include "gameplay/GameActionManager.h"
#include "objects/FoodObject.h"
#include "objects/GoldObject.h"
#include "objects/IronObject.h"
#include "objects/StoneObject.h"
#include "objects/WoodObject.h"

namespace {

// Each Create returns its own type, and such function pointers do not convert to one another. This
// wrapper gives them the common signature that the table stores.
template <class T>
CBasePathObject* Make() {
    return T::Create();
}

struct SMarketProduct {
    const char* resourceId;
    CBasePathObject* (*create)();
};

// In resource order: food, wood, stone, iron, gold.
constexpr SMarketProduct kProducts[CMarket::kProductCount] = {
    {"market_resource_food", &Make<CFoodObject>},   {"market_resource_wood", &Make<CWoodObject>},
    {"market_resource_stone", &Make<CStoneObject>}, {"market_resource_iron", &Make<CIronObject>},
    {"market_resource_gold", &Make<CGoldObject>},
};

}  // namespace

// The product entries that the iron factory fills are null here, as the market places its own
// products.
const SFactoryRow CMarket::kRow = {
    "building_market",
    "/buildings/market",
    "/buildings/market/level_",
    "xml/screens/game/buildings_persons/market.xml",
    -1,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    true,
    false,
};

CMarket* CMarket::Create() { return CreateWidget<CMarket>(); }

void CMarket::LoadVisuals(const pugi::xml_node& node) {
    SetMaxLevel(1);
    CFactoryBuilding::LoadVisuals(node);
    m_current = nullptr;
}

void CMarket::OnAddedToParent() {
    CFactoryBuilding::OnAddedToParent();
    // A filled first slot means the products are already placed.
    if (IsEditorOpen() || m_products[0]) return;
    for (int i = 0; i < kProductCount; ++i) {
        m_products[size_t(i)] = PlaceProduct(kProducts[i].create, kProducts[i].resourceId);
        m_products[size_t(i)]->SetTakenCallback([this] { OnProductTaken(); });
    }
}

CBasePathObject* CMarket::GetProductAt(int index) const {
    return index >= 0 && index < kProductCount ? m_products[size_t(index)] : nullptr;
}

void CMarket::AddItemToQueue(int index) {
    if (index < 0 || index >= kProductCount) {
        Report("AddItemToQueue(" + std::to_string(index) + ") is not a resource index 0..4 - ignored");
        return;
    }
    m_queue.push_back(index);
}

int CMarket::NextIndex() {
    if (m_queue.empty()) return QVX::Rand15() % kProductCount;
    const int index = m_queue.front();
    m_queue.pop_front();
    return index;
}

// NextIndex stays within 0 to 4, so a null product can only mean that OnAddedToParent has not
// placed them yet.
void CMarket::Produce() {
    CBasePathObject* product = GetProductAt(NextIndex());
    if (!product) {
        Report("a cycle ended before the building was placed - no product");
        return;
    }
    ReadyProduct(product);
    m_current = product;
    PrepareIndicator();
    FlyOut(product, nullptr, GetIndicator());
}

void CMarket::OnProductTaken() {
    RestartProduction();
    // At level 0 only the production restarts; the current product and the indicator stay as they
    // are.
    if (GetLevel() <= 0) return;
    m_current = nullptr;
    HideIndicatorSlowly();
}

// Forced, it picks a fresh product whatever the timer says; otherwise the product must already be
// out. One that already has an action is refused, so it is not rewarded twice.
bool CMarket::TakeProduct(bool force) {
    if (force)
        m_current = GetProductAt(NextIndex());
    else if (GetProductionTimer() != kProductOut)
        return false;
    if (!m_current || CGameActionManager::GetInstance()->HasActionFor(m_current)) return false;
    m_current->GiveReward(this);
    m_current->SetDisabled(true);
    m_current->StartWork(nullptr);
    RestartProduction();
    return true;
}
