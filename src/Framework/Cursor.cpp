/*
 * Advances the cursor's animation while it plays and draws it according to the mode; a null cursor
 * or one without an animation draws nothing.
 */
#include "Framework/Cursor.h"

#include "Framework/Engine/hgeAnimation.h"

void CCursor::Update(float dt) {
    if (m_animation && m_animation->IsPlaying()) m_animation->Update(dt);
}

void RenderAppCursor(int mode, CCursor* cursor, float x, float y) {
    if (!cursor || !cursor->GetAnimation()) return;
    hgeAnimation* animation = cursor->GetAnimation();
    if (mode == 1)
        animation->Render(x, y);
    else if (mode == 4 && (cursor->GetFlags() & CCursor::kDrawSmallCopy))
        animation->RenderEx(x + 20, y + 15, 0, 0.7f, 0.7f);
}
