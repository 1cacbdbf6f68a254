// The identity that script values keep of the program's objects. Every object of a class based
// on CScriptTracked gets a serial of its own when it is made and is listed by address while it
// lives. A script value records the address and the serial; it names a live object only while
// the list has that address with that serial, so an address that a later object reuses never
// brings a stale value back to life. Script/TrackedHolder.h gives the binding library the values
// that check this; this header stays free of it.
#pragma once

#include <cstdint>
#include <type_traits>
#include <unordered_map>

namespace ScriptTracking {

class CScriptTracked {
public:
    CScriptTracked() { Enlist(); }
    // A copy is an object of its own.
    CScriptTracked(const CScriptTracked&) { Enlist(); }
    CScriptTracked& operator=(const CScriptTracked&) { return *this; }
    ~CScriptTracked() { Live().erase(this); }

    uint64_t GetScriptSerial() const { return m_scriptSerial; }

    // Made for a script and not yet handed to an owner of the program: the script value that
    // the factory answered frees it when the collector takes that value.
    bool IsScriptOwned() const { return m_scriptOwned; }
    void SetScriptOwned() { m_scriptOwned = true; }
    // An owner of the program (the entity manager, a sequence, a scene object) takes it over.
    void TakeFromScript() { m_scriptOwned = false; }

    // Whether the object listed at that address is still the one that had the serial. Never
    // follows the pointer.
    static bool IsLive(const CScriptTracked* object, uint64_t serial) {
        const auto& live = Live();
        auto found = live.find(object);
        return found != live.end() && found->second == serial;
    }
    // Whether any object lives at that address. Never follows the pointer.
    static bool IsListed(const CScriptTracked* object) { return Live().count(object) != 0; }

private:
    // Built on first use and never freed: objects may end after every other static.
    static std::unordered_map<const CScriptTracked*, uint64_t>& Live() {
        static auto* live = new std::unordered_map<const CScriptTracked*, uint64_t>();
        return *live;
    }
    void Enlist() {
        static uint64_t next = 0;
        m_scriptSerial = ++next;
        Live()[this] = m_scriptSerial;
    }

    uint64_t m_scriptSerial;
    bool m_scriptOwned = false;
};

template <class T>
struct IsScriptTracked
    : std::integral_constant<bool, std::is_class<T>::value &&
                                       std::is_base_of<CScriptTracked, typename std::remove_cv<T>::type>::value> {};

// The binding library's own way of handing out a plain pointer (an instance holder that never
// checks) must not be used for these classes: its look-up of get_pointer finds this one and the
// build stops. Include Script/TrackedHolder.h in the binding file instead.
template <class T, class = typename std::enable_if<IsScriptTracked<T>::value>::type>
T* get_pointer(T* pointer) = delete;

}  // namespace ScriptTracking
