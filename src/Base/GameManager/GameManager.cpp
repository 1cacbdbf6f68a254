/*
 * Holds the single game manager, the start-up of the scripts, and a texture cache that animations
 * draw on. Two maps mirror each other: base name to handle and use count, and handle back to base
 * name, so a release can start from the handle alone. CreateAnimation and CreateAnimationByPath
 * take their uses through GetTexture; a script-owned animation gives one back through
 * ReleaseTexture when it is destroyed, and the last use frees the engine texture.
 */
#include "Base/GameManager/GameManager.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>

#include "Script/Registrations.h"
#include "Script/ScriptManager.h"

namespace {

GameManager* g_gameManager = nullptr;

const char kStartupScript[] = "data/Lua/GameInit.lua";

// The engine interface for one texture operation.
class EngineRef {
public:
    // hgeCreate takes a counted reference that the destructor gives back, so copying is deleted: a
    // copy would release the same reference twice.
    EngineRef() : m_hge(hgeCreate(HGE_VERSION)) {}
    ~EngineRef() {
        if (m_hge) m_hge->Release();
    }
    EngineRef(const EngineRef&) = delete;
    EngineRef& operator=(const EngineRef&) = delete;
    HGE* operator->() const { return m_hge; }
    explicit operator bool() const { return m_hge != nullptr; }

private:
    HGE* m_hge;
};

}  // namespace

GameManager* GameManager::GetInstance() {
    if (!g_gameManager) {
        g_gameManager = new GameManager();
        std::atexit(&GameManager::DestroyAtExit);
    }
    return g_gameManager;
}

GameManager* GameManager::GetExisting() { return g_gameManager; }

void GameManager::DestroyAtExit() {
    GameManager* manager = g_gameManager;
    // Cleared before the delete, so code running during destruction gets null from GetExisting
    // instead of a half-destroyed manager.
    g_gameManager = nullptr;
    delete manager;
}

void GameManager::Init() {
    // Every class must exist before the first script; in the program this has run already.
    RunScriptRegistrations();
    CScriptManager* host = CScriptManager::GetInstance();
    lua_State* L = host->GetState();
    // The binding library allows one registration of a class per state.
    if (L && !m_bound) {
        // Set before the call: if registration throws halfway, a second Init must not register the
        // classes that already went in.
        m_bound = true;
        try {
            RegisterGameManagerBindings(L);
        } catch (const std::exception& e) {
            host->ReportErrorMessage(std::string("RegisterGameManagerBindings: ") + e.what());
        }
    }
    host->DoFile(kStartupScript);
}

void GameManager::AddScreen(CScreenEx* screen) {
    m_currentScreen = screen;
    // Appended at the end, which is why RemoveScreen can take back() as the most recently added
    // screen left.
    m_screens.push_back(screen);
}

void GameManager::RemoveScreen(CScreenEx* screen) {
    auto it = std::find(m_screens.begin(), m_screens.end(), screen);
    if (it != m_screens.end()) m_screens.erase(it);
    if (screen == m_currentScreen) m_currentScreen = m_screens.empty() ? nullptr : m_screens.back();
}

// Cuts four characters whatever they are: "menu.png" gives "menu", "photo.jpeg" gives "photo.",
// and a name shorter than four stays whole.
std::string GameManager::GetTextureBaseName(const std::string& fileName) {
    return fileName.size() < 4 ? fileName : fileName.substr(0, fileName.size() - 4);
}

HTEXTURE GameManager::GetTexture(const std::string& fileName) {
    const std::string base = GetTextureBaseName(fileName);
    auto cached = m_textures.find(base);
    if (cached != m_textures.end()) {
        // A failed load (handle 0) is not tried again either.
        ++cached->second.second;
        return cached->second.first;
    }
    HTEXTURE texture = 0;
    EngineRef hge;
    if (hge) {
        for (const char* extension : {".dds", ".jpg", ".png"}) {
            texture = hge->Texture_Load((base + extension).c_str(), 0, false);
            if (texture) break;
        }
    }
    // A failure is entered too, with handle 0, which is what stops later requests from trying the
    // files again.
    RegisterTexture(base, texture);
    return texture;
}

void GameManager::RegisterTexture(const std::string& baseName, HTEXTURE texture) {
    auto old = m_textures.find(baseName);
    if (old != m_textures.end() && old->second.first != texture) {
        // The old handle must not keep naming this base.
        auto reverse = m_textureNames.find(old->second.first);
        if (reverse != m_textureNames.end() && reverse->second == baseName) m_textureNames.erase(reverse);
    }
    // The count restarts at 1 even when the same handle is registered again.
    m_textures[baseName] = std::make_pair(texture, 1);
    m_textureNames[texture] = baseName;
}

void GameManager::ReleaseTexture(HTEXTURE texture) {
    // Handle 0 stands for every failed load at once: there is nothing to give back.
    if (!texture) return;
    auto reverse = m_textureNames.find(texture);
    if (reverse == m_textureNames.end()) return;
    auto entry = m_textures.find(reverse->second);
    if (entry == m_textures.end()) return;
    // Compares the old count, then stores one less: 2 becomes 1 and returns, while 1 goes on to
    // free the texture.
    if (entry->second.second-- != 1) return;
    m_textures.erase(entry);
    m_textureNames.erase(reverse);
    EngineRef hge;
    if (hge) hge->Texture_Free(texture);
}

int GameManager::GetTextureUseCount(const std::string& baseName) const {
    auto entry = m_textures.find(baseName);
    return entry == m_textures.end() ? 0 : entry->second.second;
}

std::string GameManager::GetAnimationTextureName(const hgeAnimation* animation) {
    // The cast also gives null for a null animation, so that answers an empty name.
    const CNamedTextureAnimation* named = dynamic_cast<const CNamedTextureAnimation*>(animation);
    return named ? named->GetTextureName() : std::string();
}

CNamedTextureAnimation::~CNamedTextureAnimation() {
    if (!IsScriptOwned()) return;
    // GetExisting, because an animation collected after the manager is gone must not create a new
    // one.
    if (GameManager* manager = GameManager::GetExisting()) manager->ReleaseTexture(GetTexture());
}

hgeAnimation* CreateAnimation(const std::string& fileName, float x, float y, float w, float h, int frames,
                              float fps) {
    const HTEXTURE texture = GameManager::GetInstance()->GetTexture(fileName);
    return new CNamedTextureAnimation(fileName, texture, frames, fps, x, y, w, h);
}

hgeAnimation* CreateAnimationByPath(const std::string& fileName) {
    GameManager* manager = GameManager::GetInstance();
    const HTEXTURE texture = manager->GetTexture(fileName);
    float width = 0, height = 0;
    {
        EngineRef hge;
        if (hge && texture) {
            // True asks for the size of the original image, as the texture itself may be larger.
            // Without engine or texture the frame stays 0 x 0.
            width = static_cast<float>(hge->Texture_GetWidth(texture, true));
            height = static_cast<float>(hge->Texture_GetHeight(texture, true));
        }
    }
    // A second request: the animation's own use of the texture.
    return new CNamedTextureAnimation(fileName, manager->GetTexture(fileName), 1, 0.0f, 0, 0, width, height);
}
