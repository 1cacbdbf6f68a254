// Script values of the program's objects that know when the object is gone.
//
// Every class based on ScriptTracking::CScriptTracked (CEntity and so every entity, timers,
// sprites and animations, particle systems) reaches the scripts through the converters below,
// which hand the binding library a TrackedHolder in place of its plain pointer holder. The holder
// records the object's address and serial; every conversion of the value back to C++ (the self
// of a method, an argument of any bound function, a result the program reads) asks the live list
// first, one hash look-up, and throws ScriptObjectDestroyed for an object that was deleted. The
// binding library turns the throw into the script error "the <class> object was destroyed", with
// the script's position in front.
//
// A class is covered by being based on CScriptTracked, not by anything in its binding: the screens,
// the level, its play field, panel and task list, effectors and composition elements are entities;
// Timer, hgeSprite (so every animation) and hgeParticleSystem derive from it themselves.
// The binding library's own plain pointer path does not compile for these classes (see
// ScriptTracked.h), so a binding file that hands one out without this header fails to build.
// Include it in every binding file, in place of luabind/luabind.hpp.
//
// A factory's result may be handed over with GiveToScript: that value frees the object when the
// collector takes it, unless an owner of the program took the object over first.
#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

#include <luabind/luabind.hpp>

#include "Framework/ScriptTracked.h"

extern "C" {
#include <lua.h>
}

namespace ScriptTracking {

// A script value named an object the program has deleted.
class ScriptObjectDestroyed : public std::runtime_error {
public:
    explicit ScriptObjectDestroyed(const std::string& className)
        : std::runtime_error("the " + className + " object was destroyed") {}
};

template <class T>
class TrackedHolder : public luabind::detail::instance_holder {
public:
    typedef typename std::remove_cv<T>::type Bare;

    TrackedHolder(T* pointer, luabind::detail::class_id dynamicId, void* dynamicPointer, const char* className,
                  bool owning = false)
        : luabind::detail::instance_holder(std::is_const<T>::value),
          m_pointer(pointer),
          m_mark(pointer),
          m_serial(m_mark->GetScriptSerial()),
          m_dynamicId(dynamicId),
          m_dynamicPointer(dynamicPointer),
          m_className(className),
          m_owning(owning) {}

    // The value a factory answered frees what no owner of the program has taken over.
    ~TrackedHolder() override {
        if (m_owning && IsLive() && m_mark->IsScriptOwned()) delete m_pointer;
    }

    std::pair<void*, int> get(const luabind::detail::cast_graph& casts,
                              luabind::detail::class_id target) const override {
        if (!CScriptTracked::IsLive(m_mark, m_serial)) throw ScriptObjectDestroyed(m_className);
        if (target == luabind::detail::registered_class<T*>::id) return std::pair<void*, int>(&m_pointer, 0);
        return casts.cast(const_cast<Bare*>(m_pointer), luabind::detail::registered_class<Bare>::id, target,
                          m_dynamicId, m_dynamicPointer);
    }

    // The program owns the object: nothing can be adopted from a plain reference.
    void release() override { throw std::runtime_error("luabind: smart pointer does not allow ownership transfer"); }

