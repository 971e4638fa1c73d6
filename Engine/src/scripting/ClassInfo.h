#pragma once
#include <cstdint>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

struct lua_State;

namespace QVX::stratum::scripting {

class CClassInfo;

// Turns a pointer of one bound class into a pointer of another; null when the object is not one.
using PointerConverter = void* (*)(void* object);

// One member of a bound class as the binder keeps it; the Lua side is built from it per state.
struct SMember {
    enum class EKind { Method, Property };
    EKind kind = EKind::Method;
    // The class whose pointer the member works on (a base's member keeps its base).
    CClassInfo* owner = nullptr;
    // Method: the thunk called with the member as its one upvalue.
    int (*thunk)(lua_State*) = nullptr;
    // Property: reads the object's field onto the stack, or stores the value at the index.
    void (*get)(lua_State* L, void* object, const SMember* member) = nullptr;
    void (*set)(lua_State* L, void* object, int index, const SMember* member) = nullptr;
    virtual ~SMember() = default;
};

// How the Lua value of a class call builds its object.
struct SConstructor {
    // Pushes the new object as an instance (or nil); the script's arguments start at first.
    int (*build)(lua_State* L, const SConstructor* self, int first) = nullptr;
    virtual ~SConstructor() = default;
};

// The registration of one engine class: its Lua name, bases, constructor and members.
class CClassInfo {
public:
    struct SBase {
        CClassInfo* base = nullptr;
        PointerConverter up = nullptr;
        // Checked against the object's real class; null when the classes are not polymorphic.
        PointerConverter down = nullptr;
    };

    CClassInfo(std::type_index type, std::string typeName, std::string luaName)
        : m_type(type), m_typeName(std::move(typeName)), m_luaName(std::move(luaName)) {}

    std::type_index GetType() const { return m_type; }
    const std::string& GetTypeName() const { return m_typeName; }
    const std::string& GetLuaName() const { return m_luaName; }
    void SetLuaName(std::string name) { m_luaName = std::move(name); }

    // A base recorded twice is kept once.
    void AddBase(const SBase& base);
    const std::vector<SBase>& GetBases() const { return m_bases; }
    // This class or one reached through its bases, at any depth.
    bool IsA(const CClassInfo* other) const;

    void AddMember(const std::string& name, SMember* member) { m_members.emplace_back(name, member); }
    const std::vector<std::pair<std::string, SMember*>>& GetMembers() const { return m_members; }
    // True when this class or a base has a property, so instances need the slower look-up.
    bool HasProperties() const;

    void SetConstructor(SConstructor* constructor) { m_constructor = constructor; }
    const SConstructor* GetConstructor() const { return m_constructor; }

    // ---- what the binder needs to know of the C++ type ----
    // The type of the object's most derived class; null for classes without virtual functions.
    const std::type_info& (*dynamicType)(void* object) = nullptr;
    // The address of the whole object, the key under which its instances are tracked.
    const void* (*canonical)(void* object) = nullptr;
    // Deletes a copy or a script-constructed value; null when the class cannot be deleted so.
    void (*destroy)(void* object) = nullptr;
    // A new copy of the object; null when the class cannot be copied.
    void* (*copy)(const void* object) = nullptr;
    bool wrapsPointers = true;
    // Instances of tracked classes turn dead when the engine deletes their object.
    bool tracked = false;
    // Whether the collector may delete a script-constructed object of this class now; null
    // inherits the base's rule, and with none found the collector never deletes it.
    bool (*collectable)(void* object) = nullptr;

private:
    std::type_index m_type;
    std::string m_typeName;
    std::string m_luaName;
    std::vector<SBase> m_bases;
    std::vector<std::pair<std::string, SMember*>> m_members;
    SConstructor* m_constructor = nullptr;
};

}  // namespace QVX::stratum::scripting
