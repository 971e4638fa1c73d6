/*
 * Joins C++ classes to Lua. Each bound type has one CClassInfo, from which BuildClass makes a
 * class table that scripts call to construct and a metatable for the instances. PushPointer and
 * PushOwned hand objects to Lua as a userdata holding pointer, class and ownership kind; Fetch and
 * the property thunks bring them back, with Convert walking the declared inheritance links.
 * Install must run first in a Lua state, and Refresh rebuilds its tables when the generation has
 * changed. Tracked instances are listed per object so that ObjectDestroyed can empty them, and
 * Collect settles whether a collected instance deletes its object.
 */
#include "scripting/Binder.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <memory>
#include <new>

#include <lua.hpp>

namespace QVX::stratum::scripting {

namespace {

// Registry keys: the addresses of these bytes.
char g_generationKey;
// Holds the same table as the global SLB, so the binder still finds it if a script overwrites the
// global.
char g_slbKey;
// Holds the list of tables given to SLB.using; absent until the first such call.
char g_usingKey;
// Holds a map from class table to CClassInfo, the reverse of TableKey.
char g_classOfKey;

// One CClassInfo gives two registry keys: its own address for the class table and the address one
// byte further for the metatable. Both stay unique as long as the CClassInfo lives.
const void* TableKey(const CClassInfo* cls) { return cls; }
const void* MetatableKey(const CClassInfo* cls) { return reinterpret_cast<const char*>(cls) + 1; }

// Gives null for anything but a class table made by BuildClass; a table missing from the map reads
// as nil, which lua_touserdata turns into null.
CClassInfo* ClassOfTable(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TTABLE) return nullptr;
    // A negative index would point at another slot once the map is pushed, so it is made absolute
    // first.
    index = lua_absindex(L, index);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &g_classOfKey);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return nullptr;
    }
    lua_pushvalue(L, index);
    lua_rawget(L, -2);
    auto* cls = static_cast<CClassInfo*>(lua_touserdata(L, -1));
    lua_pop(L, 2);
    return cls;
}

int ConstructThunk(lua_State* L) {
    auto* cls = static_cast<CClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
    const SConstructor* ctor = cls->GetConstructor();
    if (!ctor) return luaL_error(L, "ClassInfo '%s' is abstract ( or doesn't have a constructor ) ", cls->GetLuaName().c_str());
    // Arguments start at 2 because __call passes the class table itself as the first.
    return ctor->build(L, ctor, 2);
}

// Used as __index only for classes with properties. The class table holds methods as functions and
// properties as light userdata, so anything that is not light userdata, nil included, is returned
// as it is.
int IndexThunk(lua_State* L) {
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    if (lua_type(L, -1) != LUA_TLIGHTUSERDATA) return 1;
    const auto* member = static_cast<const SMember*>(lua_touserdata(L, -1));
    SInstance* inst = CBinder::ToInstance(L, 1);
    // The property may belong to a base, and its getter expects a pointer of the owner's type, so
    // the object is converted first. An instance whose object is gone ends in the error below.
    void* object = inst && inst->object ? CBinder::GetInstance().Convert(inst->cls, inst->object, member->owner) : nullptr;
    if (!object) return luaL_error(L, "Invalid object to get a property from");
    member->get(L, object, member);
    return 1;
}

// Only properties can be assigned. A method name or an unknown key finds no light userdata and
// raises an error, so scripts cannot add fields to an instance.
int NewIndexThunk(lua_State* L) {
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    SInstance* inst = CBinder::ToInstance(L, 1);
    if (lua_type(L, -1) != LUA_TLIGHTUSERDATA) {
        const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : luaL_typename(L, 2);
        return luaL_error(L, "Can not set '%s' on an object of class %s", key,
                          inst ? inst->cls->GetLuaName().c_str() : "?");
    }
    const auto* member = static_cast<const SMember*>(lua_touserdata(L, -1));
    // Leaves just the three arguments on the stack, with the new value at index 3, where the
    // setter is told to look.
    lua_pop(L, 1);
    void* object = inst && inst->object ? CBinder::GetInstance().Convert(inst->cls, inst->object, member->owner) : nullptr;
    if (!object) return luaL_error(L, "Invalid object to set a property from");
    member->set(L, object, 3, member);
    return 0;
}

