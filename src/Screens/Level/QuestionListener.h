// How the panel, the task list and the overlays of a level ask their owner for something, by
// the question's name: "Pause", "ShowSilhouette", "HideSilhouette", "SetPaused", "TutorialShown".
#pragma once

#include <string>

#include "Framework/LifeLink.h"

struct lua_State;

class CQuestionListener {
public:
    CQuestionListener() = default;
    virtual ~CQuestionListener() = default;

    virtual void OnQuestion(const std::string& question, const std::string& text);
    virtual void OnFlagQuestion(const std::string& question, bool flag);

    // Clears the askers' links to this listener when it is deleted.
    TessikFramework::CLifeAnchor& GetLifeAnchor() { return m_lifeAnchor; }

private:
    TessikFramework::CLifeAnchor m_lifeAnchor;
};
