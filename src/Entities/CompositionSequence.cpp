#include "Entities/CompositionSequence.h"

#include <algorithm>
#include <unordered_map>

#include "Framework/EntityManager.h"
#include "Framework/GameLog.h"

namespace {

// Which sequence holds each element. An element has one owner at most: a second one would
// update, draw and delete it twice.
std::unordered_map<const CCompositionElement*, CCompositionSequence*>& Owners() {
    // Never destroyed: sequences still die while the program's statics go.
    static auto* owners = new std::unordered_map<const CCompositionElement*, CCompositionSequence*>();
    return *owners;
}

void Warn(const std::string& message) { GetGameLog()->Warning("CCompositionSequence::" + message); }

}  // namespace

CCompositionSequence::CCompositionSequence() : CCompositionElement(nullptr) { Stop(); }

CCompositionSequence::~CCompositionSequence() {
    Owners().erase(this);
    // Nested sequences give their elements to this walk, so a deep nest is not torn down by
    // recursion.
    std::vector<CCompositionElement*> doomed;
    doomed.swap(m_elements);
    for (size_t i = 0; i < doomed.size(); ++i) {
        CCompositionElement* element = doomed[i];
        Owners().erase(element);
        if (auto* nested = dynamic_cast<CCompositionSequence*>(element)) {
            doomed.insert(doomed.end(), nested->m_elements.begin(), nested->m_elements.end());
            nested->m_elements.clear();
        }
        delete element;
    }
    m_endAction.Release();
}

CCompositionSequence* CCompositionSequence::GetOwner(const CCompositionElement* element) {
    auto at = Owners().find(element);
    return at == Owners().end() ? nullptr : at->second;
}

void CCompositionSequence::OnAttached() {
    EntityManager* manager = GetEntityManager();
    // A sequence inside another one is updated and drawn by that one alone; the attach has just
    // put it into the render list.
    if (GetOwner(this)) {
        if (manager) manager->RemoveFromRenderList(this);
        return;
    }
    if ((m_flags & CF_REGISTERED) || !manager) return;
    m_flags |= CF_REGISTERED;
    manager->AddEntity(this);
}

bool CCompositionSequence::AddElement(CCompositionElement* element) {
    if (!element) {
        Warn("AddElement: no element");
        return false;
    }
    if (CCompositionSequence* owner = GetOwner(element)) {
        Warn("AddElement: \"" + element->GetName() + "\" already belongs to " +
             (owner == this ? std::string("this sequence") : "the sequence \"" + owner->GetName() + "\""));
        return false;
    }
    // Itself, or a sequence it lies in: each would delete the other.
    for (CCompositionSequence* at = this; at; at = GetOwner(at)) {
        if (at == element) {
            Warn("AddElement: the sequence \"" + element->GetName() + "\" holds \"" + GetName() + "\"");
            return false;
        }
    }
    m_elements.push_back(element);
    Owners()[element] = this;
    element->TakeFromScript();
    if (EntityManager* manager = element->GetEntityManager()) manager->ForgetEntity(element);
    return true;
}

void CCompositionSequence::RemoveElement(CCompositionElement* element) {
    auto at = std::find(m_elements.begin(), m_elements.end(), element);
    if (at == m_elements.end()) return;
    EntityManager* manager = element->GetEntityManager();
    if (!manager) {
        Warn("RemoveElement: no entity manager to take \"" + element->GetName() + "\"; it stays");
        return;
    }
    m_elements.erase(at);
    Owners().erase(element);
    // No matrix link may reach across: the element now lives apart from this sequence.
    CCompositionElement* parent = element->GetParentElement();
    if (parent == this || std::find(m_elements.begin(), m_elements.end(), parent) != m_elements.end())
        element->SetParentElement(nullptr);
    for (CCompositionElement* other : m_elements)
        if (other->GetParentElement() == element) other->SetParentElement(nullptr);
    // A sequence handed over is the manager's now: attaching it must not add it again.
    if (auto* nested = dynamic_cast<CCompositionSequence*>(element)) nested->m_flags |= CF_REGISTERED;
    manager->AddEntity(element);
}

void CCompositionSequence::RegisterParentInfo(const std::string& child, const std::string& parent) {
    if (child.empty() || parent.empty() || child == parent) return;
    m_parentLinks[child] = parent;
}

CCompositionElement* CCompositionSequence::GetElementByName(const std::string& name) const {
    for (size_t i = m_elements.size(); i-- > 0;)
        if (m_elements[i]->GetName() == name) return m_elements[i];
    return nullptr;
}

void CCompositionSequence::ResolveParentLinks() {
    if (m_parentLinks.empty()) return;
    for (const auto& link : m_parentLinks) {
        CCompositionElement* child = GetElementByName(link.first);
        CCompositionElement* parent = GetElementByName(link.second);
        if (child && parent && child->GetParentElement() != parent) child->SetParentElement(parent);
    }
    m_parentLinks.clear();
}

