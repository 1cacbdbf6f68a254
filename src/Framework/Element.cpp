/*
 * Runs a tree of elements: updates pass down to the children, rendering sorts them, refreshes
 * transforms and draws in child order, and hit testing walks that order backwards. The transform
 * setters store a value and call a change hook, which by default only marks the transform dirty;
 * UpdateTransform rebuilds the matrix later, bringing the parent up to date first.
 */
#include "Framework/Element.h"

#include <vector>

CElement::CElement() = default;

CElement::~CElement() = default;

void CElement::Update(float dt) {
    // A copy: an update may take children out of the tree.
    const std::vector<CPointer<CElement>> children(GetChildren().begin(), GetChildren().end());
    for (const CPointer<CElement>& child : children) child->Update(dt);
}

void CElement::Render(int frame) {
    SortChildrenWhenFlagged();
    UpdateTransform(frame);
    const std::vector<CPointer<CElement>> children(GetChildren().begin(), GetChildren().end());
    for (const CPointer<CElement>& child : children) {
        // A hidden child takes its whole subtree out of the pass.
        if (!child->m_visible) continue;
        child->UpdateTransform(frame);
        child->Render(frame);
    }
}

bool CElement::HitTest(float, float) { return false; }

// An override of a change hook must still set this flag, or the new value may not reach the
// matrix.
void CElement::OnChangeA(float, float) { m_flags |= kTransformDirty; }

void CElement::OnChangeB(float, float) { m_flags |= kTransformDirty; }

void CElement::OnChangeC(float, float) { m_flags |= kTransformDirty; }

void CElement::OnChangeD(float) { m_flags |= kTransformDirty; }

void CElement::UpdateTransform(int frame) {
    if (m_lastFrame == frame) return;
    CElement* parent = GetParentElement();
    bool parentFresh = false;
    if (parent) {
        parent->UpdateTransform(frame);
        parentFresh = parent->m_lastFrame == frame;
    }
    // A clean element is rebuilt only when its parent was rebuilt this frame, so one change
    // reaches the elements below it while untouched branches keep their matrices.
    if (!(m_flags & kTransformDirty) && !parentFresh) return;

    m_lastFrame = frame;
    m_flags &= ~kTransformDirty;
    m_matrix.SetIdentity();
    AffineMatrix parentMatrix;
    float angle = m_angle;
    if (parent) {
        parentMatrix = parent->m_matrix;
        // Under a mirrored parent a turn goes the other way.
        if (parent->m_scaleX * parent->m_scaleY < 0) angle = -angle;
    }
    // The order matters: the hot spot goes to the origin first, so that scale and turn pivot on
    // it, then comes the position, and the parent's matrix last.
    if (m_hotX != 0 || m_hotY != 0) m_matrix.Translate(-m_hotX, -m_hotY);
    if (m_scaleX != 1 || m_scaleY != 1) m_matrix.Scale(m_scaleX, m_scaleY);
    if (angle != 0) m_matrix.Rotate(angle);
    if (m_x != 0 || m_y != 0) m_matrix.Translate(m_x, m_y);
    m_matrix.Multiply(parentMatrix);
}

void CElement::SetPosition(float x, float y) {
    m_x = x;
    m_y = y;
    OnChangeA(x, y);
}

void CElement::SetScale(float scaleX, float scaleY) {
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    OnChangeB(scaleX, scaleY);
}

void CElement::SetHotSpot(float hotX, float hotY) {
    m_hotX = hotX;
    m_hotY = hotY;
    OnChangeC(hotX, hotY);
}

void CElement::SetAngle(float angle) {
    m_angle = angle;
    OnChangeD(angle);
}

void CElement::SetZ(int32_t z) {
    m_z = z;
    if (CTreeRoot<CElement>* parent = GetParentNode()) parent->SetChildrenNeedSort();
}

void CElement::SetHitTestSkipped(bool skipped) {
    if (skipped)
        m_flags |= kSkipHitTest;
    else
        m_flags &= ~kSkipHitTest;
}

// The cast gives null when the parent is a bare root that is no element.
CElement* CElement::GetParentElement() const { return dynamic_cast<CElement*>(GetParentNode()); }

CElement* FindElementAt(CTreeRoot<CElement>* root, float x, float y) {
    if (!root) return nullptr;
    root->SortChildrenWhenFlagged();
    // A copy: a hit test may change the tree.
    const std::vector<CPointer<CElement>> children(root->GetChildren().begin(), root->GetChildren().end());
    // Later children are drawn over earlier ones, so the search starts at the back.
    for (auto at = children.rbegin(); at != children.rend(); ++at) {
        CElement* child = at->get();
        // The skip flag excludes only the child itself; its descendants are searched all the same.
        if (CElement* inside = FindElementAt(child, x, y)) return inside;
        if (!(child->GetFlags() & CElement::kSkipHitTest) && child->HitTest(x, y)) return child;
    }
    return nullptr;
}
