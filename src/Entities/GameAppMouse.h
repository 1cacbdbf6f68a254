// The mouse as the game application keeps it: the system's pointer, or a position the game pins
// the pointer to (the cursor blocker drags it that way). The application lives above the
// entities and installs itself when it starts; until it does, the engine mouse below answers.
#pragma once

#include "Framework/Engine/hgeVector.h"

class IGameAppMouse {
public:
    // False pins the pointer at the position last given to SetMousePos.
    virtual void SetSystemMousePosEnabled(bool enabled) = 0;
    virtual bool IsSystemMousePosEnabled() const = 0;
    // Moves the pinned position; nothing while the system's pointer is in use.
    virtual void SetMousePos(const hgeVector& pos) = 0;
    // The mouse position the game uses; while pinned, the pointer is pulled back first.
    virtual hgeVector GetMousePos() = 0;

protected:
    ~IGameAppMouse() = default;
};

// The game application's mouse over the engine's mouse functions.
class EngineGameAppMouse : public IGameAppMouse {
public:
    void SetSystemMousePosEnabled(bool enabled) override { m_systemMouse = enabled; }
    bool IsSystemMousePosEnabled() const override { return m_systemMouse; }
    void SetMousePos(const hgeVector& pos) override;
    hgeVector GetMousePos() override;

    const hgeVector& GetPinnedPos() const { return m_pinned; }

private:
    bool m_systemMouse = true;
    hgeVector m_pinned;
};

// The installed mouse, or a process-wide engine mouse when none is. Never null.
IGameAppMouse* GetGameAppMouse();
// Null puts the engine mouse back. Not owned: the installer uninstalls before it goes.
void SetGameAppMouse(IGameAppMouse* mouse);

// The engine interface's own pointer position; (0, 0) when there is no engine interface.
hgeVector ReadEngineMousePos();