int GcThunk(lua_State* L) {
    if (SInstance* inst = CBinder::ToInstance(L, 1)) CBinder::GetInstance().Collect(inst);
    return 0;
}

int ToStringThunk(lua_State* L) {
    SInstance* inst = CBinder::ToInstance(L, 1);
    if (!inst) return 0;
    lua_pushfstring(L, "%s: %p", inst->cls->GetLuaName().c_str(), inst->object);
    return 1;
}

// One object can have different addresses when seen through different bases; canonical, where the
// class has it, reduces them to one that can be compared.
const void* Identity(const SInstance* inst) {
    if (!inst || !inst->object) return nullptr;
    return inst->cls->canonical ? inst->cls->canonical(inst->object) : inst->object;
}

// Two instances are equal when they stand for the same object, even if pushed separately. Null is
// tested first, so two instances that have both lost their objects do not compare as equal.
int EqThunk(lua_State* L) {
    const void* a = Identity(CBinder::ToInstance(L, 1));
    lua_pushboolean(L, a && a == Identity(CBinder::ToInstance(L, 2)));
    return 1;
}

// Called when a global is missing: searches the tables in the order they were given and returns
// the first value that is not nil. The raw look-up ignores any __index those tables have.
int UsingIndex(lua_State* L) {
    const int tables = lua_upvalueindex(1);
    const int n = static_cast<int>(lua_rawlen(L, tables));
    for (int i = 1; i <= n; ++i) {
        lua_rawgeti(L, tables, i);
        lua_pushvalue(L, 2);
        lua_rawget(L, -2);
        if (!lua_isnil(L, -1)) return 1;
        // Drops both the nil and the table, so the stack does not grow with the number of tables
        // searched.
        lua_pop(L, 2);
    }
    return 0;
}

// Makes a table's fields readable as globals. The first call gives _G a metatable, and later calls
// only append to its list. Real globals win, since __index is consulted only for missing names.
int SlbUsing(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &g_usingKey);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_pushglobaltable(L);
        // Replacing an existing metatable would undo whatever it does, so this stops instead.
        if (lua_getmetatable(L, -1)) return luaL_error(L, "Can not use SLB.using, _G already has a metatable");
        lua_newtable(L);  // the list of tables, in the order given
        lua_pushvalue(L, -1);
        lua_rawsetp(L, LUA_REGISTRYINDEX, &g_usingKey);
        lua_newtable(L);
        lua_pushvalue(L, -2);
        lua_pushcclosure(L, UsingIndex, 1);
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, -3);
        lua_remove(L, -2);
    }
    const int n = static_cast<int>(lua_rawlen(L, -1));
    // A table already in the list is not added twice and keeps its first place.
    for (int i = 1; i <= n; ++i) {
        lua_rawgeti(L, -1, i);
        const bool same = lua_rawequal(L, -1, 1);
        lua_pop(L, 1);
        if (same) return 0;
    }
    lua_pushvalue(L, 1);
    lua_rawseti(L, -2, n + 1);
    return 0;
}

int SlbType(lua_State* L) {
    SInstance* inst = CBinder::ToInstance(L, 1);
    if (!inst) return 0;
    lua_pushstring(L, inst->cls->GetLuaName().c_str());
    return 1;
}

// The copy belongs to Lua and is destroyed with its instance, whoever owns the original.
int SlbCopy(lua_State* L) {
    SInstance* inst = CBinder::ToInstance(L, 1);
    if (!inst || !inst->object) return luaL_error(L, "Invalid object for this method");
    if (!inst->cls->copy) return luaL_error(L, "Can not push a copy of class %s", inst->cls->GetLuaName().c_str());
    CBinder::GetInstance().PushOwned(L, inst->cls, inst->cls->copy(inst->object));
    return 1;
}

int SlbRawPtr(lua_State* L) {
    SInstance* inst = CBinder::ToInstance(L, 1);
    if (!inst) return 0;
    lua_pushnumber(L, static_cast<lua_Number>(reinterpret_cast<uintptr_t>(inst->object)));
    return 1;
}

