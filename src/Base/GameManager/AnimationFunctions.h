// The global script functions that hand animations to the scripts ("GetAnimation",
// "CreateAnimation", "CreateAnimationByPath", "ChangeTextureRect") and the script class
// "SpriteEntity". Part of the game manager's one registration of its globals.
#pragma once

class hgeAnimation;
struct lua_State;

// The engine resource manager's animation of that name; null when the resource script has none
// (or there is no resource manager yet).
hgeAnimation* GetResourceAnimation(const char* name);
// Scrolls the texture rectangle by (dx, dy), wrapping at the image size, and makes it the image
// size less the cuts (1 pixel where a cut is larger than the image).
void ChangeTextureRect(hgeAnimation* animation, float dx, float dy, float cutWidth, float cutHeight);

void RegisterAnimationFunctions(lua_State* L);
