#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "scripting/ClassInfo.h"

struct lua_State;

namespace QVX::stratum::scripting {

// How a Lua instance holds its object.
enum class EInstanceKind : uint8_t {
    // Pushed by the engine; the collector leaves the object alone.
    Reference,
    // A value the script owns; the collector deletes it.
    Copy,
    // Made by a script through a class call; the class's rule says whether the collector deletes it.
    Constructed,
};

// The block behind every Lua instance of a bound class.
struct SInstance {
    static constexpr uint32_t kMagic = 0x51564C42u;
    uint32_t magic = kMagic;
    EInstanceKind kind = EInstanceKind::Reference;
    bool tracked = false;
    // The class the object is presented as.
    CClassInfo* cls = nullptr;
    // As a pointer of cls; null once the engine deleted the object.
    void* object = nullptr;
};

// The binder: every class registration of the process, and the bridge that carries objects
// into and out of a Lua state. Installed into a state as the global "SLB".
class CBinder {
public:
    // Created on first use and never destroyed.
    static CBinder& GetInstance();

    CBinder(const CBinder&) = delete;
    CBinder& operator=(const CBinder&) = delete;

    // Creates "SLB" with its script functions and keeps the binder in the registry.
    void Install(lua_State* L);

    // A class by its C++ type; declaring a type again renames its registration.
    CClassInfo* Declare(std::type_index type, const std::string& typeName, const std::string& luaName);
    CClassInfo* Find(std::type_index type) const;
    CClassInfo* FindByLuaName(const std::string& luaName) const;
    // Bumped by every change of a registration, so each state rebuilds its tables once.
    void Touch() {
        ++m_generation;
        m_paths.clear();
    }

    // Brings the state's class tables up to the registrations; cheap when nothing changed.
    void Refresh(lua_State* L);

    // Pushes nil for null; raises "Can not push a ptr of class %s" for a class that cannot.
    void PushPointer(lua_State* L, CClassInfo* cls, void* object, EInstanceKind kind = EInstanceKind::Reference);
    // Takes ownership of the copy; raises "Can not push a copy of class %s" for a class without copies.
    void PushOwned(lua_State* L, CClassInfo* cls, void* object);
    // The instance at the index, or null for any other value.
    static SInstance* ToInstance(lua_State* L, int index);
    // The object at the index as a pointer of wanted; null for nil, a dead or foreign value,
    // or an object that does not convert (a downward step is checked against the real class).
    void* Fetch(lua_State* L, int index, CClassInfo* wanted);
    void* Convert(CClassInfo* from, void* object, CClassInfo* to);

    // The engine deleted the object: its instances turn dead.
    void ObjectDestroyed(const void* canonical);
    // Instances still tracked, for tests of the lifetimes.
    size_t GetTrackedCount() const { return m_trackedCount; }

    // The readable name of a C++ type, as messages show it.
    static std::string TypeName(const std::type_info& type);

    // For the instance's collector.
    void Collect(SInstance* instance);

private:
    CBinder() = default;
    ~CBinder() = default;

    struct SPath {
        bool found = false;
        std::vector<PointerConverter> steps;
    };
    const SPath& PathBetween(CClassInfo* from, CClassInfo* to);
    // The class whose methods the instance answers to: its real class when that one is bound
    // and derives from the presented class.
    CClassInfo* LookupClass(CClassInfo* presented, void* object) const;
    void BuildClass(lua_State* L, CClassInfo* cls);
    void Track(SInstance* instance);
    void Untrack(SInstance* instance);

    std::vector<CClassInfo*> m_classes;
    std::unordered_map<std::type_index, CClassInfo*> m_byType;
    std::map<std::pair<const CClassInfo*, const CClassInfo*>, SPath> m_paths;
    std::unordered_map<const void*, std::vector<SInstance*>> m_tracked;
    size_t m_trackedCount = 0;
    uint64_t m_generation = 1;
};

// The registration of T, looked up once per type and then cached; null until declared.
template <class T>
CClassInfo* ClassOf() {
    static CClassInfo* cached = nullptr;
    if (!cached) cached = CBinder::GetInstance().Find(typeid(T));
    return cached;
}

}  // namespace QVX::stratum::scripting
