#include "Screens/Level/LevelScreen.h"

void RegisterLevelScreen(lua_State*) {}
