// Test fixture: the engine interface started on the recording Null backend.
//
//   TestSupport::NullEngine engine;             // hgeCreate + System_Initiate on Null
//   engine.OnRender([&] { sprite.Render(10, 20); });
//   engine.Click(100, 200);                     // press next frame, release the frame after
//   engine.RunFrames(3, [&](int frame) { ... }); // the real main loop, 3 frames
//   auto quads = engine.Quads();                // what was drawn, with the render states
//
// Time is virtual: by default every frame lasts exactly 10 ms (Timer_GetDelta() == 0.01f), set
// through HGE_FPS = 100; the test may move the clock itself with AdvanceTime. Input is delivered
// frame by frame: events queued with Inject(event, n) reach the engine before the n-th next frame
// (0 = the next one). Each fixture has its own temporary folder (removed at the end) with the
// engine log "engine.log" and the settings file "engine.ini" in it. Only one fixture may live at
// a time (the engine object is process-wide), and the engine object is deleted with it.
//
// A lost focus suspends frames (unless HGE_DONTSUSPEND is set). While suspended, the events
// scheduled for later frames arrive one slot per sleep of the engine; when nothing is scheduled
// any more, the fixture reports a failure and gives the focus back, so a test never hangs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Framework/Engine/HGE_Impl.h"
#include "Platform/Video/Null/NullBackend.h"

namespace TestSupport {

// One drawn quad with what it was drawn with.
struct DrawnQuad {
    hgeVertex v[4];
    uint32_t tex = 0, tex2 = 0;
    int srcBlend = 0, destBlend = 0, stage0ColorOp = 0;
    bool zWrite = false;
    int scene = 0;
};

class NullEngine {
public:
    struct Options {
        int width = 1024;
        int height = 768;
        bool windowed = true;
        bool hideMouse = true;
        int fps = 100;          // HGE_FPS; 100 gives frames of 10 ms of virtual time
        bool initiate = true;   // false: states can still be set before calling Initiate()
    };

    NullEngine();
    explicit NullEngine(const Options& options);
    ~NullEngine();
    NullEngine(const NullEngine&) = delete;
    NullEngine& operator=(const NullEngine&) = delete;

    HGE* hge() const { return m_hge; }
    HGE_Impl* impl() const { return m_impl; }
    // The live backend (valid after a successful Initiate).
    Video::NullBackend& backend() const;
    bool Initiate();

    // The temporary folder, a path in it, and a file written there (returns its path).
    const std::string& Dir() const { return m_dir; }
    std::string Path(const std::string& name) const { return m_dir + "/" + name; }
    std::string WriteFile(const std::string& name, const std::string& bytes) const;
    std::string WriteFile(const std::string& name, const std::vector<unsigned char>& bytes) const;

    std::string LogText() const;
    bool LogContains(const std::string& text) const;

    // Input. Each call queues events for the next frame (or later, where said).
    void Inject(const Video::BackendEvent& event, int frameOffset = 0);
    void MouseMove(float x, float y, int frameOffset = 0);
    void MouseDown(int button = HGEK_LBUTTON, int frameOffset = 0);
    void MouseUp(int button = HGEK_LBUTTON, int frameOffset = 0);
    void Wheel(int steps, int frameOffset = 0);
    // Move and press in the next frame, release in the frame after.
    void Click(float x, float y, int button = HGEK_LBUTTON);
    void KeyDown(int key, int frameOffset = 0, bool repeat = false);
    void KeyUp(int key, int frameOffset = 0);
    // Press in the next frame, release in the frame after.
    void Key(int key);
    // Typed text (UTF-8), as the window system delivers it after a key press.
    void Type(const std::string& utf8, int frameOffset = 0);
    void Focus(bool gained, int frameOffset = 0);
    void CloseWindow(int frameOffset = 0);

    // Runs the engine's main loop for count frames (fewer when a frame function ends it).
    // With onFrame, it is the frame function meanwhile (the previous one is restored after);
    // without, whatever the test installed runs (or nothing). Returns the frames run.
    int RunFrames(int count, const std::function<void(int frame)>& onFrame = {});
    // Installs a render function that wraps draw in Gfx_BeginScene / Gfx_EndScene; an empty
    // function removes it.
    void OnRender(const std::function<void()>& draw);
    // Draws once outside the main loop: Gfx_BeginScene, draw, Gfx_EndScene.
    void DrawScene(const std::function<void()>& draw);

    void AdvanceTime(double ms) { backend().AdvanceTime(ms); }

    // Records of the backend since the last ClearRecords.
    const std::vector<Video::NullBackend::Batch>& Batches() const { return backend().Batches(); }
    std::vector<DrawnQuad> Quads() const;
    void ClearRecords() { backend().ClearRecords(); }

private:
    void DeliverScheduled();
    void OnBackendSleep();
    static bool FrameTrampoline();
    static bool RenderTrampoline();

    Options m_options;
    std::string m_dir;
    HGE* m_hge = nullptr;
    HGE_Impl* m_impl = nullptr;
    std::vector<std::vector<Video::BackendEvent>> m_schedule;  // [0] = next frame
    std::function<void(int)> m_onFrame;
    std::function<void()> m_draw;
    int m_frameIndex = 0;
    bool m_running = false;
    int m_suspendedSleeps = 0;
};

}  // namespace TestSupport
