// How buttons and other GUI entities tell their owner what happened, by the sender's name. Every
// screen is one, and so is the task list. The input-allowed flag is only carried here: each
// sender decides for itself whether it respects it.
#pragma once

#include <string>

#include "Framework/LifeLink.h"

namespace TessikFramework {

class CButtonListener {
public:
    CButtonListener() = default;
    virtual ~CButtonListener() = default;

    virtual void ButtonPress(const std::string& name);
    virtual void ButtonRelease(const std::string& name);
    virtual void ButtonMouseEnter(const std::string& name);
    virtual void ButtonMouseLeave(const std::string& name);

    void SetAllowInput(bool allow) { m_inputAllowed = allow; }
    bool IsInputAllowed() const { return m_inputAllowed; }

    // Clears the senders' links to this listener when it is deleted.
    CLifeAnchor& GetLifeAnchor() { return m_lifeAnchor; }

private:
    bool m_inputAllowed = true;
    CLifeAnchor m_lifeAnchor;
};

}  // namespace TessikFramework
