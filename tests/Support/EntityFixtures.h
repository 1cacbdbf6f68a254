// Pieces the entity tests share: a fixed-width font description, an engine object with its own
// entity and resource managers, and a button listener that notes what it hears.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "Entities/ButtonListener.h"
#include "Framework/CEngine.h"
#include "Framework/Engine/hgeResourceManager.h"
#include "Framework/EntityManager.h"

namespace TestSupport {

// A font on "fixed.png" in which every printable character is a glyph 10 wide and 20 high,
// without shifts.
inline std::string FixedFontDescription() {
    std::string text = "[HGEFONT]\nBitmap=fixed.png\n";
    for (int code = 32; code < 127; ++code) {
        const int i = code - 32;
        char line[64];
        std::snprintf(line, sizeof line, "Char=%02X,%d,%d,10,20,0,0\n", code, (i % 16) * 10, (i / 16) * 20);
        text += line;
    }
    return text;
}

// The engine object over the test's engine interface: an entity manager, the 1024 x 768 screen
// and, when asked, the engine's resource manager on a script of the test's.
class ResourceTestEngine : public TessikFramework::CEngine {
public:
    explicit ResourceTestEngine(HGE* hge) {
        m_hge = hge;
        m_entityManager = new EntityManager();
        SetScreenSize(1024, 768);
    }
    ResourceTestEngine(HGE* hge, const std::string& script) : ResourceTestEngine(hge) { LoadResources(script); }
    ~ResourceTestEngine() override {
        delete m_entityManager;
        m_entityManager = nullptr;
        delete m_resourceManager;
        m_resourceManager = nullptr;
        m_hge = nullptr;  // the fixture shuts the interface down
    }
    void LoadResources(const std::string& script) {
        delete m_resourceManager;
        m_resourceManager = new hgeResourceManager(script.c_str());
    }
    EntityManager& Manager() { return *m_entityManager; }
};

// Notes every button event as "press name", "release name", "enter name" or "leave name".
class JournalListener : public TessikFramework::CButtonListener {
public:
    explicit JournalListener(std::vector<std::string>* journal) : m_journal(journal) {}
    void ButtonPress(const std::string& name) override { m_journal->push_back("press " + name); }
    void ButtonRelease(const std::string& name) override { m_journal->push_back("release " + name); }
    void ButtonMouseEnter(const std::string& name) override { m_journal->push_back("enter " + name); }
    void ButtonMouseLeave(const std::string& name) override { m_journal->push_back("leave " + name); }

private:
    std::vector<std::string>* m_journal;
};

}  // namespace TestSupport
