// The application cursor: an engine animation drawn at the mouse in some cursor modes, or a
// window-system cursor handle shown by the window in mode 3.
#pragma once

#include <cstdint>
#include <string>

#include "Framework/Engine/hge.h"
#include "Framework/RefCounter.h"

class hgeAnimation;

class CCursor : public CRefCounter {
public:
    enum : uint32_t {
        kDrawSmallCopy = 1u << 0,  // mode 4 draws a small copy beside the system arrow
    };

    CCursor() = default;

    // Advances the animation while it plays.
    void Update(float dt);

    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }
    // Not owned.
    hgeAnimation* GetAnimation() const { return m_animation; }
    void SetAnimation(hgeAnimation* animation) { m_animation = animation; }
    // Null is the window system's arrow cursor.
    HCURSOR GetSystemCursor() const { return m_systemCursor; }
    void SetSystemCursor(HCURSOR cursor) { m_systemCursor = cursor; }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }

private:
    uint32_t m_flags = 0;
    hgeAnimation* m_animation = nullptr;
    HCURSOR m_systemCursor = nullptr;
    std::string m_name;
};

// Draws the cursor as the mode asks: mode 1 the animation at (x, y); mode 4, when the cursor's
// small-copy flag is set, the animation at (x + 20, y + 15) at 0.7 scale; other modes nothing.
void RenderAppCursor(int mode, CCursor* cursor, float x, float y);