// The class may be given as its table or by its Lua name. An unknown class, or a first argument
// that is no instance, gives false; only a wrong argument count raises an error.
int SlbIsA(lua_State* L) {
    if (lua_gettop(L) != 2) return luaL_error(L, "Invalid number of arguments (instance, class)");
    SInstance* inst = CBinder::ToInstance(L, 1);
    CClassInfo* target = ClassOfTable(L, 2);
    if (!target && lua_type(L, 2) == LUA_TSTRING) target = CBinder::GetInstance().FindByLuaName(lua_tostring(L, 2));
    lua_pushboolean(L, inst && target && inst->cls->IsA(target));
    return 1;
}

// Returns a new table, so a script may change it without touching SLB. The functions stored beside
// the classes are filtered out by ClassOfTable.
int SlbAllTypes(lua_State* L) {
    lua_newtable(L);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &g_slbKey);
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        if (ClassOfTable(L, -1)) {
            // The key is duplicated because lua_rawset consumes one copy and lua_next needs the
            // other to go on.
            lua_pushvalue(L, -2);
            lua_insert(L, -2);
            lua_rawset(L, -5);
        } else {
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
    return 1;
}

}  // namespace

// The binder is never deleted, so it outlives static destruction and a Lua state closed late can
// still collect its instances.
CBinder& CBinder::GetInstance() {
    static CBinder* instance = new CBinder();
    return *instance;
}

std::string CBinder::TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence std::free as the deleter. If it fails, the
    // raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// The order matters: BuildClass, reached through Refresh, stores into the class map and the SLB
// table, so both must be in the registry first.
void CBinder::Install(lua_State* L) {
    lua_pushlightuserdata(L, this);
    lua_setfield(L, LUA_REGISTRYINDEX, "SLB::Manager");
    lua_newtable(L);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &g_classOfKey);
    lua_newtable(L);
    const luaL_Reg functions[] = {{"using", SlbUsing}, {"type", SlbType}, {"copy", SlbCopy}, {"rawptr", SlbRawPtr},
                                  {"isA", SlbIsA}, {"allTypes", SlbAllTypes}, {nullptr, nullptr}};
    luaL_setfuncs(L, functions, 0);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &g_slbKey);
    lua_setglobal(L, "SLB");
    // With 0 stored, Refresh builds every class declared so far if the generation has moved past
    // 0.
    lua_pushnumber(L, 0);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &g_generationKey);
    Refresh(L);
}

// Declaring a type again keeps its CClassInfo and changes just the Lua name, so pointers and
// registry keys made from it remain valid.
CClassInfo* CBinder::Declare(std::type_index type, const std::string& typeName, const std::string& luaName) {
    Touch();
    auto it = m_byType.find(type);
    if (it != m_byType.end()) {
        it->second->SetLuaName(luaName);
        return it->second;
    }
    auto* cls = new CClassInfo(type, typeName, luaName);
    m_classes.push_back(cls);
    m_byType.emplace(type, cls);
    return cls;
}

CClassInfo* CBinder::Find(std::type_index type) const {
    auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second;
}

// Searches in declaration order; if two classes share a name, the first declared is found.
CClassInfo* CBinder::FindByLuaName(const std::string& luaName) const {
    for (CClassInfo* cls : m_classes)
        if (cls->GetLuaName() == luaName) return cls;
    return nullptr;
}

// Cheap when nothing changed: the generation stored in this Lua state is compared with the
// binder's. PushPointer calls it too, so a class declared after Install has its metatable before
// its first instance is pushed.
void CBinder::Refresh(lua_State* L) {
    lua_rawgetp(L, LUA_REGISTRYINDEX, &g_generationKey);
    const auto built = static_cast<uint64_t>(lua_tonumber(L, -1));
    lua_pop(L, 1);
    if (built == m_generation) return;
    for (CClassInfo* cls : m_classes) BuildClass(L, cls);
    lua_pushnumber(L, static_cast<lua_Number>(m_generation));
    lua_rawsetp(L, LUA_REGISTRYINDEX, &g_generationKey);
    // A cached route, or a cached failure to find one, may be outdated once classes or bases have
    // been added.
    m_paths.clear();
}

