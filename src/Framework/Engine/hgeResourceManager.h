// The engine's resource manager: textures, sprites, animations, fonts, particle systems, string
// tables and raw files described by a resource script, loaded on first use or by group, and
// found by their exact (case-sensitive) names.
//
// Script form:
//   ; a comment
//   Include "other.res"
//   Texture CursorTexture { filename = data\Images\cursor.png  resgroup = 1 }
//   Sprite Cursor { texture = CursorTexture  rect = 0,0,32,32  hotspot = 1,1  resgroup = 1 }
//   Sprite CursorDown : Cursor { color = FFC0C0C0 }   ; copies the parameters of Cursor
//   Particle Smoke { filename = data\ParticleSystem\Smoke.psi  sprite = SmokeParticle }
// Every fault in a script is written to the engine log; none stops the game.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Framework/Engine/hge.h"

class hgeSprite;
class hgeAnimation;
class hgeFont;
class hgeParticleSystem;
class hgeStringTable;

class hgeResourceManager {
public:
    // Reads the script (and the scripts it includes, each file once) through the engine; nothing
    // is loaded yet.
    explicit hgeResourceManager(const char* scriptname = 0);
    ~hgeResourceManager();

    hgeResourceManager(const hgeResourceManager&) = delete;
    hgeResourceManager& operator=(const hgeResourceManager&) = delete;

    // Loads every resource of the group (0: of every group). False when any of them failed.
    bool Precache(int groupid = 0);
    // Frees the loaded resources of the group (0: of every group); they load again on use.
    void Purge(int groupid = 0);

    // Each loads its resource on first use; null (0) for a name the script lacks or a resource
    // that failed to load. The manager owns what it returns.
    void* GetResource(const char* name);
    HTEXTURE GetTexture(const char* name);
    hgeSprite* GetSprite(const char* name);
    hgeAnimation* GetAnimation(const char* name);
    hgeFont* GetFont(const char* name);
    hgeParticleSystem* GetParticleSystem(const char* name);
    hgeStringTable* GetStringTable(const char* name);
    // Whether the animation is one this manager handed out (and so will free itself).
    bool HoldsAnimation(const hgeAnimation* animation) const;

    enum ResourceKind { RES_RESOURCE, RES_TEXTURE, RES_SPRITE, RES_ANIMATION, RES_FONT, RES_PARTICLE,
                        RES_STRINGTABLE, RES_KIND_COUNT };

    // The parameters of one resource, as the script gave them (defaults where it did not).
    struct Description {
        ResourceKind kind = RES_RESOURCE;
        std::string name;
        int resgroup = 0;
        std::string filename;
        bool mipmap = false;
        std::string texture;
        bool hasRect = false;
        float rect[4] = {0, 0, 0, 0};
        float hotX = 0, hotY = 0;
        int blend = BLEND_DEFAULT;
        DWORD color = 0xFFFFFFFF;
        float z = 0.5f;
        bool flipX = false, flipY = false;
        int frames = 1;
        float fps = 1.0f;
        int mode = 0;
        std::string sprite;
        std::string origin;  // "script, line n", for messages
    };

    // The description of a resource of that kind, or null; for tests and tools.
    const Description* FindDescription(ResourceKind kind, const std::string& name) const;

private:
    struct Resource {
        Description desc;
        bool loaded = false;
        bool failed = false;  // not retried (and not logged again) until purged
        HTEXTURE texture = 0;
        hgeSprite* sprite = nullptr;
        hgeAnimation* animation = nullptr;
        hgeStringTable* table = nullptr;
        hgeFont* font = nullptr;
        hgeParticleSystem* particles = nullptr;  // drawn with the sprite resource it names
        void* data = nullptr;
    };
    class Parser;

    void Log(const std::string& message);
    Resource* Find(ResourceKind kind, const char* name);
    bool Load(Resource& res);
    void Free(Resource& res);
    void Define(const Description& desc);
    typedef std::pair<unsigned long long, unsigned long long> FileId;  // device, inode
    static bool Identify(const std::string& scriptname, FileId& id);
    void ParseScript(const std::string& scriptname, int depth);

    HGE* m_hge;
    bool m_scriptFailed = false;  // the main script could not be read
    std::map<std::string, std::unique_ptr<Resource>> m_resources[RES_KIND_COUNT];
    std::vector<Resource*> m_order;  // script order, for precaching
    std::vector<FileId> m_includeStack;  // the scripts being read, outermost first
    std::set<FileId> m_scriptsRead;
    int m_includeCount = 0;
};
