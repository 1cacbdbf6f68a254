// A node of the user-interface element tree: its own affine transform (recomputed at most once a
// render frame), a hit test, and the responder slots for input. Elements are counted and live
// while a CPointer holds them; a new element is free (no parent).
#pragma once

#include <cstdint>
#include <string>

#include "Framework/AffineMatrix.h"
#include "Framework/RefCounter.h"
#include "Framework/Responder.h"
#include "Framework/TreeNode.h"

class CElement : public CResponder, public CTreeBranch<CElement>, public virtual CRefCounter {
public:
    enum : uint32_t {
        kTransformDirty = 1u << 0,
        kSkipHitTest = 1u << 1,
    };

    CElement();
    ~CElement() override;

    virtual void Update(float dt);
    virtual void Render(int frame);
    virtual bool HitTest(float x, float y);
    virtual void OnChangeA(float first, float second);
    virtual void OnChangeB(float first, float second);
    virtual void OnChangeC(float first, float second);
    virtual void OnChangeD(float value);
    virtual void UpdateTransform(int frame);

    // The setters of the transform go through the change hooks.
    void SetPosition(float x, float y);
    void SetScale(float scaleX, float scaleY);
    void SetHotSpot(float hotX, float hotY);
    void SetAngle(float angle);
    // Asks the parent to sort its children again.
    void SetZ(int32_t z);

    void SetName(const std::string& name) { m_name = name; }
    const std::string& GetName() const { return m_name; }
    void SetVisible(bool visible) { m_visible = visible; }
    bool IsVisible() const { return m_visible; }
    void SetPaused(bool paused) { m_paused = paused; }
    bool IsPaused() const { return m_paused; }
    void SetHitTestSkipped(bool skipped);
    uint32_t GetFlags() const { return m_flags; }

    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    float GetScaleX() const { return m_scaleX; }
    float GetScaleY() const { return m_scaleY; }
    float GetHotX() const { return m_hotX; }
    float GetHotY() const { return m_hotY; }
    float GetAngle() const { return m_angle; }
    int32_t GetZ() const { return m_z; }
    const AffineMatrix& GetMatrix() const { return m_matrix; }
    int GetLastFrame() const { return m_lastFrame; }

    // The element that holds this one; null under the application's root or when free.
    CElement* GetParentElement() const;

protected:
    uint32_t m_flags = kTransformDirty;
    std::string m_name;
    bool m_visible = true;
    bool m_paused = false;
    float m_x = 0, m_y = 0;
    float m_scaleX = 1, m_scaleY = 1;
    float m_hotX = 0, m_hotY = 0;
    AffineMatrix m_matrix;
    int32_t m_z = 0;
    float m_angle = 0;
    int m_lastFrame = 0;
};

// The topmost element under the point (highest z first, a subtree before its own root), skipping
// elements that opt out of the hit test; null when none.
CElement* FindElementAt(CTreeRoot<CElement>* root, float x, float y);