// Can run many times for one class. The class table and metatable are created once and then
// refilled, so instances and closures already holding them see the new contents.
void CBinder::BuildClass(lua_State* L, CClassInfo* cls) {
    lua_rawgetp(L, LUA_REGISTRYINDEX, TableKey(cls));
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_newtable(L);
        lua_pushlightuserdata(L, cls);
        lua_pushcclosure(L, ConstructThunk, 1);
        lua_setfield(L, -2, "__call");
        lua_setmetatable(L, -2);
        lua_pushvalue(L, -1);
        lua_rawsetp(L, LUA_REGISTRYINDEX, TableKey(cls));
        // Records the new table in the reverse map, which lets ClassOfTable recognise it.
        lua_rawgetp(L, LUA_REGISTRYINDEX, &g_classOfKey);
        lua_pushvalue(L, -2);
        lua_pushlightuserdata(L, cls);
        lua_rawset(L, -3);
        lua_pop(L, 1);
    }
    const int table = lua_gettop(L);
    // Emptied in place, so a script that kept the table sees the members added later.
    lua_pushnil(L);
    // Lua allows existing fields to be set to nil during a traversal. The key is pushed again for
    // the assignment, so the original stays for lua_next.
    while (lua_next(L, table)) {
        lua_pop(L, 1);
        lua_pushvalue(L, -1);
        lua_pushnil(L);
        lua_rawset(L, table);
    }
    // Own members first, then the bases', nearest first, then the derived classes', nearest
    // first: the first of a name wins. A derived class's method reached so converts the object
    // down on the call, which an object of another class fails as an invalid object.
    std::vector<CClassInfo*> seen;
    auto addMembers = [&](CClassInfo* c) {
        for (const auto& [name, member] : c->GetMembers()) {
            lua_getfield(L, table, name.c_str());
            const bool taken = !lua_isnil(L, -1);
            lua_pop(L, 1);
            if (taken) continue;
            // A method becomes a closure carrying its member record, while a property stays as
            // bare light userdata, the mark by which the index thunks know it.
            lua_pushlightuserdata(L, member);
            if (member->kind == SMember::EKind::Method) lua_pushcclosure(L, member->thunk, 1);
            lua_setfield(L, table, name.c_str());
        }
    };
    // Breadth first: for D with bases A and B, the order is D, A, B, then the bases of A and B.
    // The seen list keeps a base shared by two of them from being handled twice.
    std::deque<CClassInfo*> pending{cls};
    while (!pending.empty()) {
        CClassInfo* c = pending.front();
        pending.pop_front();
        if (std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
        seen.push_back(c);
        addMembers(c);
        for (const auto& b : c->GetBases()) pending.push_back(b.base);
    }
    pending.push_back(cls);
    std::vector<CClassInfo*> below{cls};
    while (!pending.empty()) {
        CClassInfo* c = pending.front();
        pending.pop_front();
        // Classes know their bases but not their children, so each step down scans all declared
        // classes for those naming c as a base.
        for (CClassInfo* d : m_classes) {
            if (std::find(below.begin(), below.end(), d) != below.end()) continue;
            const auto& bases = d->GetBases();
            if (std::none_of(bases.begin(), bases.end(), [c](const CClassInfo::SBase& b) { return b.base == c; }))
                continue;
            // Marked before the property test, so a class left out is not examined again; as it is
            // not queued either, the walk does not continue through it.
            below.push_back(d);
            // Only methods: a property read through the wrong class must name the property's error.
            if (d->HasProperties()) continue;
            addMembers(d);
            pending.push_back(d);
        }
    }
    // This makes the class reachable from scripts as a field of SLB under its Lua name.
    lua_rawgetp(L, LUA_REGISTRYINDEX, &g_slbKey);
    lua_pushvalue(L, table);
    lua_setfield(L, -2, cls->GetLuaName().c_str());
    lua_pop(L, 1);

    lua_rawgetp(L, LUA_REGISTRYINDEX, MetatableKey(cls));
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_rawsetp(L, LUA_REGISTRYINDEX, MetatableKey(cls));
    }
    // A plain table look-up is the fast path; properties need the function.
    if (cls->HasProperties()) {
        lua_pushvalue(L, table);
        lua_pushcclosure(L, IndexThunk, 1);
    } else {
        lua_pushvalue(L, table);
    }
    lua_setfield(L, -2, "__index");
    lua_pushvalue(L, table);
    lua_pushcclosure(L, NewIndexThunk, 1);
    lua_setfield(L, -2, "__newindex");
    lua_pushcfunction(L, GcThunk);
    lua_setfield(L, -2, "__gc");
    lua_pushcfunction(L, ToStringThunk);
    lua_setfield(L, -2, "__tostring");
    lua_pushcfunction(L, EqThunk);
    lua_setfield(L, -2, "__eq");
    lua_pop(L, 2);
}

