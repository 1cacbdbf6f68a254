// The fading base of every screen: it fades itself in and out at a fixed rate, can destroy itself
// once a fade-out has finished, and tracks whether it is the top of the entity manager's focus
// stack. Screens override the hooks it adds.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Framework/Entity.h"

struct lua_State;

class CScreenEntity : public TessikFramework::CEntity {
public:
    // Opacity units per second, in both directions.
    static constexpr float kFadeRate = 2.0f;

    explicit CScreenEntity(const std::string& name);
    ~CScreenEntity() override;

    void Update(float dt) override;
    void GainFocus() override;
    void LoseFocus() override;

    // Added hooks, in this order.
    virtual void OnScreenDestroy();
    virtual void OnScreenShown();
    // Fade out, then destroy. The request cannot be withdrawn.
    virtual void ScreenDestroy();
    virtual bool IsFocused();

    void ScreenShow();
    void ScreenHide();

    bool IsFadingIn() const { return m_fadingIn; }
    bool IsFadingOut() const { return m_fadingOut; }
    bool IsDestroyAfterFadeOut() const { return m_destroyAfterFadeOut; }

    // Key code to button name; read by the screens' updates.
    std::map<int32_t, std::string>& GetKeyBindings() { return m_keyBindings; }
    const std::map<int32_t, std::string>& GetKeyBindings() const { return m_keyBindings; }

private:
    bool m_fadingOut = false;
    bool m_fadingIn = false;
    bool m_destroyAfterFadeOut = false;
    std::map<int32_t, std::string> m_keyBindings;
    bool m_focused = false;
};

// The script class "ScreenEntity" (no constructor, no members).
void RegisterScreenEntity(lua_State* L);
