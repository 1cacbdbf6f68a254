#include "Screens/Level/PlayField/GameObject.h"

#include <climits>
#include <set>

#include "Base/GameManager/GameManager.h"
#include "Entities/AnimationEffector.h"
#include "Entities/CircleEffectEntity.h"
#include "Entities/EntityColor.h"
#include "Entities/ParticleSystemEntity.h"
#include "Entities/SpriteExEntity.h"
#include "Framework/CEngine.h"
#include "Framework/Engine/hgeAnimation.h"
#include "Framework/Engine/hgeParticleSystem.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Framework/EntityManager.h"
#include "Framework/GameLog.h"
#include "Screens/Common/ScreenEx.h"

using TessikFramework::CAnimationEffector;
using TessikFramework::CEntity;

namespace {

// Toward zero, kept inside int: script numbers may be anything.
int WholeNumber(float value) {
    if (!(value == value)) return 0;
    if (value >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

// Hands a new entity to the entity manager, when there is one to own it.
template <class T>
T* Owned(T* entity) {
    if (EntityManager* manager = entity->GetEntityManager()) manager->AddEntity(entity);
    return entity;
}

CAnimationEffector* AddEffector(CEntity* target, int mode) {
    CAnimationEffector* effector = new CAnimationEffector();
    effector->AttachTo(target);
    Owned(effector);
    effector->SetMode(mode);
    return effector;
}

hgeSprite* ResourceSprite(const char* name) {
    TessikFramework::CEngine* engine = TessikFramework::GetEngine();
    hgeResourceManager* resources = engine ? engine->GetResourceManager() : nullptr;
    return resources ? resources->GetSprite(name) : nullptr;
}

const int kStarCount = 8;

// The animations that live objects own. Built once and never freed, so an object deleted late
// at exit still finds it.
std::set<const hgeAnimation*>& OwnedAnimations() {
    static std::set<const hgeAnimation*>* owned = new std::set<const hgeAnimation*>();
    return *owned;
}

// The object frees its animation. One that is not its to free — the resource manager's (a
// script's "GetAnimation"), or one another object already owns (a script passing on
// obj:GetAnimationPtr()) — would then be freed twice, so the object draws a copy of it instead.
hgeAnimation* OwnableAnimation(hgeAnimation* animation) {
    if (!animation) return nullptr;
    bool shared = OwnedAnimations().count(animation) > 0;
    if (!shared) {
        TessikFramework::CEngine* engine = TessikFramework::GetEngine();
        hgeResourceManager* resources = engine ? engine->GetResourceManager() : nullptr;
        shared = resources && resources->HoldsAnimation(animation);
    }
    if (!shared) {
        // One a script made is the object's from now on.
        animation->TakeFromScript();
        return animation;
    }
    if (const CNamedTextureAnimation* named = dynamic_cast<const CNamedTextureAnimation*>(animation)) {
        // The copy takes a texture use of its own, given back when it goes.
        if (GameManager* manager = GameManager::GetExisting()) manager->GetTexture(named->GetTextureName());
        return new CNamedTextureAnimation(*named);
    }
    return new hgeAnimation(*animation);
}

}  // namespace

CGameObject::CGameObject(const std::string& name, hgeAnimation* animation, float x, float y, float z, float angle,
                         float scaleX, float scaleY)
    : m_animation(OwnableAnimation(animation)) {
    if (m_animation) OwnedAnimations().insert(m_animation);
    SetName(name);
    if (m_animation) {
        // Any alpha at all counts as opaque: the byte is clamped, not scaled.
        const DWORD alpha = m_animation->GetColor(0) >> 24;
        SetOpacity(alpha > 0 ? 1.0f : 0.0f);
        if (m_animation->GetSpeed() > 0) m_animation->Play();
    } else {
        GetGameLog()->Warning("CGameObject: \"" + name + "\" has no animation");
        SetOpacity(0.0f);
    }
    SetXY(x, y);
    SetZ(z);
    SetAngle(angle);
    SetScaleX(scaleX);
    SetScaleY(scaleY);
    if (CScreenEx* screen = GetScreen()) screen->RegisterGameObject(this);
}

CGameObject::~CGameObject() {
    if (CScreenEx* screen = GetScreen()) screen->UnregisterGameObject(this);
    if (m_creatingScreen) m_creatingScreen->ForgetCreatedObject(this);
    if (m_animation) {
        OwnedAnimations().erase(m_animation);
        if (GameManager* manager = GameManager::GetExisting()) manager->ReleaseTexture(m_animation->GetTexture());
        delete m_animation;
    }
}

void CGameObject::Update(float dt) {
    if (m_animation) m_animation->Update(dt);
}

void CGameObject::Render() {
    HGE* hge = m_clip ? hgeCreate(HGE_VERSION) : nullptr;
    if (hge)
        hge->Gfx_SetClipping(WholeNumber(m_clip->x), WholeNumber(m_clip->y), WholeNumber(m_clip->width),
                             WholeNumber(m_clip->height));
    if (m_animation && GetOpacity() > 0) {
        const DWORD color = m_animation->GetColor(0);
        m_animation->SetColor(FadeColor(color, GetScrOpacity()));
        if (m_corners.size() == 4)
            m_animation->Render4V(m_corners[0].x, m_corners[0].y, m_corners[1].x, m_corners[1].y, m_corners[2].x,
                                  m_corners[2].y, m_corners[3].x, m_corners[3].y);
        else
            m_animation->RenderEx(GetScrX(), GetScrY(), GetScrAngle(), GetScrScaleX(), GetScrScaleY());
        m_animation->SetColor(color);
    }
    if (hge) {
        hge->Gfx_SetClipping(0, 0, hge->System_GetState(HGE_SCREENWIDTH), hge->System_GetState(HGE_SCREENHEIGHT));
        hge->Release();
    }
}

void CGameObject::AddParticleSystem(const std::string& fileName, hgeSprite* sprite) {
    CParticleSystemEntity* particles = new CParticleSystemEntity();
    particles->Load(fileName, sprite);
    if (hgeParticleSystem* system = particles->GetParticleSystem()) system->Fire();
    particles->AttachTo(this);
    particles->SetZ(0.001f);
    Owned(particles);
    m_particleSystem = particles;
}

void CGameObject::RemoveParticleSystem() {
    if (CParticleSystemEntity* particles = GetParticleSystem()) particles->Destroy();
    m_particleSystem = nullptr;
}

// A script may destroy the system or the ring on its own: from then on the fields lead nowhere
// (once deleted, they are no longer children).
CParticleSystemEntity* CGameObject::GetParticleSystem() const {
    return dynamic_cast<CParticleSystemEntity*>(FindLiveChild(m_particleSystem));
}

CEntity* CGameObject::GetHighlight() const { return FindLiveChild(m_highlight); }

void CGameObject::DestroyChildren() {
    while (!GetChildren().empty()) {
        CEntity* child = GetChildren().back();
        child->Destroy();
        child->Detach();
    }
    // They were children; the entity manager deletes them at its next update.
    m_particleSystem = nullptr;
    m_highlight = nullptr;
}

void CGameObject::SetClipping(float x, float y, float width, float height) {
    m_clip.reset(new ClipRect{x, y, width, height, 0});
}

void CGameObject::ClearClipping() { m_clip.reset(); }

void CGameObject::Set4V(const hgeVector& a, const hgeVector& b, const hgeVector& c, const hgeVector& d) {
    m_corners.assign({a, b, c, d});
}

void CGameObject::HighlightWithStars(bool on) {
    if (!on) {
        if (CEntity* highlight = GetHighlight()) highlight->Destroy();
        m_highlight = nullptr;
        return;
    }
    if (GetHighlight()) return;

    CEntity* holder = new CEntity();
    holder->AttachTo(this);
    holder->SetXY(0, 0);
    Owned(holder);
    m_highlight = holder;

    CircleEffectEntity* circle = new CircleEffectEntity(50.0f);
    circle->AttachTo(holder);
    circle->SetXY(0, 0);
    circle->SetZ(2.0f);
    Owned(circle);

    // The ring shrinks onto the object in one second.
    CAnimationEffector* shrink = AddEffector(circle, TessikFramework::EM_ONCE);
    shrink->SetKey(TessikFramework::ET_SCALE, 0.0f, 4.0f);
    shrink->SetKey(TessikFramework::ET_SCALE, 1.0f, 1.0f);
    shrink->Play();

    hgeSprite* star = ResourceSprite("StarParticle");
    for (int i = 0; i < kStarCount; ++i) {
        SpriteExEntity* entity = new SpriteExEntity();
        entity->SetZ(1.0f);
        if (star) entity->SetSpriteCopy(*star);
        entity->SetColor(0xFFFFFFFF);
        entity->SetScaleX(1.3f);
        entity->SetScaleY(1.3f);
        entity->AttachTo(circle);
        Owned(entity);
        circle->AddEntity(entity);

        // Each star spins and pulses, looping backward.
        CAnimationEffector* twinkle = AddEffector(entity, TessikFramework::EM_BACKWARD | TessikFramework::EM_LOOP);
        twinkle->SetKey(TessikFramework::ET_ANGLE, 0.0f, 0.0f);
        twinkle->SetKey(TessikFramework::ET_ANGLE, 2.0f, 12.566371f);
        twinkle->SetKey(TessikFramework::ET_SCALE, 0.0f, 1.0f);
        twinkle->SetKey(TessikFramework::ET_SCALE, 1.0f, 0.8f);
        twinkle->SetKey(TessikFramework::ET_SCALE, 2.0f, 1.0f);
        twinkle->Play();
    }

    CAnimationEffector* turn = AddEffector(circle, TessikFramework::EM_BACKWARD | TessikFramework::EM_LOOP);
    turn->SetKey(TessikFramework::ET_ANGLE, 0.0f, 0.0f);
    turn->SetKey(TessikFramework::ET_ANGLE, 7.0f, 6.2831855f);
    turn->Play();
}

bool CGameObject::IsOpaqueAt(float x, float y, float originX, float originY) const {
    hgeAnimation* animation = m_animation;
    if (!animation || !animation->GetTexture()) return false;
    const float scaleX = GetScrScaleX(), scaleY = GetScrScaleY();
    if (scaleX == 0.0f || scaleY == 0.0f) return false;

    hgeVector local(x - originX, y - originY);
    local.Rotate(-GetScrAngle());
    float hotX, hotY;
    animation->GetHotSpot(&hotX, &hotY);
    const float lx = local.x / scaleX + hotX;
    const float ly = local.y / scaleY + hotY;
    // NaN fails here too.
    if (!(lx >= 0.0f && lx < animation->GetWidth() && ly >= 0.0f && ly < animation->GetHeight())) return false;

    float tx, ty, tw, th;
    animation->GetTextureRect(&tx, &ty, &tw, &th);
    const float px = tx + lx, py = ty + ly;
    HGE* hge = hgeCreate(HGE_VERSION);
    if (!hge) return false;
    const HTEXTURE texture = animation->GetTexture();
    bool hit = false;
    // A frame reaching past the texture's edge (a scrolled rectangle) has no texel to lock there.
    if (px >= 0.0f && py >= 0.0f && px < static_cast<float>(hge->Texture_GetWidth(texture)) &&
        py < static_cast<float>(hge->Texture_GetHeight(texture))) {
        if (const DWORD* texel = hge->Texture_Lock(texture, true, static_cast<int>(px), static_cast<int>(py), 1, 1)) {
            hit = (*texel >> 24) != 0;
            hge->Texture_Unlock(texture);
        }
    }
    hge->Release();
    return hit;
}