// Picks the class whose methods the instance shows. If a pointer presented as a base really is a
// registered derived class, the derived one is used; an unregistered or unrelated type falls back
// to the presented class.
CClassInfo* CBinder::LookupClass(CClassInfo* presented, void* object) const {
    if (!presented->dynamicType) return presented;
    CClassInfo* real = Find(presented->dynamicType(object));
    return real && real != presented && real->IsA(presented) ? real : presented;
}

// Leaves one value on the stack: nil for a null object, otherwise a new instance. Each push makes
// a separate userdata, even for an object Lua already holds.
void CBinder::PushPointer(lua_State* L, CClassInfo* cls, void* object, EInstanceKind kind) {
    if (!object) {
        lua_pushnil(L);
        return;
    }
    if (!cls->wrapsPointers) {
        luaL_error(L, "Can not push a ptr of class %s", cls->GetLuaName().c_str());
        return;
    }
    Refresh(L);
    void* block = lua_newuserdata(L, sizeof(SInstance));
    auto* inst = new (block) SInstance();
    inst->kind = kind;
    // Records the presented class, not the real one, because the pointer has the presented type
    // and Convert must start from that. Only the metatable comes from the real class.
    inst->cls = cls;
    inst->object = object;
    lua_rawgetp(L, LUA_REGISTRYINDEX, MetatableKey(LookupClass(cls, object)));
    lua_setmetatable(L, -2);
    if (cls->tracked && cls->canonical) Track(inst);
}

// Takes over the object. Its kind, Copy, makes Collect destroy it without asking any collectable
// rule, so the class must have a destroy function.
void CBinder::PushOwned(lua_State* L, CClassInfo* cls, void* object) {
    if (!cls->copy || !cls->destroy) {
        luaL_error(L, "Can not push a copy of class %s", cls->GetLuaName().c_str());
        return;
    }
    // Held until the instance exists, so a memory error on the way does not leak it.
    struct SGuard {
        CClassInfo* cls;
        void* object;
        ~SGuard() {
            if (object) cls->destroy(object);
        }
    } guard{cls, object};
    PushPointer(L, cls, object, EInstanceKind::Copy);
    guard.object = nullptr;
}

// The size is compared before the contents are read, so a smaller userdata from another library is
// not read past its end; the magic value then sorts out those of equal size.
SInstance* CBinder::ToInstance(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA || lua_rawlen(L, index) != sizeof(SInstance)) return nullptr;
    auto* inst = static_cast<SInstance*>(lua_touserdata(L, index));
    return inst->magic == SInstance::kMagic ? inst : nullptr;
}

// Null covers every failure alike: not an instance, object gone, class not bound, or no conversion
// to the wanted class.
void* CBinder::Fetch(lua_State* L, int index, CClassInfo* wanted) {
    SInstance* inst = ToInstance(L, index);
    if (!inst || !inst->object || !wanted) return nullptr;
    return Convert(inst->cls, inst->object, wanted);
}

void* CBinder::Convert(CClassInfo* from, void* object, CClassInfo* to) {
    if (from == to || !object) return object;
    const SPath& path = PathBetween(from, to);
    if (!path.found) return nullptr;
    for (PointerConverter step : path.steps) {
        object = step(object);
        // A step may refuse the object, for instance a downward one when the object is not of that
        // class; the remaining steps must not run on null.
        if (!object) return nullptr;
    }
    return object;
}

