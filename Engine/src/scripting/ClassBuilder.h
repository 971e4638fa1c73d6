#pragma once
#include <exception>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include <lua.hpp>

#include "scripting/Binder.h"
#include "scripting/LuaValue.h"

namespace QVX::stratum::scripting {

// What a bound callable takes and gives: the object it works on, its result and its arguments.
template <class F>
struct SCallTraits;
template <class C, class R, class... A>
struct SCallTraits<R (C::*)(A...)> {
    using Object = C;
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class C, class R, class... A>
struct SCallTraits<R (C::*)(A...) const> {
    using Object = C;
    using Result = R;
    using Args = std::tuple<A...>;
};
// A free function whose first argument is the object, for bindings that adapt a class.
template <class C, class R, class... A>
struct SCallTraits<R (*)(C*, A...)> {
    using Object = C;
    using Result = R;
    using Args = std::tuple<A...>;
};

// Calls, pushes the result and reports a C++ exception as a script error, so none crosses into Lua.
template <class R, class F>
int CallAndPush(lua_State* L, F&& call) {
    std::string error;
    try {
        if constexpr (std::is_void_v<R>) {
            call();
            return 0;
        } else {
            decltype(auto) result = call();
            SLuaValue<StoredArg<R>>::Push(L, result);
            return 1;
        }
    } catch (const std::exception& e) {
        error = e.what();
    }
    return luaL_error(L, "%s", error.c_str());
}

// Converts the arguments from first onward, in order, and calls with them.
template <class R, class... A, class Call, size_t... I>
int CallWithArgs(lua_State* L, int first, Call&& call, std::tuple<A...>*, std::index_sequence<I...>) {
    std::tuple<StoredArg<A>...> args{SLuaValue<StoredArg<A>>::Get(L, first + static_cast<int>(I))...};
    (void)first;
    return CallAndPush<R>(L, [&]() -> decltype(auto) { return std::apply(call, args); });
}

template <class Args>
constexpr int kArity = static_cast<int>(std::tuple_size_v<Args>);

inline int ArgumentCountError(lua_State* L, int given, int expected) {
    return luaL_error(L, "Error number of arguments (given %d -> expected %d)", given, expected);
}

template <class F>
struct SMethodMember : SMember {
    F fn;
};

template <class F>
int MethodThunk(lua_State* L) {
    using Traits = SCallTraits<F>;
    using Args = typename Traits::Args;
    const auto* member = static_cast<const SMethodMember<F>*>(lua_touserdata(L, lua_upvalueindex(1)));
    auto* object = static_cast<typename Traits::Object*>(CBinder::GetInstance().Fetch(L, 1, member->owner));
    if (!object) return luaL_error(L, "Invalid object for this method");
    const int given = lua_gettop(L) - 1;
    if (given != kArity<Args>) return ArgumentCountError(L, given, kArity<Args>);
    auto call = [member, object](auto&&... args) -> decltype(auto) {
        return std::invoke(member->fn, object, std::forward<decltype(args)>(args)...);
    };
    return CallWithArgs<typename Traits::Result>(L, 2, call, static_cast<Args*>(nullptr),
                                                  std::make_index_sequence<kArity<Args>>());
}

template <class C, class F>
struct SPropertyMember : SMember {
    F C::*field = nullptr;
    static void Read(lua_State* L, void* object, const SMember* self) {
        SLuaValue<F>::Push(L, static_cast<C*>(object)->*(static_cast<const SPropertyMember*>(self)->field));
    }
    // The value is converted before the field is touched, so a refused value leaves it.
    static void Write(lua_State* L, void* object, int index, const SMember* self) {
        F value = SLuaValue<F>::Get(L, index);
        static_cast<C*>(object)->*(static_cast<const SPropertyMember*>(self)->field) = value;
    }
};

// A class call that hands its arguments to a free function returning the new object.
template <class R, bool kAnyCount, class... A>
struct SCreator : SConstructor {
    R* (*fn)(A...) = nullptr;
    static int Build(lua_State* L, const SConstructor* base, int first) {
        const auto* self = static_cast<const SCreator*>(base);
        const int given = lua_gettop(L) - first + 1;
        if (!kAnyCount && given != static_cast<int>(sizeof...(A))) return ArgumentCountError(L, given, sizeof...(A));
        CClassInfo* cls = ClassOf<R>();
        if (!cls) return luaL_error(L, "Class %s is not avaliable! ", CBinder::TypeName(typeid(R)).c_str());
        auto call = [self, L, cls](auto&&... args) {
            R* made = self->fn(std::forward<decltype(args)>(args)...);
            CBinder::GetInstance().PushPointer(L, cls, made, EInstanceKind::Constructed);
        };
        CallWithArgs<void>(L, first, call, static_cast<std::tuple<A...>*>(nullptr), std::index_sequence_for<A...>());
        return 1;
    }
};

// A class call that constructs the class from the converted arguments.
template <class T, bool kByReference, class... A>
struct SDefaultConstructor : SConstructor {
    static int Build(lua_State* L, const SConstructor*, int first) {
        CClassInfo* cls = ClassOf<T>();
        if (!cls) return luaL_error(L, "Class %s is not avaliable! ", CBinder::TypeName(typeid(T)).c_str());
        const int given = lua_gettop(L) - first + 1;
        // Classes without arguments accept and ignore any.
        if (sizeof...(A) > 0 && given != static_cast<int>(sizeof...(A)))
            return ArgumentCountError(L, given, sizeof...(A));
        auto call = [L, cls](auto&&... args) {
            T* made = new T(std::forward<decltype(args)>(args)...);
            if constexpr (kByReference) {
                CBinder::GetInstance().PushPointer(L, cls, made, EInstanceKind::Reference);
            } else {
                struct SGuard {
                    T* object;
                    ~SGuard() { delete object; }
                } guard{made};
                CBinder::GetInstance().PushPointer(L, cls, made, EInstanceKind::Constructed);
                guard.object = nullptr;
            }
        };
        CallWithArgs<void>(L, first, call, static_cast<std::tuple<A...>*>(nullptr), std::index_sequence_for<A...>());
        return 1;
    }
};

// A class call that makes a plain record, hands it to a keeper that owns it from then on, and
// pushes it as a reference. Arguments are ignored.
template <class T>
struct SKeptConstructor : SConstructor {
    void (*keep)(T* made) = nullptr;
    static int Build(lua_State* L, const SConstructor* base, int) {
        const auto* self = static_cast<const SKeptConstructor*>(base);
        CClassInfo* cls = ClassOf<T>();
        if (!cls) return luaL_error(L, "Class %s is not avaliable! ", CBinder::TypeName(typeid(T)).c_str());
        T* made = new T();
        // Kept before the push, so a memory error while pushing does not lose it.
        self->keep(made);
        CBinder::GetInstance().PushPointer(L, cls, made, EInstanceKind::Reference);
        return 1;
    }
};

// Declares T to the binder and adds its constructor, bases and members, in the order called.
template <class T>
class CClassBuilder {
public:
    explicit CClassBuilder(const std::string& luaName) {
        CBinder& binder = CBinder::GetInstance();
        m_info = binder.Declare(typeid(T), CBinder::TypeName(typeid(T)), luaName);
        if constexpr (std::is_polymorphic_v<T>) {
            m_info->dynamicType = [](void* p) -> const std::type_info& { return typeid(*static_cast<T*>(p)); };
            m_info->canonical = [](void* p) -> const void* { return dynamic_cast<const void*>(static_cast<T*>(p)); };
        } else {
            // Without bases the pointer is its own identity, so plain records can be tracked too.
            m_info->canonical = [](void* p) -> const void* { return p; };
        }
        if constexpr (std::is_destructible_v<T>) m_info->destroy = [](void* p) { delete static_cast<T*>(p); };
        if constexpr (std::is_copy_constructible_v<T>)
            m_info->copy = [](const void* p) -> void* { return new T(*static_cast<const T*>(p)); };
    }

