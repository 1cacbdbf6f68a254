// The start-up logos: each shows the resource sprite named as the screen, stretched over the whole
// screen on a white backdrop, fades in, waits 3 seconds or for a key, opens the next screen of the
// chain and fades out below it. While the logos run, closing the window quits at once.
#pragma once

#include <string>

#include "Framework/CEngine.h"
#include "Screens/Common/ScreenEx.h"

class hgeSprite;

namespace LogoChain {

constexpr float kShowSeconds = 3.0f;
constexpr float kStartOpacity = 0.2f;

// The names along the chain: the three logos, then the screen after them.
const char* ScreenName(int index);

// A plain full-screen quad's sprite; the caller owns it.
hgeSprite* NewBackdrop();
// The backdrop, then the resource sprite of that name (when there is one), stretched over the
// screen in white at the opacity given.
void Draw(hgeSprite* backdrop, const std::string& spriteName, float opacity);
// A key pressed in this frame, as the engine reports it.
bool KeyPressed();
// The Debug row of a logo's first drawn frame, which start-up timing reads.
void LogFirstFrame(const std::string& name);

}  // namespace LogoChain

// Next is the screen that this logo opens, built from its name; N is this logo's place in the
// chain, which gives that name.
template <class Next, int N>
class CLogoScreen : public CScreenEx {
public:
    explicit CLogoScreen(const std::string& name) : CScreenEx(name) {
        TessikFramework::g_ExitConfirmation = false;
        m_backdrop = LogoChain::NewBackdrop();
        m_elapsed = 0.0f;
        SetOpacity(LogoChain::kStartOpacity);
        ScreenShow();
    }

    ~CLogoScreen() override { delete m_backdrop; }

    CLogoScreen(const CLogoScreen&) = delete;
    CLogoScreen& operator=(const CLogoScreen&) = delete;

    void Update(float dt) override {
        // The fade only: the logo has no use for the screen timer.
        CScreenEntity::Update(dt);
        if (IsDestroyAfterFadeOut()) return;
        m_elapsed += dt;
        if ((LogoChain::KeyPressed() || m_elapsed > LogoChain::kShowSeconds) && !IsFadingOut()) {
            new Next(LogoChain::ScreenName(N + 1));
            ScreenDestroy();
        }
    }

    void Render() override {
        if (!m_drawn) {
            m_drawn = true;
            LogoChain::LogFirstFrame(GetName());
        }
        LogoChain::Draw(m_backdrop, GetName(), GetScrOpacity());
    }

    float GetElapsed() const { return m_elapsed; }

private:
    hgeSprite* m_backdrop = nullptr;
    float m_elapsed = 0.0f;
    bool m_drawn = false;
};

// The whole chain, ending in the screen that follows the logos.
template <class Last>
using CLogoChain = CLogoScreen<CLogoScreen<CLogoScreen<Last, 2>, 1>, 0>;
