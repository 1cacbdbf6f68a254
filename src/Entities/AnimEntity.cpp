#include "Entities/AnimEntity.h"

#include <exception>

#include "Entities/Animation.h"
#include "Entities/EntityColor.h"
#include "Framework/GameLog.h"

namespace TessikFramework {

CAnimEntity::CAnimEntity() {}

CAnimEntity::~CAnimEntity() { ReleaseAnimation(); }

void CAnimEntity::ReleaseAnimation() {
    if (m_ownsAnimation) delete m_animation.Get();
    m_animation.Reset();
    m_ownsAnimation = false;
}

void CAnimEntity::Update(float dt) {
    if (hgeAnimation* animation = m_animation.Get()) animation->Update(dt);
}

void CAnimEntity::Render() {
    hgeAnimation* animation = m_animation.Get();
    if (!animation) return;
    // A borrowed animation gets its own colours back after the draw: scene objects draw in the
    // colour their animation holds, and the next entity to borrow it takes its colour from it,
    // so a faded or darkened draw left on it would dim them (a menu shown a second time lost its
    // background that way, a hovered task line darkened its object in the scene).
    DWORD own[4] = {};
    if (!m_ownsAnimation)
        for (int i = 0; i < 4; ++i) own[i] = animation->GetColor(i);
    animation->SetColor(FadeColor(m_color, GetScrOpacity()));
    animation->RenderEx(GetScrX(), GetScrY(), GetScrAngle(), GetScrScaleX(), GetScrScaleY());
    if (!m_ownsAnimation)
        for (int i = 0; i < 4; ++i) animation->SetColor(own[i], i);
}

void CAnimEntity::SetAnimation(hgeAnimation* animation) {
    // Releasing first would free what is about to be shown.
    if (animation && animation == m_animation.Get()) {
        m_color = animation->GetColor(0);
        return;
    }
    ReleaseAnimation();
    m_animation = animation;
    if (animation) m_color = animation->GetColor(0);
}

void CAnimEntity::SetAnimationCopy(const hgeAnimation& animation) {
    hgeAnimation* copy = CopyAnimation(animation);
    ReleaseAnimation();
    m_animation = copy;
    m_ownsAnimation = true;
    m_color = copy->GetColor(0);
}

void CAnimEntity::CreateAnimation(const std::string& textureName, int frames, float fps, float x, float y,
                                  float width, float height) {
    ReleaseAnimation();
    CAnimation::TextureHandle texture;
    try {
        texture = CResourceManager::Instance()->GetTexture(textureName);
    } catch (const std::exception& e) {
        // The resource manager has logged the name.
        GetGameLog()->Warning(std::string("CAnimEntity::CreateAnimation: ") + e.what());
        return;
    }
    CAnimation* animation = new CAnimation(texture, frames, fps, x, y, width, height);
    m_animation = animation;
    m_ownsAnimation = true;
    animation->SetHotSpot(width / 2, height / 2);
    m_color = 0xFFFFFFFF;
}

}  // namespace TessikFramework
