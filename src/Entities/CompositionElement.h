// One sprite of a composition: an entity that owns an animation and a key-frame effector (its
// child, animating the element's own position, angle, scale and opacity), may hang on another
// element as its matrix parent, and draws its own quad through a cached affine matrix made at
// most once per rendered frame. Elements are not in the entity manager: the sequence holding
// them updates, draws and deletes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Entities/AnimationEffectorEx.h"
#include "Framework/AffineMatrix.h"
#include "Framework/Engine/hge.h"
#include "Framework/Entity.h"

class CAnimation;
struct lua_State;

class CCompositionElement : public TessikFramework::CEntity, public ICompositionVisibility {
public:
    // Takes the animation (null for a sequence, which draws nothing of its own).
    explicit CCompositionElement(CAnimation* animation);
    ~CCompositionElement() override;

    // Advances the animation while the element is visible, then the own effector with the
    // composition-update flag raised.
    void Update(float dt) override;
    // The transform, then the quad at the inherited opacity times the element's own.
    void Render() override;

    virtual void SetTransformDirty(bool dirty);
    // The element's own visibility, not the entity visible flag.
    void SetVisible(bool visible) override;
    // Effector to its first (or last) keys, the life-time window applied, then running again.
    virtual void Rewind(bool toEnd);
    // Kept for good: nothing brings back the sprite's colour.
    virtual void SetBlendColor(DWORD color);

    // Makes the world matrix and the quad for the current render frame, the parent element's
    // first; a second call in the same frame does nothing.
    void UpdateTransform();

    // The element's hot spot and, with an animation, its sprite's.
    void SetHotSpot(float x, float y);
    float GetHotSpotX() const { return m_hotX; }
    float GetHotSpotY() const { return m_hotY; }

    CAnimation* GetTexture() const { return m_animation; }
    CAnimationEffectorEx* GetEffector() const { return m_effector; }
    CCompositionElement* GetParentElement() const { return m_parentElement; }
    // Null removes the parent. A parent that would make the element its own ancestor is refused
    // (logged as a warning) and the present one stays; answers whether the parent was taken.
    bool SetParentElement(CCompositionElement* parent);

    float GetInheritedOpacity() const { return m_inheritedOpacity; }
    void SetInheritedOpacity(float opacity) { m_inheritedOpacity = opacity; }

    bool IsElementVisible() const { return m_visible; }
    bool HasBlendColor() const { return (m_elementFlags & kBlendColor) != 0; }
    bool IsTransformDirty() const { return (m_elementFlags & kTransformDirty) != 0; }
    DWORD GetBlendColor() const { return m_blendColor; }

    // The render frame the world matrix was last made in (-1: never). Frames are counted without
    // wrapping, so a stamp from long ago never passes for the present frame.
    long long GetLastFrame() const { return m_lastFrame; }
    // The present render frame on the same count (0 while there is no render context).
    static long long CurrentRenderFrame();
    // Whether the world matrix was made in the present render frame.
    bool WasTransformUpdatedThisFrame() const { return m_lastFrame == CurrentRenderFrame(); }

    const AffineMatrix& GetWorldMatrix() const { return m_worldMatrix; }
    const AffineMatrix& GetLocalMatrix() const { return m_localMatrix; }
    const hgeQuad& GetQuad() const { return m_quad; }

protected:
    // A held element is drawn by its sequence alone: when the manager's render list reaches it
    // (an attach or a visibility change put it back there), it leaves the list; answers whether
    // that was the case.
    bool LeaveRenderListWhenHeld();

private:
    enum { kBlendColor = 1, kTransformDirty = 2 };

    // One element's part of UpdateTransform, its parent element's already done for this frame.
    void UpdateOwnTransform(long long frame);

    uint32_t m_elementFlags = kTransformDirty;
    CAnimation* m_animation;
    CAnimationEffectorEx* m_effector;
    CCompositionElement* m_parentElement = nullptr;
    float m_cachedX = 0;
    float m_cachedY = 0;
    float m_cachedScaleX = 0;
    float m_cachedScaleY = 0;
    float m_cachedAngle = 0;
    float m_hotX = 0;
    float m_hotY = 0;
    long long m_lastFrame = -1;
    // The frame the world matrix was last made in, and the parent's at that time: a parent that
    // moved in a frame this element was not drawn in still carries it when it is drawn again.
    long long m_worldFrame = -1;
    long long m_parentWorldFrame = -1;
    // The elements hanging on this one, which lose their parent when it is deleted.
    std::vector<CCompositionElement*> m_matrixChildren;
    AffineMatrix m_worldMatrix;
    AffineMatrix m_localMatrix;
    float m_inheritedOpacity = 1.0f;
    hgeQuad m_quad;
    bool m_visible = true;
    DWORD m_blendColor = 0;
};

// A new element showing the whole texture of that name, for a sequence's AddElement. Its own hot
// spot is (0, 0), so the image's top-left corner sits at its position. Not in the entity manager.
CCompositionElement* CreateCompositionElement(const std::string& textureName);

// "CompositionElement" (script base "CEntity") and "CreateCompositionElement".
void RegisterCompositionElement(lua_State* L);
