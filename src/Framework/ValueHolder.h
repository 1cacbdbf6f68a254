// A counted box around a value and the handle that counts it. The last handle to let go hands
// the box back to its manager (or deletes it when there is none); deleting a box never frees
// the value itself, so the manager decides what happens to it.
#pragma once

#include "Framework/RefCounter.h"

template <class T>
class CValueHolder : public CRefCounter {
public:
    explicit CValueHolder(const T& value) : m_value(value) {}
    ~CValueHolder() override {}

    T& Get() { return m_value; }
    const T& Get() const { return m_value; }

private:
    T m_value;
};

template <class T, class M>
class CValueHolderPointer {
public:
    typedef void (M::*ReleaseFunction)(CValueHolder<T>* holder);

    CValueHolderPointer() {}
    CValueHolderPointer(M* manager, CValueHolder<T>* holder, ReleaseFunction release)
        : m_holder(holder), m_manager(manager), m_release(release) {
        if (m_holder) m_holder->AddRef();
    }
    CValueHolderPointer(const CValueHolderPointer& other)
        : m_holder(other.m_holder), m_manager(other.m_manager), m_release(other.m_release) {
        if (m_holder) m_holder->AddRef();
    }
    CValueHolderPointer& operator=(const CValueHolderPointer& other) {
        if (this == &other) return *this;
        // Count the new holder first: the old one may be the same.
        if (other.m_holder) other.m_holder->AddRef();
        Reset();
        m_holder = other.m_holder;
        m_manager = other.m_manager;
        m_release = other.m_release;
        return *this;
    }
    virtual ~CValueHolderPointer() { Reset(); }

    // The held value, or 0 for an empty handle.
    T Get() const { return m_holder ? m_holder->Get() : T(); }
    CValueHolder<T>* GetHolder() const { return m_holder; }
    bool IsEmpty() const { return m_holder == nullptr; }

    void Reset() {
        CValueHolder<T>* holder = m_holder;
        M* manager = m_manager;
        ReleaseFunction release = m_release;
        m_holder = nullptr;
        m_manager = nullptr;
        m_release = nullptr;
        if (!holder) return;
        holder->RemoveRef();
        if (holder->GetRefCount() != 0) return;
        if (manager && release)
            (manager->*release)(holder);
        else
            delete holder;
    }

private:
    CValueHolder<T>* m_holder = nullptr;
    M* m_manager = nullptr;
    ReleaseFunction m_release = nullptr;
};
