// Intrusive reference counting for the application object, its element toolkit and the counted
// callables: an object starts at a count of 0, every CPointer holding it adds one, and the pointer
// that brings the count back to 0 deletes it.
#pragma once

#include <cstdint>

class CRefCounter {
public:
    CRefCounter() = default;
    // A copy is a new object: it starts uncounted.
    CRefCounter(const CRefCounter&) {}
    CRefCounter& operator=(const CRefCounter&) { return *this; }
    virtual ~CRefCounter() = default;

    // Plain operations on the count: taking one off never deletes.
    void AddRef() { ++m_refCount; }
    void RemoveRef() { --m_refCount; }
    int32_t GetRefCount() const { return m_refCount; }

    // Deletes through the virtual destructor, whatever the count.
    void DeleteThis() { delete this; }

private:
    int32_t m_refCount = 0;
};

// Holds one count on a CRefCounter object.
template <class T>
class CPointer {
public:
    CPointer() = default;
    CPointer(T* object) { Assign(object); }
    CPointer(const CPointer& other) { Assign(other.m_object); }
    virtual ~CPointer() { Release(); }

    CPointer& operator=(T* object) {
        Assign(object);
        return *this;
    }
    CPointer& operator=(const CPointer& other) {
        Assign(other.m_object);
        return *this;
    }

    T* get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }

    void Release() {
        T* old = m_object;
        m_object = nullptr;
        Drop(old);
    }

    // Forgets the object without touching its count: for an object already being destroyed.
    T* Abandon() {
        T* old = m_object;
        m_object = nullptr;
        return old;
    }

private:
    void Assign(T* object) {
        if (object == m_object) return;
        // Count the new object before letting go of the old one: the old one may be the last
        // holder of the new one.
        if (object) static_cast<CRefCounter*>(object)->AddRef();
        T* old = m_object;
        m_object = object;
        Drop(old);
    }
    static void Drop(T* object) {
        if (!object) return;
        CRefCounter* counted = object;
        counted->RemoveRef();
        if (counted->GetRefCount() == 0) counted->DeleteThis();
    }

    T* m_object = nullptr;
};

// A counted callable with one argument.
template <class T>
class CInvocationArg : public CRefCounter {
public:
    ~CInvocationArg() override = default;
    // Every callable of the family answers 0.
    virtual int GetKind() const { return 0; }
    virtual void Invoke(T argument) { (void)argument; }
};
