// The game-wide manager that screens, scene objects and scripts share: the live screens with the
// current one, textures shared by file name with a use count, and the global timer for delayed
// work that belongs to no screen. Its Init gives the scripts their global functions and value
// classes and runs the start-up script "data/Lua/GameInit.lua".
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Extended/Timer/Timer.h"
#include "Framework/Engine/hgeAnimation.h"

class CScreenEx;
struct lua_State;

// An animation made from a texture file name; it keeps the name as the script gave it, so the
// name lives exactly as long as the animation. Its use of the texture is given back by the scene
// object that owns it, or by the animation itself when the collector frees one nobody took over.
class CNamedTextureAnimation : public hgeAnimation {
public:
    CNamedTextureAnimation(const std::string& textureName, HTEXTURE tex, int frames, float fps, float x, float y,
                           float w, float h)
        : hgeAnimation(tex, frames, fps, x, y, w, h), m_textureName(textureName) {}
    CNamedTextureAnimation(const CNamedTextureAnimation&) = default;
    ~CNamedTextureAnimation() override;

    const std::string& GetTextureName() const { return m_textureName; }

private:
    std::string m_textureName;
};

class GameManager {
public:
    // Made on the first call, destroyed at program exit.
    static GameManager* GetInstance();
    // Null until the first GetInstance.
    static GameManager* GetExisting();

    // Registers the game manager's script classes and global functions, then runs the start-up
    // script. A failing script is reported and the game goes on.
    void Init();

    // The screen becomes current and joins the list (no check for a screen added twice).
    void AddScreen(CScreenEx* screen);
    // Removes its first entry; when it was current, the last remaining screen becomes current.
    void RemoveScreen(CScreenEx* screen);
    CScreenEx* GetCurrentScreen() const { return m_currentScreen; }
    const std::vector<CScreenEx*>& GetScreens() const { return m_screens; }

    Timer& GetTimer() { return m_timer; }

    // The texture of the file name, shared by base name (the name without its last four
    // characters). A name not cached yet is loaded as base + ".dds", ".jpg" or ".png", the first
    // that loads; 0 when none does, and a failed name is not tried again.
    HTEXTURE GetTexture(const std::string& fileName);
    // Enters the pair with a use count of 1 (an entry of that base name is replaced).
    void RegisterTexture(const std::string& baseName, HTEXTURE texture);
    // Gives back one use; the last one frees the texture. Handle 0 and unknown handles do nothing.
    void ReleaseTexture(HTEXTURE texture);
    // 0 when the base name is not cached.
    int GetTextureUseCount(const std::string& baseName) const;
    static std::string GetTextureBaseName(const std::string& fileName);

    // The texture file name an animation was made from by CreateAnimation or
    // CreateAnimationByPath; empty for any other animation.
    static std::string GetAnimationTextureName(const hgeAnimation* animation);

    void SetMusicName(const std::string& name) { m_musicName = name; }
    const std::string& GetMusicName() const { return m_musicName; }

private:
    GameManager() = default;
    ~GameManager() = default;
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;
    static void DestroyAtExit();

    std::string m_musicName;
    CScreenEx* m_currentScreen = nullptr;
    std::vector<CScreenEx*> m_screens;
    std::map<std::string, std::pair<HTEXTURE, int>> m_textures;
    std::map<HTEXTURE, std::string> m_textureNames;
    Timer m_timer;
    bool m_bound = false;
};

// A new animation of frames frames at fps frames per second, the first frame at (x, y) of size
// w x h, on the shared texture of the file name. The caller owns it.
hgeAnimation* CreateAnimation(const std::string& fileName, float x, float y, float w, float h, int frames, float fps);
// One frame covering the whole image of the file (the texture counts two uses).
hgeAnimation* CreateAnimationByPath(const std::string& fileName);

// The script classes "GameManager", "Engine", "Rect", "Vector", "vector_string" and the global
// script functions.
void RegisterGameManagerBindings(lua_State* L);
