#include "gameplay/GameResources.h"

CGameResources::CGameResources() {
    m_names = {{"food", 0}, {"iron", 3}, {"stone", 2}, {"gold", 4}, {"wood", 1}};
}

int CGameResources::GetIndex(const std::string& name) const {
    const auto it = m_names.find(name);
    return it == m_names.end() ? -1 : it->second;
}

std::string CGameResources::GetName(int index) {
    static const char* const kNames[kCount] = {"food", "wood", "stone", "iron", "gold"};
    return index >= 0 && index < kCount ? kNames[index] : "";
}

int CGameResources::GetTaskType(int index) {
    static const int kTypes[kCount] = {1, 2, 4, 5, 3};
    return index >= 0 && index < kCount ? kTypes[index] : 0;
}

void CGameResources::FindWidgets(QVX::stratum::ui::CBaseWidget* scene) { (void)scene; }

void CGameResources::Init(int32_t food, int32_t wood, int32_t stone, int32_t iron, int32_t gold) {
    m_counters = {food, wood, stone, iron, gold};
}

void CGameResources::Add(int index, int32_t amount) {
    if (index >= 0 && index < kCount) m_counters[static_cast<size_t>(index)] += amount;
}

void CGameResources::Spend(int index, int32_t amount) {
    if (index >= 0 && index < kCount) m_counters[static_cast<size_t>(index)] -= amount;
}

int32_t CGameResources::GetCount(int index) const {
    return index >= 0 && index < kCount ? m_counters[static_cast<size_t>(index)] : 0;
}
