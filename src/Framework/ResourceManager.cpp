/*
 * Loads textures and fonts on first request, keeps them in maps by name and hands out handles that
 * call back into the manager on release. A texture's callback removes its entry and frees the
 * texture, while a font's callback does nothing. FreeAll empties both maps at once, whatever
 * handles are still held.
 */
#include "Framework/ResourceManager.h"

#include "Framework/Engine/hgeFont.h"
#include "Framework/GameLog.h"
#include "Framework/SystemFontData.h"
#include "Framework/TextureLoader.h"

HTEXTURE LoadManagedTexture(const std::string& name) { return LoadTexture(name); }

void FreeTexture(HTEXTURE texture) {
    // Each hgeCreate takes a reference on the engine, which the Release below gives back.
    HGE* hge = hgeCreate(HGE_VERSION);
    if (!hge) return;
    hge->Texture_Free(texture);
    hge->Release();
}

CResourceManager* CResourceManager::Instance() {
    // Since it is never deleted, handles released by static destructors at exit still find their
    // manager.
    static CResourceManager* instance = new CResourceManager();
    return instance;
}

CResourceManager::CResourceManager() {
    HGE* hge = hgeCreate(HGE_VERSION);
    HTEXTURE image = 0;
    if (hge) {
        // With a non-zero size, the engine reads the image from memory instead of taking the first
        // argument as a file name.
        image = hge->Texture_Load(reinterpret_cast<const char*>(kSystemFontImage), kSystemFontImageSize, false);
        hge->Release();
    }
    // The font owns the image from here on.
    hgeFont* font = new hgeFont(kSystemFontDescriptionSize, kSystemFontDescription, "SystemFont", image, false);
    FontHolder* holder = new FontHolder(font);
    // The map's own reference, so handles coming and going do not bring the count to zero.
    holder->AddRef();
    m_fonts["SystemFont"] = holder;
}

CResourceManager::~CResourceManager() { FreeAll(); }

CResourceManager::TexturePointer CResourceManager::GetTexture(const std::string& fileName) {
    // Looking up a new name inserts a null entry. A failed load leaves it null, which is why the
    // next request tries again and why FreeAll skips null entries.
    TextureHolder*& entry = m_textures[fileName];
    if (!entry) {
        HTEXTURE texture = 0;
        try {
            texture = LoadManagedTexture(fileName);
        } catch (...) {
            GetGameLog()->Info("Texture not found :" + fileName);
            throw;
        }
        if (!texture) {
            GetGameLog()->Info("Texture not found :" + fileName);
            return TexturePointer();
        }
        entry = new TextureHolder(texture);
    }
    return TexturePointer(this, entry, &CResourceManager::ReleaseTexture);
}

void CResourceManager::ReleaseTexture(TextureHolder* holder) {
    // The callback gets just the holder, not the name, so the entry is found by a linear search.
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second != holder) continue;
        m_textures.erase(it);
        // The texture is freed before its holder because the handle value is read from the holder.
        FreeTexture(HTEXTURE(holder->Get()));
        delete holder;
        return;
    }
}

CResourceManager::FontPointer CResourceManager::GetFont(const std::string& name) {
    FontHolder*& entry = m_fonts[name];
    if (!entry) {
        entry = new FontHolder(new hgeFont(name.c_str(), false));
        entry->AddRef();  // the map's own reference
    }
    return FontPointer(this, entry, &CResourceManager::ReleaseFont);
}

void CResourceManager::ReleaseFont(FontHolder*) {}

// Deletes the holders without looking at their counts, so no handle may be used or released after
// this.
void CResourceManager::FreeAll() {
    for (auto& entry : m_textures) {
        if (!entry.second) continue;
        FreeTexture(HTEXTURE(entry.second->Get()));
        delete entry.second;
    }
    m_textures.clear();
    for (auto& entry : m_fonts) {
        if (!entry.second) continue;
        delete entry.second->Get();
        delete entry.second;
    }
    m_fonts.clear();
}
