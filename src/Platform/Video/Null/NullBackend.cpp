/*
 * Stands in for a window and renderer by keeping everything in memory. State setters update the
 * current state, and Draw copies that state with its vertices into a batch while recording is on.
 * The call list keeps the order of the recorded calls and refers to batches by index. Events wait
 * in a queue until PollEvents, and time moves only through Sleep and AdvanceTime. The newest
 * instance is reachable through a global pointer.
 */
#include "Platform/Video/Null/NullBackend.h"

#include <algorithm>
#include <cstring>

#include "Platform/System/WindowFocus.h"

namespace Video {

namespace {
NullBackend* g_current = nullptr;
// Kept outside the class so that it can be set before the backend exists; the next Open uses it
// up.
bool g_failNextOpen = false;
}  // namespace

NullBackend::NullBackend() { g_current = this; }

NullBackend::~NullBackend() {
    // An older backend destroyed after a newer one was made must not clear the newer one's
    // pointer.
    if (g_current == this) g_current = nullptr;
}

NullBackend* NullBackend::Current() { return g_current; }

void NullBackend::FailNextOpen(bool fail) { g_failNextOpen = fail; }

bool NullBackend::Open(const WindowConfig& config) {
    if (g_failNextOpen) {
        g_failNextOpen = false;
        return false;
    }
    m_config = config;
    m_windowed = config.windowed;
    m_title = config.title;
    m_cursorShown = !config.hideMouse;
    m_open = true;
    ++m_paintBlackCount;  // a new window starts black
    Platform::SetWindowFocused(true);
    return true;
}

void NullBackend::Close() {
    m_open = false;
    Platform::SetWindowFocused(true);
    // The id counter is not reset, so an id from before the close does not come to name a texture
    // made after it.
    m_textures.clear();
    m_bound[0] = m_bound[1] = 0;
}

bool NullBackend::SetWindowed(bool windowed) {
    // Counted before the failure test, so refused attempts show too.
    ++m_setWindowedCount;
    if (m_setWindowedFails) return false;
    m_windowed = windowed;
    return true;
}

// The move is only queued; the engine sees it at its next PollEvents, like a move by the user.
void NullBackend::WarpMouse(float x, float y) {
    BackendEvent e;
    e.type = BackendEvent::MouseMove;
    e.x = x;
    e.y = y;
    m_pending.push_back(e);
}

void NullBackend::PollEvents(std::vector<BackendEvent>& out) {
    while (!m_pending.empty()) {
        const BackendEvent& e = m_pending.front();
        // As a real window's focus reaches the audio device when the events are read.
        if (e.type == BackendEvent::FocusGained) Platform::SetWindowFocused(true);
        if (e.type == BackendEvent::FocusLost) Platform::SetWindowFocused(false);
        // Copied out before the pop, since e refers to the queue's own front element.
        out.push_back(e);
        m_pending.pop_front();
    }
}

void NullBackend::Sleep(int ms) {
    if (ms > 0) m_timeUs += int64_t(ms) * 1000;
    // Runs after the clock has moved, and also for a sleep of zero or less.
    if (m_sleepHook) m_sleepHook();
}

void NullBackend::AdvanceTime(double ms) {
    // Rounds to whole microseconds: 16.6667 ms adds 16667. Negative steps are ignored, so the
    // clock never runs back.
    if (ms > 0) m_timeUs += int64_t(ms * 1000.0 + 0.5);
}

uint32_t NullBackend::CreateTexture(int width, int height, const uint32_t* argb) {
    // Zero is the failure value and also what BindTexture takes as no texture.
    if (width <= 0 || height <= 0) return 0;
    Texture& t = m_textures[m_nextTexture];
    t.width = width;
    t.height = height;
    t.argb.assign(size_t(width) * size_t(height), 0);
    // The source must hold width times height packed pixels; with null the texture stays all zero.
    if (argb) std::memcpy(t.argb.data(), argb, t.argb.size() * sizeof(uint32_t));
    return m_nextTexture++;
}

void NullBackend::UpdateTexture(uint32_t id, int x, int y, int width, int height, const uint32_t* argb,
                                int pitchPixels) {
    auto it = m_textures.find(id);
    if (it == m_textures.end() || !argb) return;
    Texture& t = it->second;
    // Counts the upload even when the rectangle lies wholly outside the texture.
    ++t.uploads;
    for (int row = 0; row < height; ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= t.height) continue;
        for (int col = 0; col < width; ++col) {
            int tx = x + col;
            if (tx < 0 || tx >= t.width) continue;
            // Pixels outside the texture are skipped, not shifted: with x = -1, source column 1
            // lands in texture column 0. The source steps by its own pitch, so with a pitch of 8,
            // row 2, column 3 is element 19.
            t.argb[size_t(ty) * t.width + tx] = argb[size_t(row) * pitchPixels + col];
        }
    }
}

