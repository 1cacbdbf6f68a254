// The process-wide cache of textures and fonts by name (case-sensitive), handing out counted
// handles. A texture is freed when its last handle goes; a font stays for the whole run. It also
// owns the built-in "SystemFont", which needs no file.
#pragma once

#include <map>
#include <string>

#include "Framework/Engine/hge.h"
#include "Framework/ValueHolder.h"

class hgeFont;

class CResourceManager {
public:
    typedef CValueHolder<unsigned long> TextureHolder;
    typedef CValueHolder<hgeFont*> FontHolder;
    typedef CValueHolderPointer<unsigned long, CResourceManager> TexturePointer;
    typedef CValueHolderPointer<hgeFont*, CResourceManager> FontPointer;

    // Made on first use and never destroyed.
    static CResourceManager* Instance();

    // The singleton is the program's one; tests make their own.
    CResourceManager();
    ~CResourceManager();

    // An empty handle when the file exists but does not decode (the next request tries again);
    // throws "Specified wrong texture file name" when there is no such file. Both are logged.
    TexturePointer GetTexture(const std::string& fileName);
    // The font of that description file, loaded once ("SystemFont" is built in).
    FontPointer GetFont(const std::string& name);

    // Called by the last handle of a texture: frees it and forgets the name.
    void ReleaseTexture(TextureHolder* holder);
    // Fonts stay loaded: nothing to do.
    void ReleaseFont(FontHolder* holder);

    void FreeAll();

    // For tests and diagnostics.
    size_t GetTextureCount() const { return m_textures.size(); }
    bool HasTextureEntry(const std::string& name) const { return m_textures.count(name) != 0; }

private:
    CResourceManager(const CResourceManager&) = delete;
    CResourceManager& operator=(const CResourceManager&) = delete;

    std::map<std::string, TextureHolder*> m_textures;
    std::map<std::string, FontHolder*> m_fonts;
};

// The texture of a name as the manager loads it (no separate alpha file named).
HTEXTURE LoadManagedTexture(const std::string& name);
void FreeTexture(HTEXTURE texture);
