// Asks its owner every 15 seconds of unpaused time whether the extra hint is due, and then calls
// the script function "StartExtraHint". A resumed hinter waits the full 15 seconds again.
#pragma once

#include <functional>

#include "Entities/AutoRegisterEntity.h"

class AdditionalHinterEntity : public CAutoRegisterEntity {
public:
    // Attached to the current screen and handed to the entity manager.
    AdditionalHinterEntity();
    ~AdditionalHinterEntity() override;

    void Update(float dt) override;
    void Stop() override;
    void Go() override;

    // Without a predicate the script is never called.
    void SetPredicate(const std::function<bool()>& predicate) { m_predicate = predicate; }
    void CheckHint();

    float GetElapsed() const { return m_elapsed; }

private:
    std::function<bool()> m_predicate;
    float m_elapsed = 0;
};
