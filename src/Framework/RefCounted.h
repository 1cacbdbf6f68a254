// The second intrusive counting base, used by the XML nodes and the timed actions. Same rule as
// CRefCounter: born at 0, each holder adds one, the release that ends the last count deletes.
#pragma once

#include <cstdint>

class RefCounted {
public:
    RefCounted() = default;
    // A copy is a new object: it starts uncounted.
    RefCounted(const RefCounted&) {}
    RefCounted& operator=(const RefCounted&) { return *this; }
    virtual ~RefCounted() = default;

    RefCounted* AddRef() {
        ++m_refCount;
        return this;
    }
    int32_t GetRefCount() const { return m_refCount; }

private:
    template <class T>
    friend void ReleaseRef(T*& object);

    int32_t m_refCount = 0;
};

// Takes the reference held by the variable and clears it; the release that ends the last count
// deletes the object. An uncounted object (count 0) is never deleted here.
template <class T>
void ReleaseRef(T*& object) {
    if (!object) return;
    RefCounted* counted = object;
    object = nullptr;
    const int32_t before = counted->m_refCount--;
    if (before == 1) delete counted;
}
