/*
 * Adds up frame time and lets the predicate decide, at the end of each wait, whether the script is
 * called.
 */
#include "Entities/AdditionalHinterEntity.h"

#include "Script/ScriptCall.h"
#include "Script/ScriptManager.h"

AdditionalHinterEntity::AdditionalHinterEntity() = default;

AdditionalHinterEntity::~AdditionalHinterEntity() { m_predicate = nullptr; }

void AdditionalHinterEntity::Update(float dt) {
    m_elapsed += dt;
    if (m_elapsed >= 15.0f) {
        // Restarts from zero, dropping any overshoot: 14.9 plus a 0.2 frame triggers at 15.1, and
        // the next wait is again a full 15.
        m_elapsed = 0;
        CheckHint();
    }
}

void AdditionalHinterEntity::CheckHint() {
    if (m_predicate && m_predicate()) CScriptManager::GetInstance()->CallFunction("StartExtraHint");
}

void AdditionalHinterEntity::Stop() { CEntity::Stop(); }

void AdditionalHinterEntity::Go() {
    // Paused itself or under a paused parent: the wait starts over.
    if (!IsPaused()) return;
    CEntity::Go();
    m_elapsed = 0;
}
