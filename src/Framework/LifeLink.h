// Links that one object keeps to another whose life it does not control. The target holds a
// CLifeAnchor; when the target goes, its anchor clears every link to it, so a link never names
// freed memory and never names a newcomer that happens to get the same address.
//
//   CLifeLink<CButtonListener> listener(screen);
//   if (CButtonListener* l = listener.Get()) l->ButtonPress(name);   // null once it is deleted
#pragma once

namespace TessikFramework {

class CLifeLinkBase;

class CLifeAnchor {
public:
    CLifeAnchor() = default;
    // A copy is another object: the links stay with the original.
    CLifeAnchor(const CLifeAnchor&) {}
    CLifeAnchor& operator=(const CLifeAnchor&) { return *this; }
    inline ~CLifeAnchor();

private:
    friend class CLifeLinkBase;
    CLifeLinkBase* m_first = nullptr;
};

class CLifeLinkBase {
public:
    CLifeLinkBase(const CLifeLinkBase&) = delete;
    CLifeLinkBase& operator=(const CLifeLinkBase&) = delete;

protected:
    CLifeLinkBase() = default;
    ~CLifeLinkBase() { Unhook(); }

    void Hook(CLifeAnchor* anchor) {
        if (anchor == m_anchor) return;
        Unhook();
        m_anchor = anchor;
        m_next = anchor->m_first;
        if (m_next) m_next->m_prev = this;
        anchor->m_first = this;
    }
    void Unhook() {
        if (!m_anchor) return;
        if (m_prev)
            m_prev->m_next = m_next;
        else
            m_anchor->m_first = m_next;
        if (m_next) m_next->m_prev = m_prev;
        m_anchor = nullptr;
        m_prev = m_next = nullptr;
    }
    bool IsHooked() const { return m_anchor != nullptr; }

private:
    friend class CLifeAnchor;
    CLifeAnchor* m_anchor = nullptr;
    CLifeLinkBase* m_prev = nullptr;
    CLifeLinkBase* m_next = nullptr;
};

CLifeAnchor::~CLifeAnchor() {
    for (CLifeLinkBase* link = m_first; link;) {
        CLifeLinkBase* next = link->m_next;
        link->m_anchor = nullptr;
        link->m_prev = link->m_next = nullptr;
        link = next;
    }
}

// A link to a T, anchored in its base Via (which has GetLifeAnchor); Via matters where T has
// more than one anchored base.
template <class T, class Via = T>
class CLifeLink : private CLifeLinkBase {
public:
    CLifeLink() = default;
    explicit CLifeLink(T* target) { Reset(target); }
    CLifeLink(const CLifeLink& other) : CLifeLinkBase() { Reset(other.Get()); }
    CLifeLink& operator=(const CLifeLink& other) {
        if (this != &other) Reset(other.Get());
        return *this;
    }
    CLifeLink& operator=(T* target) {
        Reset(target);
        return *this;
    }

    void Reset(T* target = nullptr) {
        m_target = target;
        if (target)
            Hook(&static_cast<Via*>(target)->GetLifeAnchor());
        else
            Unhook();
    }
    // Null once the target has gone.
    T* Get() const { return IsHooked() ? m_target : nullptr; }
    // It named a target, and that one has been deleted.
    bool IsGone() const { return m_target && !IsHooked(); }

private:
    T* m_target = nullptr;
};

}  // namespace TessikFramework
