// What the screens and their script functions ask of the game application: whether its custom
// cursor is visible, and where the game's mouse is. The application lives above the screens and
// installs its answers when it starts; until it does, the custom cursor counts as hidden (what
// the scripts' "IsCustomCursorVisible" answers when it fails) and the mouse is the game
// application's mouse of Entities/GameAppMouse.h, which may hold the pointer pinned.
#pragma once

#include <functional>

#include "Framework/Engine/hgeVector.h"

struct GameAppQueries {
    std::function<bool()> isCustomCursorVisible;
    std::function<hgeVector()> getMousePos;
};

// An empty member gives that question its default answer back.
void SetGameAppQueries(const GameAppQueries& queries);

bool IsGameCustomCursorVisible();
hgeVector GetGameMousePos();

// The engine's own mouse position; (0, 0) when there is no engine interface.
hgeVector GetEngineMousePos();