    bool IsLive() const { return CScriptTracked::IsLive(m_mark, m_serial); }
    const char* GetClassName() const { return m_className; }

private:
    mutable T* m_pointer;
    const CScriptTracked* m_mark;
    uint64_t m_serial;
    luabind::detail::class_id m_dynamicId;
    void* m_dynamicPointer;
    const char* m_className;  // the class's registration keeps the text for the state's life
    bool m_owning;
};

// The class a value of static type T is made with: the most derived one registered.
template <class T>
luabind::detail::class_rep* ScriptClassOf(lua_State* L, luabind::detail::class_id dynamicId) {
    using namespace luabind::detail;
    lua_rawgetp(L, LUA_REGISTRYINDEX, &class_map_tag);
    const class_map& classes = *static_cast<const class_map*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    class_rep* cls = dynamicId == unknown_class ? nullptr : classes.get(dynamicId);
    if (!cls) cls = classes.get(registered_class<typename std::remove_cv<T>::type>::id);
    if (!cls) throw std::runtime_error("Trying to use unregistered class");
    return cls;
}

// Makes the script value of a live object; null becomes nil. A pointer to an object deleted
// meanwhile (never followed) is the script's error, as its use would be.
template <class T>
void PushTracked(lua_State* L, T* pointer, bool owning = false) {
    using namespace luabind::detail;
    if (!pointer) {
        lua_pushnil(L);
        return;
    }
    if (!CScriptTracked::IsListed(pointer)) throw ScriptObjectDestroyed(ScriptClassOf<T>(L, unknown_class)->name());
    const std::pair<class_id, void*> dynamic = get_dynamic_class(L, pointer);
    class_rep* cls = ScriptClassOf<T>(L, dynamic.first);
    object_rep* instance = push_new_instance(L, cls);
    typedef TrackedHolder<T> Holder;
    void* storage = instance->allocate(sizeof(Holder));
    instance->set_instance(new (storage) Holder(pointer, dynamic.first, dynamic.second, cls->name(), owning));
}

// What a factory makes for a script: the collector frees it unless an owner of the program takes
// it over first (CScriptTracked::TakeFromScript).
template <class T>
luabind::object GiveToScript(lua_State* L, T* object) {
    if (!object) return luabind::object();
    object->SetScriptOwned();
    try {
        PushTracked(L, object, true);
    } catch (...) {
        delete object;
        throw;
    }
    luabind::object value(luabind::from_stack(L, -1));
    lua_pop(L, 1);
    return value;
}

// For a function that keeps what a script hands it without ever freeing it (a button's sprites,
// a particle system's sprite, a credits logo): one the collector owns is kept for good instead,
// so the keeper never draws a freed one.
template <class T>
T* KeptByProgram(T* object) {
    if (object) object->TakeFromScript();
    return object;
}

// Runs luabind's constructor for a class whose objects the program owns once made (the entity
// manager, a parent): the script's value refers to the object and checks that it lives.
template <class T, class... A>
void ConstructForProgram(const luabind::argument& self, A&&... args) {
    using namespace luabind::detail;
    lua_State* L = self.interpreter();
    self.push(L);
    object_rep* instance = get_instance(L, -1);
    lua_pop(L, 1);
    if (!instance) throw std::runtime_error(std::string("a ") + typeid(T).name() + " is made by its class only");
    T* object = new T(std::forward<A>(args)...);
    void* storage = instance->allocate(sizeof(TrackedHolder<T>));
    instance->set_instance(new (storage) TrackedHolder<T>(object, registered_class<T>::id, object,
                                                          instance->crep()->name()));
}

// Whether the value at index is a script value of an object that was deleted.
bool IsDestroyedValue(lua_State* L, int index);

}  // namespace ScriptTracking

namespace luabind {

template <class T>
struct default_converter<T*, typename std::enable_if<ScriptTracking::IsScriptTracked<T>::value &&
                                                     !std::is_const<T>::value>::type>
    : detail::pointer_converter {
    using detail::pointer_converter::apply;
    void apply(lua_State* L, T* pointer) { ScriptTracking::PushTracked(L, pointer); }
};

template <class T>
struct default_converter<const T*, typename std::enable_if<ScriptTracking::IsScriptTracked<T>::value>::type>
    : detail::const_pointer_converter {
    using detail::const_pointer_converter::apply;
    void apply(lua_State* L, const T* pointer) { ScriptTracking::PushTracked(L, pointer); }
};

// A pointer passed on as a const value (luabind::object(L, pointer)).
template <class T>
struct default_converter<T* const, typename std::enable_if<ScriptTracking::IsScriptTracked<T>::value>::type>
    : default_converter<T*> {};

template <class T>
struct default_converter<T&, typename std::enable_if<ScriptTracking::IsScriptTracked<T>::value &&
                                                     !std::is_const<T>::value>::type>
    : detail::ref_converter {
    using detail::ref_converter::apply;
    void apply(lua_State* L, T& object) { ScriptTracking::PushTracked(L, &object); }
};

template <class T>
struct default_converter<const T&, typename std::enable_if<ScriptTracking::IsScriptTracked<T>::value>::type>
    : detail::const_ref_converter {
    using detail::const_ref_converter::apply;
    void apply(lua_State* L, const T& object) { ScriptTracking::PushTracked(L, &object); }
};

}  // namespace luabind
