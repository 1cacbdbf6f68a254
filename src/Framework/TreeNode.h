// The element tree's links: a root holds its children by counted pointer, a leave knows the root
// that holds it (not owned), and a branch is both.
#pragma once

#include <cstdint>
#include <list>

#include "Framework/RefCounter.h"

template <class T>
class CTreeLeave;

template <class T>
class CTreeRoot {
public:
    enum { kChildrenNeedSort = 1u << 0 };

    CTreeRoot() = default;
    CTreeRoot(const CTreeRoot&) = delete;
    CTreeRoot& operator=(const CTreeRoot&) = delete;
    // Orphans the children; they die with their last count.
    virtual ~CTreeRoot() {
        std::list<CPointer<T>> children;
        children.swap(m_children);
        for (CPointer<T>& child : children) static_cast<CTreeLeave<T>*>(child.get())->m_parentNode = nullptr;
    }

    // Appends the child (taking it from its present root) and asks for a sort before the next use.
    void AddChild(T* child) {
        if (!child) return;
        CPointer<T> hold(child);
        CTreeLeave<T>* leave = child;
        if (leave->m_parentNode) leave->m_parentNode->RemoveChild(child);
        leave->m_parentNode = this;
        leave->m_self = child;
        m_children.push_back(hold);
        m_treeFlags |= kChildrenNeedSort;
    }

    // Takes the child out; its count drops, which may delete it.
    void RemoveChild(T* child) {
        if (!child) return;
        CTreeLeave<T>* leave = child;
        if (leave->m_parentNode != this) return;
        leave->m_parentNode = nullptr;
        for (auto at = m_children.begin(); at != m_children.end(); ++at) {
            if (at->get() == child) {
                m_children.erase(at);
                return;
            }
        }
    }

    const std::list<CPointer<T>>& GetChildren() const { return m_children; }
    void SetChildrenNeedSort() { m_treeFlags |= kChildrenNeedSort; }
    bool ChildrenNeedSort() const { return (m_treeFlags & kChildrenNeedSort) != 0; }

    // Ascending sort key; stable, so equal keys keep their insertion order.
    void SortChildrenWhenFlagged() {
        if (!ChildrenNeedSort()) return;
        m_children.sort([](const CPointer<T>& a, const CPointer<T>& b) { return a->GetZ() < b->GetZ(); });
        m_treeFlags &= ~static_cast<uint32_t>(kChildrenNeedSort);
    }

private:
    friend class CTreeLeave<T>;

    // A child destroyed while still listed (deleted rather than released): forget the entry
    // without touching the count of an object that is already going away.
    void ForgetChild(T* child) {
        for (auto at = m_children.begin(); at != m_children.end(); ++at) {
            if (at->get() == child) {
                at->Abandon();
                m_children.erase(at);
                return;
            }
        }
    }

    uint32_t m_treeFlags = 0;
    std::list<CPointer<T>> m_children;
};

template <class T>
class CTreeLeave {
public:
    CTreeLeave() = default;
    CTreeLeave(const CTreeLeave&) = delete;
    CTreeLeave& operator=(const CTreeLeave&) = delete;
    virtual ~CTreeLeave() {
        if (m_parentNode) m_parentNode->ForgetChild(m_self);
        m_parentNode = nullptr;
    }

    // The root that holds this node; null when free.
    CTreeRoot<T>* GetParentNode() const { return m_parentNode; }

private:
    friend class CTreeRoot<T>;

    CTreeRoot<T>* m_parentNode = nullptr;
    // This node as the root's entries hold it; compared, never dereferenced, while dying.
    T* m_self = nullptr;
};

template <class T>
class CTreeBranch : public CTreeLeave<T>, public CTreeRoot<T> {};
