// An entity that draws one engine animation at its screen place, angle, scale and opacity, and
// advances it every frame. The animation is either borrowed (the resource manager's, another
// entity's) or owned, in which case the entity deletes it when it is replaced and at the end.
// Either way it is held by a link: one deleted elsewhere (a scene object that went) is no longer
// drawn, advanced or deleted here.
#pragma once

#include <string>

#include "Framework/Engine/hgeAnimation.h"
#include "Framework/Entity.h"

namespace TessikFramework {

class CAnimEntity : public CEntity {
public:
    CAnimEntity();
    ~CAnimEntity() override;

    void Update(float dt) override;
    void Render() override;

    // Shows the animation borrowed (null: none); the colour becomes its first vertex's.
    void SetAnimation(hgeAnimation* animation);
    // Shows an owned copy; a counted animation's copy counts its texture too.
    void SetAnimationCopy(const hgeAnimation& animation);
    // An owned animation over the resource manager's texture of that name, which it keeps
    // while it lives; hot spot at the middle of the frame. A name that cannot be loaded leaves
    // the entity without animation.
    void CreateAnimation(const std::string& textureName, int frames, float fps, float x, float y, float width,
                         float height);

    hgeAnimation* GetAnimation() const { return m_animation.Get(); }
    bool OwnsAnimation() const { return m_ownsAnimation; }
    void SetColor(DWORD color) { m_color = color; }
    DWORD GetColor() const { return m_color; }

private:
    void ReleaseAnimation();

    CLifeLink<hgeAnimation, hgeSprite> m_animation;
    bool m_ownsAnimation = false;
    DWORD m_color = 0xFFFFFFFF;
};

}  // namespace TessikFramework