void CCompositionSequence::Play() {
    ResolveParentLinks();
    ExtendElementTimes();
    Rewind(false);
    Go();
}

void CCompositionSequence::PlayAt(float delay) {
    m_flags |= CF_DELAY;
    m_delay = delay;
    Play();
}

void CCompositionSequence::Pause() { m_flags |= CF_PAUSED; }

void CCompositionSequence::Resume() {
    if (m_flags & CF_PAUSED)
        m_flags &= ~CF_PAUSED;
    else
        Play();
}

void CCompositionSequence::SetDuration(float seconds) {
    m_duration = seconds;
    m_flags |= CF_DURATION;
}

void CCompositionSequence::SetSpeed(float factor) {
    if (factor == m_speed) return;
    m_speed = factor;
    m_flags |= CF_SPEED;
}

void CCompositionSequence::SetEndAction(const std::string& functionName) { m_endAction = new EndAction(functionName); }

void CCompositionSequence::SetTransformDirty(bool dirty) {
    CCompositionElement::SetTransformDirty(dirty);
    if (!dirty) return;
    for (size_t i = m_elements.size(); i-- > 0;) m_elements[i]->SetTransformDirty(true);
}

void CCompositionSequence::SetVisible(bool visible) {
    if (GetParentElement())
        CCompositionElement::SetVisible(visible);
    else
        TessikFramework::CEntity::SetVisible(visible);
}

void CCompositionSequence::Rewind(bool toEnd) {
    CCompositionElement::Rewind(toEnd);
    RewindElements(toEnd);
    m_currentTime = toEnd ? m_duration : 0;
}

void CCompositionSequence::RewindElements(bool toEnd) {
    for (size_t i = m_elements.size(); i-- > 0;) m_elements[i]->Rewind(toEnd);
}

void CCompositionSequence::ExtendElementTimes() {
    if (!(m_flags & CF_DURATION)) return;
    for (size_t i = m_elements.size(); i-- > 0;) {
        CAnimationEffectorEx* effector = m_elements[i]->GetEffector();
        effector->SetAnimationTime(std::max(effector->GetAnimationTime(), m_duration));
    }
}

void CCompositionSequence::Update(float dt) {
    if (m_flags & CF_DELAY) {
        m_delay -= dt;
        if (m_delay > 0) return;
        m_flags &= ~CF_DELAY;
    }
    if (m_flags & CF_PAUSED) return;
    CCompositionElement::Update(dt);
    if (m_flags & CF_SPEED) dt *= m_speed;
    if (!IsElementVisible()) return;
    if (m_flags & CF_DURATION) {
        m_currentTime += dt;
        if (m_currentTime > m_duration) {
            if (m_flags & CF_CYCLIC) {
                RewindElements(false);
                m_currentTime = 0;
                Go();
                return;
            }
            // Held here: the script may set another end action while this one runs.
            CPointer<EndAction> action(m_endAction);
            if (m_flags & CF_DESTROY_ON_END) {
                if (action) action->Invoke(this);
                Destroy();
            } else {
                Stop();
                if (action) action->Invoke(this);
            }
            return;
        }
    }
    ResolveParentLinks();
    UpdateElements(dt);
}

void CCompositionSequence::UpdateElements(float dt) {
    // By position: an element's update may reach scripts that add or remove elements. A dead
    // element (a nested sequence that ended) is done; it goes with this sequence.
    for (size_t i = 0; i < m_elements.size(); ++i) {
        CCompositionElement* element = m_elements[i];
        if (!element->IsDead() && !element->IsPaused()) element->Update(dt);
    }
}

void CCompositionSequence::Render() {
    if (LeaveRenderListWhenHeld()) return;
    ResolveParentLinks();
    UpdateTransform();
    if (WasTransformUpdatedThisFrame())
        for (size_t i = m_elements.size(); i-- > 0;) m_elements[i]->SetTransformDirty(true);
    const float inherited = GetInheritedOpacity();
    const float opacity = inherited * GetScrOpacity();
    if (inherited < 0.01f) return;
    if ((m_flags & CF_PARENT_OPACITY) && opacity < 0.01f) return;
    ApplyClipping();
    RenderElements(opacity);
    if (HasClippingRect()) ClearClipping();
}

void CCompositionSequence::RenderElements(float opacity) {
    EntityManager* manager = GetEntityManager();
    // Last to first: the first element added lies on top.
    for (size_t i = m_elements.size(); i-- > 0;) {
        CCompositionElement* element = m_elements[i];
        if (element->IsDead()) continue;
        // Showing or attaching an element puts it into the render list again; only this
        // sequence draws it.
        if (manager && element->IsInRenderList()) manager->RemoveFromRenderList(element);
        if (!element->IsElementVisible()) continue;
        if (m_flags & CF_PARENT_OPACITY) element->SetInheritedOpacity(opacity);
        if (HasBlendColor()) element->SetBlendColor(GetBlendColor());
        element->Render();
    }
}

CCompositionSequence* CreateCompositionSequence() { return new CCompositionSequence(); }