// Finds a route by climbing from one class to a common ancestor and then descending to the other.
// For X and Y that both derive from B, the steps are X up to B, then B down to Y. Failures are
// cached as well, with found left false.
const CBinder::SPath& CBinder::PathBetween(CClassInfo* from, CClassInfo* to) {
    auto key = std::make_pair(static_cast<const CClassInfo*>(from), static_cast<const CClassInfo*>(to));
    auto it = m_paths.find(key);
    if (it != m_paths.end()) return it->second;

    // Every ancestor with the links that lead up to it, nearest first.
    struct SUp {
        CClassInfo* cls;
        std::vector<const CClassInfo::SBase*> links;
    };
    auto ancestors = [](CClassInfo* start) {
        // Each list begins with the class itself and no links, so a plain upcast or downcast is
        // simply the case where one half of the route is empty.
        std::vector<SUp> out{{start, {}}};
        for (size_t i = 0; i < out.size(); ++i) {
            for (const auto& b : out[i].cls->GetBases()) {
                bool known = false;
                for (const SUp& u : out) known = known || u.cls == b.base;
                if (known) continue;
                SUp next{b.base, out[i].links};
                next.links.push_back(&b);
                out.push_back(next);
            }
        }
        return out;
    };
    SPath path;
    const std::vector<SUp> fromUp = ancestors(from);
    const std::vector<SUp> toUp = ancestors(to);
    for (const SUp& common : fromUp) {
        auto down = std::find_if(toUp.begin(), toUp.end(), [&](const SUp& u) { return u.cls == common.cls; });
        if (down == toUp.end()) continue;
        bool checked = true;
        // The descent works only if every link on it has a down converter; otherwise the next
        // common ancestor is tried.
        for (auto l = down->links.rbegin(); l != down->links.rend(); ++l) checked = checked && (*l)->down;
        if (!checked) continue;
        path.found = true;
        for (const auto* l : common.links) path.steps.push_back(l->up);
        // The links were collected going up from the target, so they are walked backwards to go
        // down.
        for (auto l = down->links.rbegin(); l != down->links.rend(); ++l) path.steps.push_back((*l)->down);
        break;
    }
    return m_paths.emplace(key, std::move(path)).first->second;
}

// One object can have several instances, so each canonical address keeps a list.
void CBinder::Track(SInstance* inst) {
    m_tracked[inst->cls->canonical(inst->object)].push_back(inst);
    inst->tracked = true;
    ++m_trackedCount;
}

// Needs the object pointer still set, since its canonical address is the key. Instances already
// emptied by ObjectDestroyed are no longer marked as tracked and return at once.
void CBinder::Untrack(SInstance* inst) {
    if (!inst->tracked) return;
    inst->tracked = false;
    --m_trackedCount;
    auto it = m_tracked.find(inst->cls->canonical(inst->object));
    if (it == m_tracked.end()) return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), inst), list.end());
    if (list.empty()) m_tracked.erase(it);
}

// To be called when a tracked object dies on the C++ side. Its instances stay in Lua with a null
// object, so later use reports an invalid object instead of reaching freed memory, and their
// collection deletes nothing.
void CBinder::ObjectDestroyed(const void* canonical) {
    auto it = m_tracked.find(canonical);
    if (it == m_tracked.end()) return;
    for (SInstance* inst : it->second) {
        inst->object = nullptr;
        inst->tracked = false;
        --m_trackedCount;
    }
    m_tracked.erase(it);
}

// A Reference never deletes, a Copy always does if the class can destroy, and a Constructed object
// is deleted only if the collectable rule agrees. Untrack comes first because it needs the pointer
// that is cleared below.
void CBinder::Collect(SInstance* inst) {
    Untrack(inst);
    void* object = inst->object;
    const EInstanceKind kind = inst->kind;
    // Cleared first, so a second collection (a script calling __gc itself) does nothing.
    inst->object = nullptr;
    inst->kind = EInstanceKind::Reference;
    if (!object || kind == EInstanceKind::Reference || !inst->cls->destroy) return;
    if (kind == EInstanceKind::Constructed) {
        // The nearest class with a rule decides; without one the engine owns the object.
        bool collectable = false;
        std::deque<CClassInfo*> pending{inst->cls};
        while (!pending.empty()) {
            CClassInfo* c = pending.front();
            pending.pop_front();
            if (c->collectable) {
                // The rule may sit on a base class and casts its argument to that base, so it is
                // given the object converted to the rule's class.
                collectable = c->collectable(Convert(inst->cls, object, c));
                break;
            }
            for (const auto& b : c->GetBases()) pending.push_back(b.base);
        }
        if (!collectable) return;
    }
    // Uses the instance's own class, because the pointer has that type, even when a base's rule
    // gave the permission.
    inst->cls->destroy(object);
}

}  // namespace QVX::stratum::scripting
