// The engine object: owns the engine interface and the framework's managers, starts and stops
// them in a fixed order, and runs one frame and one render pass.
#pragma once

#include <string>

#include "Framework/Engine/hge.h"

class hgeResourceManager;
class EntityManager;
class AudioManager;
class StringManager;

namespace TessikFramework {

class CEngine {
public:
    CEngine();
    virtual ~CEngine();

    virtual bool Update(float dt);
    virtual bool Render();
    virtual bool OnGfxRestore();
    virtual bool OnFocusLost();
    virtual bool OnFocusGain();
    virtual bool OnExit();

    bool Init();
    bool Frame();
    bool RenderScene();
    void Run();

    // Null until Init has created them (and after shut-down).
    HGE* GetHGE() const { return m_hge; }
    EntityManager* GetEntityManager() const { return m_entityManager; }
    AudioManager* GetAudioManager() const { return m_audioManager; }
    hgeResourceManager* GetResourceManager() const { return m_resourceManager; }
    StringManager* GetStringManager() const { return m_stringManager; }

    float GetMouseX() const { return m_mouseX; }
    float GetMouseY() const { return m_mouseY; }

protected:
    HGE* m_hge = nullptr;
    float m_mouseX = 0, m_mouseY = 0;
    hgeResourceManager* m_resourceManager = nullptr;
    EntityManager* m_entityManager = nullptr;
    AudioManager* m_audioManager = nullptr;
    StringManager* m_stringManager = nullptr;
};

// The one engine object (the last constructed wins); null before it exists.
CEngine* GetEngine();

}  // namespace TessikFramework
