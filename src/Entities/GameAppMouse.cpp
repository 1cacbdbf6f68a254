#include "Entities/GameAppMouse.h"

#include "Framework/CEngine.h"
#include "Framework/Engine/hge.h"

namespace {

IGameAppMouse* g_installed = nullptr;

void WarpEngineMouse(const hgeVector& pos) {
    if (HGE* hge = hgeCreate(HGE_VERSION)) {
        hge->Input_SetMousePos(pos.x, pos.y);
        hge->Release();
    }
}

}  // namespace

void EngineGameAppMouse::SetMousePos(const hgeVector& pos) {
    if (m_systemMouse || pos == m_pinned) return;
    m_pinned = pos;
    WarpEngineMouse(pos);
    // The frame read the mouse already; what the rest of it sees is the pinned position.
    if (TessikFramework::CEngine* engine = TessikFramework::GetEngine()) engine->SetMousePosition(pos.x, pos.y);
}

hgeVector EngineGameAppMouse::GetMousePos() {
    if (m_systemMouse) return ReadEngineMousePos();
    WarpEngineMouse(m_pinned);
    return m_pinned;
}

IGameAppMouse* GetGameAppMouse() {
    static EngineGameAppMouse engineMouse;
    return g_installed ? g_installed : &engineMouse;
}

void SetGameAppMouse(IGameAppMouse* mouse) { g_installed = mouse; }

hgeVector ReadEngineMousePos() {
    hgeVector pos;
    if (HGE* hge = hgeCreate(HGE_VERSION)) {
        hge->Input_GetMousePos(&pos.x, &pos.y);
        hge->Release();
    }
    return pos;
}
