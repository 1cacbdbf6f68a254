// The screen after the logos: a background with a progress bar that grows by a fixed step every
// update, the scripts' menu precache part-way, then a pulsing prompt; the first key after it
// opens the menu or the intro script screen and ends this screen at once. It starts the menu
// music and, from the key on, closing the window goes through the application's exit.
#pragma once

#include <string>
#include <vector>

#include "Screens/Common/ScreenEx.h"

class CTextEntity;

namespace TessikFramework {
class CAnimationEffector;
}

class CLoadScreen : public CScreenEx {
public:
    static const unsigned kFullProgress = 870;
    static const unsigned kPrecacheProgress = 600;
    static const unsigned kProgressStep = 5;

    explicit CLoadScreen(const std::string& name);
    ~CLoadScreen() override;

    void Update(float dt) override;
    void Render() override;

    void PrecacheMenuResources();
    void OnLoadingDone();

    unsigned GetProgress() const { return m_progress; }
    bool IsLoadingDone() const { return m_loadingDone; }
    CTextEntity* GetPrompt() const { return m_prompt; }
    const std::vector<std::string>& GetResourceList() const { return m_resourceList; }

    // The texts of the root's direct "ResourceToCache" children, in order; empty when the file
    // is missing or broken (the XML reader logs why).
    static std::vector<std::string> ReadDescription(const std::string& path);

private:
    std::vector<std::string> m_resourceList;
    CTextEntity* m_prompt = nullptr;
    bool m_loadingDone = false;
    unsigned m_progress = 0;
    TessikFramework::CAnimationEffector* m_pulse = nullptr;
};
