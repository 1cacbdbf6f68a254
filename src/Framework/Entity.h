// The base of everything the game shows or animates: a node of a tree of entities with a local
// position, depth, layer, angle, opacity and scale. Screen values are computed on demand by walking
// up the parent chain. The one EntityManager owns every entity: code ends an entity with Destroy,
// never with delete. One that another owner frees (Lua's collector) leaves the manager's lists in
// its destructor.
#pragma once

#include <string>
#include <vector>

#include "Framework/CountBase.h"
#include "Framework/ScriptTracked.h"
#include "Framework/Engine/hgeVector.h"
#include "Framework/LifeLink.h"

class EntityManager;

namespace TessikFramework {

class CEngine;

class CEntity : public CCountBase, public ScriptTracking::CScriptTracked {
public:
    CEntity();
    CEntity(const CEntity&) = delete;
    CEntity& operator=(const CEntity&) = delete;

    // The hooks, in this order; derived classes append theirs after these.
    ~CEntity() override;
    virtual void Update(float dt);
    virtual void Render();
    virtual bool IsAlive();
    virtual void Hide();
    virtual void Show();
    virtual void Stop();
    virtual void Go();
    virtual void GainFocus();
    virtual void LoseFocus();
    virtual void OnAdded();
    virtual void OnAttached();
    virtual void OnPositionChanged();
    virtual void OnScaleChanged();

    // Flags, inherited through the tree where noted.
    bool IsHidden() const;   // own hidden flag or any ancestor's
    bool IsPaused() const;   // own paused flag or any ancestor's
    bool IsVisible() const;  // visible, not dead, not hidden
    bool IsActive() const;   // active, not dead, not paused
    bool GetActiveFlag() const { return m_active; }  // the own flag alone
    bool IsDead() const { return m_dead; }
    bool IsInRenderList() const { return m_inRenderList; }

    void SetX(float x);
    void SetY(float y);
    void SetXY(float x, float y);
    void SetZ(float z);
    void SetLayer(float layer);
    void SetAngle(float angle);
    void SetOpacity(float opacity);
    void SetScaleX(float scaleX);
    void SetScaleY(float scaleY);
    void SetScale(float scale);
    void SetVisible(bool visible);
    void SetActive(bool active);
    void SetName(const std::string& name);

    std::string GetName() const { return m_name; }
    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    float GetZ() const { return m_z; }
    float GetAngle() const { return m_angle; }
    float GetOpacity() const { return m_opacity; }
    float GetScaleX() const { return m_scaleX; }
    float GetScaleY() const { return m_scaleY; }
    float GetScale() const;  // the larger of the two
    hgeVector GetPosition() const;
    hgeVector GetPos() const;

    // Screen values: computed on every call from the parent chain.
    float GetScrScaleX() const;
    float GetScrScaleY() const;
    float GetScrScale() const;
    float GetScrAngle() const;
    float GetScrOpacity() const;
    float GetScrPosZ() const;
    float GetLayer() const;  // own layer, or that of the nearest ancestor whose layer is not 0
    float GetScrX() const;
    float GetScrY() const;
    float GetScrXUnrotated() const;
    float GetScrYUnrotated() const;

    // Exact inverses of GetScrX/GetScrY only while the parent chain has unit scale and no
    // rotation; otherwise they give what their formulas give, which the game's data relies on.
    void SetScrX(float x);
    void SetScrY(float y);
    void SetScrXY(float x, float y);

    // Null, the entity itself, one of its descendants, or a parent that would make a chain of
    // more than kMaxDepth entities is refused: the present parent stays.
    void AttachTo(CEntity* parent);
    void Detach();
    void Destroy();
    void UpdateVisibility();
    std::string GetFullName() const;

    CEntity* GetParent() const { return m_parent; }
    const std::vector<CEntity*>& GetChildren() const { return m_children; }
    // The child at that address while it is not dead, or null. Addresses are compared first, so
    // a pointer to an entity deleted meanwhile may be asked.
    CEntity* FindLiveChild(const CEntity* entity) const;
    CEngine* GetEngine() const { return m_engine; }
    // Null while the engine has not created its manager yet (start-up scripts build entities
    // before CEngine::Init): the render-list and re-sort notifications are then skipped, and the
    // manager that adopts the entity later puts it into its render list. Null too once the
    // engine it was made with is gone.
    EntityManager* GetEntityManager() const;

    // Clears the links to this entity when it is deleted (CEntityLink).
    CLifeAnchor& GetLifeAnchor() { return m_lifeAnchor; }

    // Chains longer than this are refused by AttachTo, so no walk of the tree runs too deep.
    static constexpr int kMaxDepth = 1000;

private:
    friend class ::EntityManager;

    // Screen position, scale and angle, built from the root down in the order the recursive
    // definitions take their sums and products; each call walks the chain again.
    struct ScreenFrame {
        float x, y, scaleX, scaleY, angle;
    };
    ScreenFrame ComputeScreenFrame() const;
    // The unrotated screen position and the screen scale, both axes, in one walk up the chain.
    void ComputeUnrotated(float& x, float& scaleX, float& y, float& scaleY) const;
    // UpdateVisibility with the ancestors' hidden state already known.
    void UpdateVisibility(bool parentHidden);
    // The entities on the longest chain from this one down, itself included; counting stops
    // once it passes limit.
    int LevelsBelow(int limit) const;

    float m_x = 0;
    float m_y = 0;
    float m_z = 0;
    float m_layer = 0;
    float m_angle = 0;
    std::string m_name;
    float m_opacity = 1.0f;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    bool m_dead = false;
    bool m_hidden = false;
    bool m_paused = false;
    bool m_visible = true;
    bool m_active = true;
    bool m_inRenderList = false;
    CEngine* m_engine;
    std::vector<CEntity*> m_children;
    CEntity* m_parent = nullptr;
    CLifeAnchor m_lifeAnchor;
};

// A link from one program object to an entity that may die first: null once the entity is
// destroyed (the manager deletes it at its next update) or deleted in any other way.
template <class T>
class CEntityLink {
public:
    CEntityLink() = default;
    explicit CEntityLink(T* entity) : m_link(entity) {}
    CEntityLink& operator=(T* entity) {
        m_link.Reset(entity);
        return *this;
    }
    T* Get() const {
        T* entity = m_link.Get();
        return entity && !static_cast<const CEntity*>(entity)->IsDead() ? entity : nullptr;
    }

private:
    CLifeLink<T, CEntity> m_link;
};

}  // namespace TessikFramework
