#pragma once
#include <map>
#include <string>

namespace pugi {
class xml_node;
}

namespace QVX {

class CResourceManager;

// Typed key-value store read from an "elements" file. A getter leaves the caller's
// value untouched when the id is absent, so the caller's initial value is the default.
class CValuesStore {
public:
    CValuesStore() = default;
    ~CValuesStore();

    // Replaces the content with the file's values; a missing or broken file leaves the store empty.
    // Reads through the cache (edition remap, pack, resource folder); the resource is released at once.
    bool LoadFromFile(const std::string& path, CResourceManager& cache);
    // Reads a file from disk directly, for tools and tests that have no cache.
    bool LoadFromFile(const std::string& path);
    // Replaces the content with the "element" children of the node.
    bool Parse(const pugi::xml_node& elements);

    void GetInt(std::string id, int& out) const;
    void GetFloat(std::string id, float& out) const;
    void GetBool(std::string id, bool& out) const;
    void GetString(std::string id, std::string& out) const;

    bool HasInt(const std::string& id) const { return m_ints.count(id) != 0; }
    bool HasFloat(const std::string& id) const { return m_floats.count(id) != 0; }
    bool HasBool(const std::string& id) const { return m_bools.count(id) != 0; }
    bool HasString(const std::string& id) const { return m_strings.count(id) != 0; }

    void SetInt(std::string id, int value) { m_ints[std::move(id)] = value; }
    void SetBool(std::string id, bool value) { m_bools[std::move(id)] = value; }
    void SetFloat(std::string id, float value) { m_floats[std::move(id)] = value; }
    void SetString(std::string id, std::string value) { m_strings[std::move(id)] = std::move(value); }

    const std::string& GetName() const { return m_name; }
    const std::map<std::string, int>& Ints() const { return m_ints; }
    const std::map<std::string, float>& Floats() const { return m_floats; }
    const std::map<std::string, bool>& Bools() const { return m_bools; }
    const std::map<std::string, std::string>& Strings() const { return m_strings; }

    // The C library's decimal prefix rule ("12abc" is 12), clamped to the int range.
    static int ParseIntValue(const char* text);

private:
    void Clear();

    std::map<std::string, int> m_ints;
    std::map<std::string, float> m_floats;
    std::map<std::string, bool> m_bools;
    std::map<std::string, std::string> m_strings;
    std::string m_name;
};

}  // namespace QVX
