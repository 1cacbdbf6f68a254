// A backend with no window and no GL, for tests and tools. It records what the engine asks of
// it (every draw with the render states in force, every state change, texture binding, scissor
// and texture transform), keeps textures on the CPU, hands out events that a test injected, and
// runs on a virtual clock that only Sleep and the test move forward.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Engine/hge.h"
#include "Platform/Video/Backend.h"

namespace Video {

constexpr int kRenderStateCount = static_cast<int>(RenderState::Stage1AddressClamp) + 1;

class NullBackend : public Backend {
public:
    // One draw call: what was drawn and every render state in force at that moment.
    struct Batch {
        int primType = 0;   // 2 lines, 3 triangles, 4 quads
        int primCount = 0;
        uint32_t texture = 0;   // stage 0 (engine texture handle)
        uint32_t texture2 = 0;  // stage 1
        std::array<int, kRenderStateCount> states{};
        bool scissor = false;   // false: the whole screen
        int scissorX = 0, scissorY = 0, scissorW = 0, scissorH = 0;
        bool hasTransform1 = false;  // stage-1 texture transform set (not identity)
        std::array<float, 16> transform1{};
        int scene = 0;  // number of the BeginScene this draw belongs to (1 = first)
        std::vector<hgeVertex> vertices;

        int State(RenderState s) const { return states[static_cast<int>(s)]; }
    };

    struct StateChange {
        RenderState state;
        int value;
    };

    // Everything the engine called, in order (textures, draws and the window excepted).
    struct Call {
        enum Kind { SetState, Bind, Transform, Scissor, Draw, Clear, BeginScene, EndScene };
        Kind kind;
        int a = 0, b = 0;  // SetState: state, value; Bind: stage, texture; Draw: batch index;
                           // Clear: colour; Scissor: enabled
    };

    struct Texture {
        int width = 0, height = 0;
        std::vector<uint32_t> argb;
        int uploads = 0;  // UpdateTexture calls
    };

    NullBackend();
    ~NullBackend() override;

    // The live instance the engine created last (null when none).
    static NullBackend* Current();
    // The next Open answers false (for start-up failure tests); cleared by that Open.
    static void FailNextOpen(bool fail);

    // Backend
    bool Open(const WindowConfig& config) override;
    void Close() override;
    bool IsOpen() const override { return m_open; }
    bool SetWindowed(bool windowed) override;
    void SetTitle(const std::string& utf8) override { m_title = utf8; }
    void Minimize() override { ++m_minimizeCount; }
    void PaintBlack() override { ++m_paintBlackCount; }
    void* NativeWindow() override { return m_open ? this : nullptr; }
    void ShowCursor(bool show) override { m_cursorShown = show; }
    void SetCursor(void* cursor) override { m_cursor = cursor; }
    void WarpMouse(float x, float y) override;
    void PollEvents(std::vector<BackendEvent>& out) override;
    std::string RendererName() override { return m_open ? "Null" : ""; }
    double GetTime() override { return m_timeUs / 1e6; }
    void Sleep(int ms) override;
    uint32_t CreateTexture(int width, int height, const uint32_t* argb) override;
    void UpdateTexture(uint32_t id, int x, int y, int width, int height, const uint32_t* argb,
                       int pitchPixels) override;
    void DeleteTexture(uint32_t id) override;
    void BeginScene() override;
    void Clear(uint32_t argb) override;
    void EndScene() override;
    void SetRenderState(RenderState state, int value) override;
    void BindTexture(int stage, uint32_t id) override;
    void SetTextureTransform(int stage, const float* matrix16) override;
    void SetScissor(bool enabled, int x, int y, int width, int height) override;
    void Draw(int primType, const hgeVertex* vertices, int primCount) override;
    bool ReadPixels(std::vector<uint32_t>& argb, int& width, int& height) override;
    std::string GetClipboardText() override { return m_clipboard; }

    // Test controls. A focus event, once polled, also sets Platform::IsWindowFocused, as the
    // SDL window's do.
    void InjectEvent(const BackendEvent& event) { m_pending.push_back(event); }
    // What the clipboard holds from now on (8-bit text; empty: nothing).
    void InjectClipboardText(const std::string& text) { m_clipboard = text; }
    size_t PendingEvents() const { return m_pending.size(); }
    void AdvanceTime(double ms);
    double TimeMs() const { return m_timeUs / 1000.0; }
    void SetSetWindowedFails(bool fail) { m_setWindowedFails = fail; }
    // Called after every Sleep (the engine sleeps while it waits for the next frame or while
    // suspended), so a test fixture can react to an engine that would otherwise wait forever.
    void SetSleepHook(std::function<void()> hook) { m_sleepHook = std::move(hook); }

    // Records. Long runs (benchmarks, whole-game tests) may switch recording off: draws and
    // primitives are then only counted.
    void SetRecording(bool on) { m_recording = on; }
    long long DrawCount() const { return m_drawCount; }
    long long PrimitiveCount() const { return m_primitiveCount; }
    const std::vector<Batch>& Batches() const { return m_batches; }
    const std::vector<StateChange>& StateChanges() const { return m_stateChanges; }
    const std::vector<Call>& Calls() const { return m_calls; }
    void ClearRecords();
    int CurrentState(RenderState s) const { return m_states[static_cast<int>(s)]; }
    uint32_t BoundTexture(int stage) const { return stage == 0 ? m_bound[0] : m_bound[1]; }

    // Textures (null when the id is unknown)
    const Texture* FindTexture(uint32_t id) const;
    size_t TextureCount() const { return m_textures.size(); }

    // Window
    const WindowConfig& Config() const { return m_config; }
    bool Windowed() const { return m_windowed; }
    int SetWindowedCount() const { return m_setWindowedCount; }
    int MinimizeCount() const { return m_minimizeCount; }
    int PaintBlackCount() const { return m_paintBlackCount; }
    bool CursorShown() const { return m_cursorShown; }
    void* Cursor() const { return m_cursor; }
    const std::string& Title() const { return m_title; }
    int ScenesPresented() const { return m_scenes; }
    uint32_t LastClear() const { return m_lastClear; }

private:
    bool m_open = false;
    WindowConfig m_config;
    bool m_windowed = true;
    bool m_setWindowedFails = false;
    int m_setWindowedCount = 0;
    int m_minimizeCount = 0;
    int m_paintBlackCount = 0;
    bool m_cursorShown = true;
    void* m_cursor = nullptr;
    std::string m_title;
    int64_t m_timeUs = 0;
    std::deque<BackendEvent> m_pending;
    std::string m_clipboard;
    std::function<void()> m_sleepHook;

    std::map<uint32_t, Texture> m_textures;
    uint32_t m_nextTexture = 1;
    uint32_t m_bound[2] = {0, 0};
    std::array<int, kRenderStateCount> m_states{};
    bool m_scissor = false;
    int m_sx = 0, m_sy = 0, m_sw = 0, m_sh = 0;
    bool m_hasTransform1 = false;
    std::array<float, 16> m_transform1{};
    bool m_inScene = false;
    int m_scenes = 0;
    uint32_t m_lastClear = 0xFF000000;

    bool m_recording = true;
    long long m_drawCount = 0, m_primitiveCount = 0;
    std::vector<Batch> m_batches;
    std::vector<StateChange> m_stateChanges;
    std::vector<Call> m_calls;
};

// Factory for SetBackendFactory.
std::unique_ptr<Backend> CreateNullBackend();

}  // namespace Video
