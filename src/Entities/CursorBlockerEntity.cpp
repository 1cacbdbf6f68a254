#include "Entities/CursorBlockerEntity.h"

#include <cstdlib>

#include "Entities/AutoRegisterAnimationEffector.h"
#include "Entities/GameAppMouse.h"
#include "Framework/CEngine.h"

namespace {

// The scribble, relative to the blocker, y downward; point i comes 0.04 * i seconds in.
const float kBasePath[][2] = {
    {2.7983956f, 11.943962f},    {-14.7265215f, -18.129305f}, {-11.092824f, -54.332317f},
    {2.9794786f, -87.97221f},    {25.633444f, -116.512054f},  {56.304493f, -136.03607f},
    {92.0806f, -142.34624f},     {127.88158f, -135.66043f},   {151.36482f, -125.8609f},
    {173.12149f, -112.68348f},   {192.06952f, -95.73718f},    {206.75809f, -75.01359f},
    {215.58524f, -51.221455f},   {217.18616f, -25.903507f},   {210.6175f, -1.4321045f},
    {195.44493f, 18.787289f},    {172.91953f, 30.111599f},    {147.66763f, 29.787376f},
    {127.32497f, 22.253708f},    {110.53809f, 8.603157f},     {100.10838f, -10.345975f},
    {96.88233f, -31.775057f},    {99.89794f, -53.265892f},    {108.15632f, -73.34362f},
    {121.19777f, -90.69873f},    {138.76642f, -103.36321f},   {159.72624f, -108.582f},
    {178.34618f, -107.09959f},   {196.4159f, -102.291794f},   {213.64531f, -95.04331f},
    {229.90454f, -85.79819f},    {244.98817f, -74.741f},      {258.533f, -61.83753f},
    {269.7284f, -46.871334f},    {276.63763f, -29.567179f},   {275.11038f, -11.179542f},
    {263.56244f, 3.2778392f},    {247.17998f, 12.221795f},    {231.68694f, 15.738971f},
    {216.10445f, 13.0299225f},   {203.4537f, 3.5387278f},     {195.73459f, -10.319016f},
    {193.29553f, -26.010345f},   {196.49568f, -41.545223f},   {205.7489f, -54.37438f},
    {219.7193f, -61.824444f},    {235.49962f, -63.7327f},     {251.3055f, -61.738552f},
    {266.6006f, -57.237953f},    {281.30396f, -51.07475f},    {295.48166f, -43.732327f},
    {305.82407f, -36.53865f},    {314.13815f, -27.105747f},   {318.8823f, -15.498898f},
    {318.25592f, -3.0198863f},   {311.88602f, 7.725019f},     {301.55505f, 14.827345f},
    {289.42496f, 18.13784f},
};

const float kPi = 3.1415927f;

}  // namespace

CursorBlockerEntity::CursorBlockerEntity() {
    for (int i = 0; i < 8; ++i) m_paths.push_back(MakePath(static_cast<float>(i) * kPi / 4));
}

CursorBlockerEntity::~CursorBlockerEntity() {
    // The player never loses the mouse to a blocker that is gone.
    ReleasePointer();
}

CursorPath CursorBlockerEntity::MakePath(float angle) {
    CursorPath path;
    const int count = static_cast<int>(sizeof kBasePath / sizeof kBasePath[0]);
    path.reserve(count);
    for (int i = 0; i < count; ++i) {
        hgeVector point(kBasePath[i][0], kBasePath[i][1]);
        point.Rotate(angle);
        path.push_back(CursorPathPoint{point.x, point.y, 0.04f * static_cast<float>(i)});
    }
    return path;
}

bool CursorBlockerEntity::PathFitsScreen(const CursorPath& path, const hgeVector& origin) {
    if (!m_screenKnown) {
        m_screenKnown = true;
        if (TessikFramework::CEngine* engine = TessikFramework::GetEngine()) {
            m_screenWidth = engine->GetScreenWidth();
            m_screenHeight = engine->GetScreenHeight();
        }
    }
    for (const CursorPathPoint& point : path) {
        const float x = origin.x + point.x;
        const float y = origin.y + point.y;
        if (!(x >= 0 && x < m_screenWidth && y >= 0 && y < m_screenHeight)) return false;
    }
    return true;
}

void CursorBlockerEntity::Start() {
    const hgeVector origin(GetScrX(), GetScrY());
    std::vector<const CursorPath*> candidates;
    for (const CursorPath& path : m_paths) candidates.push_back(&path);
    while (!candidates.empty()) {
        const size_t index = static_cast<size_t>(std::rand()) % candidates.size();
        const CursorPath& path = *candidates[index];
        if (!PathFitsScreen(path, origin)) {
            candidates.erase(candidates.begin() + static_cast<long>(index));
            continue;
        }
        CAutoRegisterAnimationEffector* effector = CreateAnimationEffector();
        if (!effector) return;  // no entity manager to run a drag
        if (m_effector) m_effector->Destroy();
        m_effector = effector;
        m_effector->AttachTo(this);
        for (const CursorPathPoint& point : path) {
            m_effector->SetKey(TessikFramework::ET_X, point.time, origin.x + point.x);
            m_effector->SetKey(TessikFramework::ET_Y, point.time, origin.y + point.y);
        }
        m_effector->SetMode(TessikFramework::EM_ONCE);
        m_effector->Play();
        GetGameAppMouse()->SetSystemMousePosEnabled(false);
        m_pinning = true;
        return;
    }
}

void CursorBlockerEntity::Update(float) {
    IGameAppMouse* mouse = GetGameAppMouse();
    if (m_effector && !m_effector->IsPaused()) {
        mouse->SetMousePos(hgeVector(GetScrX(), GetScrY()));
        return;
    }
    mouse->SetSystemMousePosEnabled(true);
    m_pinning = false;
    const hgeVector pos = mouse->GetMousePos();
    SetScrXY(pos.x, pos.y);
}

void CursorBlockerEntity::Render() {}

void CursorBlockerEntity::Stop() {
    CEntity::Stop();
    // A stopped blocker is not updated, so it could never let the pointer go: the drag ends
    // here, and the blocker follows the free pointer again once it goes on.
    if (m_effector) m_effector->Destroy();
    m_effector = nullptr;
    ReleasePointer();
}

void CursorBlockerEntity::ReleasePointer() {
    if (m_pinning) GetGameAppMouse()->SetSystemMousePosEnabled(true);
    m_pinning = false;
}
