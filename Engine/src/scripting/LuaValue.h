/*
 * Converts values between the Lua stack and C++. The C++ type selects an SLuaValue specialisation,
 * whose Get reads the argument at a stack index and whose Push leaves a result on top. Numbers go
 * through the helpers ahead of the templates, which give non-numeric and out-of-range input a
 * defined result, while bound classes go through the CBinder singleton and the class record found
 * by ClassOf. Class failures are raised with luaL_error, which does not return, so these
 * conversions belong inside a protected call.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include <lua.hpp>

#include "scripting/Binder.h"

namespace QVX::stratum::scripting {

// Lua number to an integer type: nearest, halves to even, clamped to the type, NaN 0. The
// distribution's lua_tointeger truncates, so it is not used. Unsigned types wrap from int64.
template <class I>
I NumberToInteger(lua_Number n) {
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    if (std::isnan(n)) return I(0);
    // nearbyint follows the current rounding mode; under the default one 2.5 gives 2 and 3.5 gives
    // 4.
    n = std::nearbyint(n);
    using Wide = std::conditional_t<std::is_signed_v<I>, I, int64_t>;
    constexpr lua_Number lo = static_cast<lua_Number>(std::numeric_limits<Wide>::min());
    // The int64_t maximum has no exact double and rounds up to 2^63. Testing with >= keeps that
    // value away from the cast, which it would overflow.
    constexpr lua_Number hi = static_cast<lua_Number>(std::numeric_limits<Wide>::max());
    Wide w;
    if (n <= lo) w = std::numeric_limits<Wide>::min();
    else if (n >= hi) w = std::numeric_limits<Wide>::max();
    else w = static_cast<Wide>(n);
    // For unsigned types this keeps the low bits: as uint8_t, -1 becomes 255 and 300 becomes 44.
    return static_cast<I>(w);
}

// Lua number to float, out-of-range values becoming infinities instead of undefined behaviour.
inline float NumberToFloat(lua_Number n) {
    constexpr lua_Number top = std::numeric_limits<float>::max();
    if (n > top) return std::numeric_limits<float>::infinity();
    if (n < -top) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(n);
}

// Numeric text counts as a number, so "12" gives 12; nil, tables and other text give 0 without an
// error.
inline lua_Number ToNumberOrZero(lua_State* L, int index) {
    int isNumber = 0;
    const lua_Number n = lua_tonumberx(L, index, &isNumber);
    return isNumber ? n : 0.0;
}

// How a C++ type crosses: Get reads an argument, Push a result. The primary template serves
// the bound classes, by pointer or by value.
template <class T, class Enable = void>
struct SLuaValue {
    static_assert(std::is_class_v<T>, "a type the binder cannot carry");
    static T Get(lua_State* L, int index) {
        CClassInfo* cls = ClassOf<T>();
        if (!cls) luaL_error(L, "Unknown class %s", CBinder::TypeName(typeid(T)).c_str());
        void* object = CBinder::GetInstance().Fetch(L, index, cls);
        // A value argument is never read through a missing object.
        if (!object) luaL_error(L, "Invalid object for this method");
        // The object is copied out, so a bound function taking T by value changes its own copy and
        // not the script's object.
        return *static_cast<T*>(object);
    }
    static void Push(lua_State* L, const T& value) {
        CClassInfo* cls = ClassOf<T>();
        if (!cls) {
            luaL_error(L, "Unknown class %s", CBinder::TypeName(typeid(T)).c_str());
            return;
        }
        if (!cls->copy) {
            luaL_error(L, "Can not push a copy of class %s", cls->GetLuaName().c_str());
            return;
        }
        // The value may be a temporary, so Lua gets what cls->copy makes from it and not its
        // address.
        CBinder::GetInstance().PushOwned(L, cls, cls->copy(&value));
    }
};

// Get passes on a null from Fetch, unlike the by-value form, so a bound function taking a pointer
// decides itself what null means.
template <class T>
struct SLuaValue<T*, std::enable_if_t<std::is_class_v<T>>> {
    using Bare = std::remove_const_t<T>;
    static T* Get(lua_State* L, int index) {
        CClassInfo* cls = ClassOf<Bare>();
        if (!cls) luaL_error(L, "Unknown class %s", CBinder::TypeName(typeid(Bare)).c_str());
        return static_cast<T*>(CBinder::GetInstance().Fetch(L, index, cls));
    }
    static void Push(lua_State* L, T* object) {
        if (!object) {
            lua_pushnil(L);
            return;
        }
        CClassInfo* cls = ClassOf<Bare>();
        if (!cls) {
            luaL_error(L, "Unknown class %s", CBinder::TypeName(typeid(Bare)).c_str());
            return;
        }
        // Classes are registered without const, and Lua has no notion of it: an object handed out
        // as const T* can be changed by a script.
        CBinder::GetInstance().PushPointer(L, cls, const_cast<Bare*>(object));
    }
};

template <>
struct SLuaValue<bool> {
    // Lua's own truth rule applies: nil and false are false, while 0 and the empty string are
    // true.
    static bool Get(lua_State* L, int index) { return lua_toboolean(L, index) != 0; }
    static void Push(lua_State* L, bool value) { lua_pushboolean(L, value); }
};

template <class T>
struct SLuaValue<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static T Get(lua_State* L, int index) {
        const lua_Number n = ToNumberOrZero(L, index);
        if constexpr (std::is_same_v<T, float>) return NumberToFloat(n);
        else return static_cast<T>(n);
    }
    static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
};

// Number selects a trait and its ::type is read only in Get, because underlying_type has no type
// for a plain integer. An enum gets the rounded number as it is, with no check that an enumerator
// has that value.
template <class T>
struct SLuaValue<T, std::enable_if_t<(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>>> {
    using Number = std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>;
    static T Get(lua_State* L, int index) {
        return static_cast<T>(NumberToInteger<typename Number::type>(ToNumberOrZero(L, index)));
    }
    static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
};

template <>
struct SLuaValue<std::string> {
    static std::string Get(lua_State* L, int index) {
        const int type = lua_type(L, index);
        // For other types lua_tolstring returns NULL, from which no string may be built. A number
        // is accepted and is turned into text in its stack slot; the length keeps embedded zero
        // bytes.
        if (type != LUA_TSTRING && type != LUA_TNUMBER) return std::string();
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        return std::string(text, length);
    }
    static void Push(lua_State* L, const std::string& value) { lua_pushlstring(L, value.data(), value.size()); }
};

template <>
struct SLuaValue<const char*> {
    // With no Get, const char* works as a result but not as an argument; text arguments are taken
    // as std::string.
    static void Push(lua_State* L, const char* value) {
        if (value) lua_pushstring(L, value);
        else lua_pushnil(L);
    }
};

// The type an argument is held in while the call is made.
template <class A>
using StoredArg = std::remove_cv_t<std::remove_reference_t<A>>;

}  // namespace QVX::stratum::scripting
