#include "Entities/CompositionElement.h"

#include <algorithm>
#include <vector>

#include "Entities/Animation.h"
#include "Entities/CompositionSequence.h"
#include "Entities/EntityColor.h"
#include "Framework/CEngine.h"
#include "Framework/EntityManager.h"
#include "Framework/GameLog.h"
#include "Framework/RenderContext.h"

namespace {

// The sprite keeps its quad to itself; a pointer to the member named through a derived class is
// the one lawful way to read it whole (texture coordinates included).
struct SpriteQuad : hgeSprite {
    static const hgeQuad& Of(const hgeSprite& sprite) { return sprite.*(&SpriteQuad::quad); }
};

// Raises the composition-update flag for one scope and gives back what was there.
class CompositionUpdateScope {
public:
    CompositionUpdateScope() : m_was(CAnimationEffectorEx::IsCompositionUpdate()) {
        CAnimationEffectorEx::SetCompositionUpdate(true);
    }
    ~CompositionUpdateScope() { CAnimationEffectorEx::SetCompositionUpdate(m_was); }
    CompositionUpdateScope(const CompositionUpdateScope&) = delete;
    CompositionUpdateScope& operator=(const CompositionUpdateScope&) = delete;

private:
    bool m_was;
};

}  // namespace

CCompositionElement::CCompositionElement(CAnimation* animation)
    : m_animation(animation), m_effector(new CAnimationEffectorEx()) {
    m_effector->AttachTo(this);
}

CCompositionElement::~CCompositionElement() {
    // Links may reach across sequences (or from elements of none): none may point here after.
    for (CCompositionElement* child : m_matrixChildren) {
        child->m_parentElement = nullptr;
        child->m_elementFlags |= kTransformDirty;
    }
    SetParentElement(nullptr);
    delete m_animation;
    delete m_effector;
}

void CCompositionElement::Update(float dt) {
    if (m_visible && m_animation) m_animation->Update(dt);
    // The effector sits in no list of the entity manager: only this call advances it, and under
    // the flag its window switches this element's own visibility.
    CompositionUpdateScope scope;
    m_effector->Update(dt);
}

long long CCompositionElement::CurrentRenderFrame() {
    const CRenderContext* context = GetRenderContext();
    return context ? context->GetFrameSerial() : 0;
}

void CCompositionElement::UpdateTransform() {
    const long long frame = CurrentRenderFrame();
    if (m_lastFrame == frame) return;
    // Parents first, from the top of the chain down, without recursing along it.
    std::vector<CCompositionElement*> chain;
    for (CCompositionElement* at = this; at && at->m_lastFrame != frame; at = at->m_parentElement)
        chain.push_back(at);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->UpdateOwnTransform(frame);
}

void CCompositionElement::UpdateOwnTransform(long long frame) {
    const bool parentChanged = m_parentElement && m_parentElement->m_worldFrame != m_parentWorldFrame;
    const float x = GetScrXUnrotated();
    const float y = GetScrYUnrotated();
    const float scaleX = GetScrScaleX();
    const float scaleY = GetScrScaleY();
    const float angle = GetAngle();
    if (x != m_cachedX || y != m_cachedY || scaleX != m_cachedScaleX || scaleY != m_cachedScaleY ||
        angle != m_cachedAngle || (m_elementFlags & kTransformDirty)) {
        m_elementFlags &= ~kTransformDirty;
        m_cachedX = x;
        m_cachedY = y;
        m_cachedScaleX = scaleX;
        m_cachedScaleY = scaleY;
        m_cachedAngle = angle;
        m_localMatrix.SetIdentity();
        m_localMatrix.Translate(-m_hotX, -m_hotY);
        if (scaleX != 1.0f || scaleY != 1.0f) m_localMatrix.Scale(scaleX, scaleY);
        if (angle != 0.0f) m_localMatrix.Rotate(angle);
        m_localMatrix.Translate(x, y);
    } else {
        // Children see that nothing moved here in this frame.
        m_lastFrame = frame - 1;
        if (!parentChanged) return;
    }
    m_worldMatrix = m_localMatrix;
    if (m_parentElement) {
        m_worldMatrix.Multiply(m_parentElement->m_worldMatrix);
        m_parentWorldFrame = m_parentElement->m_worldFrame;
    }
    m_lastFrame = frame;
    m_worldFrame = frame;
    if (!m_animation) return;
    m_quad = SpriteQuad::Of(*m_animation);
    const float width = m_animation->GetWidth();
    const float height = m_animation->GetHeight();
    m_quad.v[0].x = 0;
    m_quad.v[0].y = 0;
    m_quad.v[1].x = width;
    m_quad.v[1].y = 0;
    m_quad.v[2].x = width;
    m_quad.v[2].y = height;
    m_quad.v[3].x = 0;
    m_quad.v[3].y = height;
    m_worldMatrix.TransformQuad(m_quad);
}