    CClassInfo* Info() const { return m_info; }

    // Script calls build the object with new; the script owns it and the collector deletes it.
    template <class... A>
    CClassBuilder& Constructor() {
        static SDefaultConstructor<T, false, A...> ctor;
        ctor.build = &SDefaultConstructor<T, false, A...>::Build;
        m_info->SetConstructor(&ctor);
        if (!m_info->collectable) m_info->collectable = [](void*) { return true; };
        return Touched();
    }
    // Records handed out by reference: nothing ever deletes them.
    template <class... A>
    CClassBuilder& ConstructorByReference() {
        static SDefaultConstructor<T, true, A...> ctor;
        ctor.build = &SDefaultConstructor<T, true, A...>::Build;
        m_info->SetConstructor(&ctor);
        return Touched();
    }
    // Records handed out by reference and owned by the keeper, which frees them in its time.
    CClassBuilder& ConstructorKeptBy(void (*keep)(T* made)) {
        static SKeptConstructor<T> ctor;
        ctor.keep = keep;
        ctor.build = &SKeptConstructor<T>::Build;
        m_info->SetConstructor(&ctor);
        return Touched();
    }
    // The free function makes the object; the class's collect rule decides who deletes it.
    template <class R, class... A>
    CClassBuilder& Creator(R* (*fn)(A...)) {
        auto* ctor = new SCreator<R, false, A...>();
        ctor->fn = fn;
        ctor->build = &SCreator<R, false, A...>::Build;
        m_info->SetConstructor(ctor);
        return Touched();
    }
    // The same for a function without arguments that accepts and ignores any the script gives.
    template <class R>
    CClassBuilder& CreatorIgnoringArguments(R* (*fn)()) {
        auto* ctor = new SCreator<R, true>();
        ctor->fn = fn;
        ctor->build = &SCreator<R, true>::Build;
        m_info->SetConstructor(ctor);
        return Touched();
    }

