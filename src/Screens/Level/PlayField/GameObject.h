// A scene object: an entity drawing one animation at its screen transform, optionally clipped
// to a rectangle or stretched over four free corners, with an optional particle system and a
// ring of stars as children. It belongs to the screen current when it is built and registers
// there; it carries a copy of the task it was found for.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Entities/AutoRegisterEntity.h"
#include "Framework/Engine/hgeVector.h"
#include "Screens/Level/Task.h"

class CParticleSystemEntity;
class hgeAnimation;
class hgeSprite;
struct lua_State;

class CGameObject : public CAutoRegisterEntity {
public:
    struct ClipRect {
        float x, y, width, height;
        unsigned char flag;  // always 0
    };

    // Takes the animation. The angle is in radians. The opacity is 1 when the animation's first
    // vertex has any alpha, else 0.
    CGameObject(const std::string& name, hgeAnimation* animation, float x, float y, float z, float angle,
                float scaleX, float scaleY);
    ~CGameObject() override;

    void Update(float dt) override;
    void Render() override;

    hgeAnimation* GetAnimationPtr() const { return m_animation; }

    // A new fired particle system as a child just in front of the object. One added before stays
    // a child, out of reach of the field.
    void AddParticleSystem(const std::string& fileName, hgeSprite* sprite);
    void RemoveParticleSystem();
    // Null once the system is dead or no longer a child (a script destroyed or moved it).
    CParticleSystemEntity* GetParticleSystem() const;
    // Every child, the particle system and the highlight among them.
    void DestroyChildren();

    void SetClipping(float x, float y, float width, float height);
    void ClearClipping();
    const ClipRect* GetClipping() const { return m_clip.get(); }
    // Four corners in screen space, in drawing order; the transform is then ignored.
    void Set4V(const hgeVector& a, const hgeVector& b, const hgeVector& c, const hgeVector& d);
    const std::vector<hgeVector>& GetCorners() const { return m_corners; }

    void SetTask(const CTask& task) { m_task = task; }
    CTask& GetTask() { return m_task; }

    // Whether the texel of the current frame under (x, y) is not fully transparent: the point is
    // taken from (originX, originY), turned back by the screen angle and divided by the screen
    // scales. The screens' pickers differ in that origin. No texture, a zero scale, a point off
    // the frame or the texture, or a failed lock: no hit.
    bool IsOpaqueAt(float x, float y, float originX, float originY) const;

    // A ring of eight stars that shrinks onto the object, then turns; false removes it.
    void HighlightWithStars(bool on);
    TessikFramework::CEntity* GetHighlight() const;

    // The screen whose CreateObject made it, told when the object goes. Null when it was built
    // directly or has been removed from that screen.
    void SetCreatingScreen(CScreenEx* screen) { m_creatingScreen = screen; }
    CScreenEx* GetCreatingScreen() const { return m_creatingScreen; }

private:
    hgeAnimation* m_animation;
    CParticleSystemEntity* m_particleSystem = nullptr;
    std::unique_ptr<ClipRect> m_clip;
    std::vector<hgeVector> m_corners;
    CTask m_task;
    TessikFramework::CEntity* m_highlight = nullptr;
    CScreenEx* m_creatingScreen = nullptr;
};

// The script class "CGameObject".
void RegisterGameObject(lua_State* L);
