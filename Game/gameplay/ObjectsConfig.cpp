#include "gameplay/ObjectsConfig.h"

CObjectsConfig* CObjectsConfig::GetInstance() {
    static CObjectsConfig* instance = [] {
        auto* created = new CObjectsConfig();
        created->Load();
        return created;
    }();
    return instance;
}

void CObjectsConfig::Load() {}

void CObjectsConfig::Reload() {
    m_records.clear();
    m_aliases.clear();
    Load();
}

SObjectConfig& CObjectsConfig::GetConfig(const std::string& id) { return m_records[id]; }

void CObjectsConfig::ResolveAlias(std::string& id) const {
    const auto it = m_aliases.find(id);
    if (it != m_aliases.end()) id = it->second;
}