    // B must be declared already; the conversion down is checked against the real class.
    template <class B>
    CClassBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>, "a Lua base must be a C++ base");
        CClassInfo* base = ClassOf<B>();
        if (!base) return *this;
        CClassInfo::SBase link;
        link.base = base;
        link.up = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
        if constexpr (std::is_polymorphic_v<B>)
            link.down = [](void* p) -> void* { return dynamic_cast<T*>(static_cast<B*>(p)); };
        m_info->AddBase(link);
        return Touched();
    }

    // A member function (its class becomes a base when it is another), or a free function
    // whose first argument is the object.
    template <class F>
    CClassBuilder& Method(const char* name, F fn) {
        using Object = typename SCallTraits<F>::Object;
        if constexpr (!std::is_same_v<Object, T> && std::is_base_of_v<Object, T>) Base<Object>();
        auto* member = new SMethodMember<F>();
        member->fn = fn;
        member->kind = SMember::EKind::Method;
        member->owner = ClassOf<Object>();
        member->thunk = &MethodThunk<F>;
        if (!member->owner) {
            delete member;
            return *this;
        }
        m_info->AddMember(name, member);
        return Touched();
    }

    template <class F>
    CClassBuilder& Property(const char* name, F T::*field) {
        auto* member = new SPropertyMember<T, F>();
        member->field = field;
        member->kind = SMember::EKind::Property;
        member->owner = m_info;
        member->get = &SPropertyMember<T, F>::Read;
        member->set = &SPropertyMember<T, F>::Write;
        m_info->AddMember(name, member);
        return Touched();
    }

    // The rule for script-constructed objects of this class and its derived classes.
    CClassBuilder& Collectable(bool (*rule)(void* object)) {
        m_info->collectable = rule;
        return Touched();
    }
    // Instances turn dead when the engine reports the object deleted.
    CClassBuilder& Tracked() {
        m_info->tracked = true;
        return Touched();
    }
    CClassBuilder& WithoutPointers() {
        m_info->wrapsPointers = false;
        return Touched();
    }

private:
    CClassBuilder& Touched() {
        CBinder::GetInstance().Touch();
        return *this;
    }

    CClassInfo* m_info = nullptr;
};

// Pushes a pointer as its class: nil for null; raises for a class never declared.
template <class T>
void PushObject(lua_State* L, T* object) {
    SLuaValue<T*>::Push(L, object);
}

}  // namespace QVX::stratum::scripting