bool CCompositionElement::LeaveRenderListWhenHeld() {
    if (!IsInRenderList() || !CCompositionSequence::GetOwner(this)) return false;
    if (EntityManager* manager = GetEntityManager()) manager->RemoveFromRenderList(this);
    return true;
}

void CCompositionElement::Render() {
    if (LeaveRenderListWhenHeld()) return;
    UpdateTransform();
    if (!m_animation) return;
    // The element's own opacity: the sequence hands down its own through the inherited factor.
    const float alpha = m_inheritedOpacity * GetOpacity();
    if (alpha < 0.01f) return;
    const DWORD color = FadeColor(HasBlendColor() ? m_blendColor : m_animation->GetColor(0), alpha);
    if (m_animation->IsPlaying()) {
        const hgeQuad& frame = SpriteQuad::Of(*m_animation);
        for (int i = 0; i < 4; ++i) {
            m_quad.v[i].tx = frame.v[i].tx;
            m_quad.v[i].ty = frame.v[i].ty;
        }
    }
    for (hgeVertex& vertex : m_quad.v) vertex.col = color;
    TessikFramework::CEngine* engine = GetEngine();
    if (HGE* hge = engine ? engine->GetHGE() : nullptr) hge->Gfx_RenderQuad(&m_quad);
}

void CCompositionElement::SetTransformDirty(bool dirty) {
    if (dirty)
        m_elementFlags |= kTransformDirty;
    else
        m_elementFlags &= ~kTransformDirty;
}

void CCompositionElement::SetVisible(bool visible) { m_visible = visible; }

void CCompositionElement::Rewind(bool toEnd) {
    {
        CompositionUpdateScope scope;
        if (toEnd)
            m_effector->SetToFinish();
        else
            m_effector->SetToStart();
        m_effector->ApplyLifeTime();
    }
    m_effector->Go();
}

void CCompositionElement::SetBlendColor(DWORD color) {
    m_blendColor = color;
    m_elementFlags |= kBlendColor;
}

void CCompositionElement::SetHotSpot(float x, float y) {
    m_hotX = x;
    m_hotY = y;
    if (m_animation) m_animation->SetHotSpot(x, y);
}

bool CCompositionElement::SetParentElement(CCompositionElement* parent) {
    // The transform walks the chain up to its top: a loop would never end.
    for (const CCompositionElement* at = parent; at; at = at->m_parentElement) {
        if (at == this) {
            GetGameLog()->Warning("CompositionElement::SetParentElement: \"" + GetName() +
                                  "\" cannot hang on \"" + parent->GetName() +
                                  "\", which is itself or hangs on it");
            return false;
        }
    }
    if (parent == m_parentElement) return true;
    if (m_parentElement) {
        std::vector<CCompositionElement*>& siblings = m_parentElement->m_matrixChildren;
        auto at = std::find(siblings.begin(), siblings.end(), this);
        if (at != siblings.end()) {
            *at = siblings.back();
            siblings.pop_back();
        }
    }
    if (parent) parent->m_matrixChildren.push_back(this);
    // A new parent moves the element even when neither its own values nor the parent's change.
    m_elementFlags |= kTransformDirty;
    m_parentElement = parent;
    return true;
}

CCompositionElement* CreateCompositionElement(const std::string& textureName) {
    return new CCompositionElement(CreateAnimationByTextureName(textureName));
}