void NullBackend::DeleteTexture(uint32_t id) {
    m_textures.erase(id);
    // Unbinds the texture from both stages, so later batches do not name a deleted id.
    for (uint32_t& b : m_bound)
        if (b == id) b = 0;
}

void NullBackend::BeginScene() {
    m_inScene = true;
    ++m_scenes;
    if (m_recording) m_calls.push_back({Call::BeginScene});
}

void NullBackend::Clear(uint32_t argb) {
    m_lastClear = argb;
    // The colour is stored as a signed int, so one with full alpha reads as negative.
    if (m_recording) m_calls.push_back({Call::Clear, int(argb)});
}

void NullBackend::EndScene() {
    m_inScene = false;
    if (m_recording) m_calls.push_back({Call::EndScene});
}

void NullBackend::SetRenderState(RenderState state, int value) {
    // Kept up to date even while not recording, so that a recording begun later starts from the
    // true state.
    m_states[static_cast<int>(state)] = value;
    if (!m_recording) return;
    m_stateChanges.push_back({state, value});
    m_calls.push_back({Call::SetState, static_cast<int>(state), value});
}

void NullBackend::BindTexture(int stage, uint32_t id) {
    if (stage < 0 || stage > 1) return;
    m_bound[stage] = id;
    if (m_recording) m_calls.push_back({Call::Bind, stage, int(id)});
}

void NullBackend::SetTextureTransform(int stage, const float* matrix16) {
    // Logged for whatever stage is given, but only stage 1's matrix is stored below.
    if (m_recording) m_calls.push_back({Call::Transform, stage, matrix16 ? 1 : 0});
    if (stage != 1) return;
    m_hasTransform1 = matrix16 != nullptr;
    if (matrix16)
        std::copy(matrix16, matrix16 + 16, m_transform1.begin());
    else
        m_transform1 = {};
}

void NullBackend::SetScissor(bool enabled, int x, int y, int width, int height) {
    m_scissor = enabled;
    m_sx = x;
    m_sy = y;
    m_sw = width;
    m_sh = height;
    if (m_recording) m_calls.push_back({Call::Scissor, enabled ? 1 : 0});
}

void NullBackend::Draw(int primType, const hgeVertex* vertices, int primCount) {
    // Both counters run whether or not recording is on.
    ++m_drawCount;
    if (primCount > 0) m_primitiveCount += primCount;
    if (!m_recording) return;
    Batch b;
    b.primType = primType;
    b.primCount = primCount;
    b.texture = m_bound[0];
    b.texture2 = m_bound[1];
    b.states = m_states;
    b.scissor = m_scissor;
    b.scissorX = m_sx;
    b.scissorY = m_sy;
    b.scissorW = m_sw;
    b.scissorH = m_sh;
    b.hasTransform1 = m_hasTransform1;
    b.transform1 = m_transform1;
    b.scene = m_scenes;
    // primType doubles as the number of vertices per primitive, so 5 quads copy 20 vertices. The
    // copy lets the caller reuse its buffer.
    if (vertices && primCount > 0) b.vertices.assign(vertices, vertices + size_t(primCount) * primType);
    // Must come before the batch is added: the size at this point is the index the batch will get.
    m_calls.push_back({Call::Draw, int(m_batches.size())});
    m_batches.push_back(std::move(b));
}

bool NullBackend::ReadPixels(std::vector<uint32_t>& argb, int& width, int& height) {
    if (!m_open) return false;
    // Nothing is rasterised: the frame is the last clear colour.
    width = m_config.width;
    height = m_config.height;
    argb.assign(size_t(width) * size_t(height), m_lastClear);
    return true;
}

// All three lists go together, since Draw calls hold indices into the batches. Counters, textures
// and current states stay.
void NullBackend::ClearRecords() {
    m_batches.clear();
    m_stateChanges.clear();
    m_calls.clear();
}

// The pointer is good only until DeleteTexture or Close drops the texture.
const NullBackend::Texture* NullBackend::FindTexture(uint32_t id) const {
    auto it = m_textures.find(id);
    return it == m_textures.end() ? nullptr : &it->second;
}

std::unique_ptr<Backend> CreateNullBackend() { return std::unique_ptr<Backend>(new NullBackend()); }

}  // namespace Video
