#pragma once
#include <map>
#include <string>

#include "gameplay/ObjectConfig.h"

// The field object types' configuration ("xml/config/objects.xml") and the item aliases
// ("xml/config/aliases.xml"). Loaded once, on first use (the preloader's thread may be first).
class CObjectsConfig {
public:
    static CObjectsConfig* GetInstance();

    void Load();

    // The record of the type id; an id the file lacks gets (and keeps) an empty record. The
    // record lives as long as the configuration.
    SObjectConfig& GetConfig(const std::string& id);
    bool HasConfig(const std::string& id) const { return m_records.count(id) != 0; }

    const std::map<std::string, SObjectConfig>& GetRecords() const { return m_records; }
    const std::map<std::string, std::string>& GetAliases() const { return m_aliases; }

    // Replaces an alias item id by its base id; other ids stay.
    void ResolveAlias(std::string& id) const;

    // For tests: empty maps, then Load again.
    void Reload();

private:
    CObjectsConfig() = default;

    std::map<std::string, SObjectConfig> m_records;
    std::map<std::string, std::string> m_aliases;
};
