/*
 * Bounds the frames a GL driver can have queued by fencing presented frames and waiting on the
 * oldest fence. LoadFromContext looks up the sync entry points and installs wrappers around them,
 * or leaves the throttle off. After each present, FramePresented adds fences at the back of
 * m_pending and retires them from the front. Loading needs a current GL context, and Reset has to
 * run while that context still exists.
 */
#include "Platform/Video/SdlGl/FrameThrottle.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>

namespace Video {

namespace {

// Own signatures: GL 2.1 headers need not declare the sync entry points.
typedef struct SyncObject* SyncHandle;
typedef SyncHandle(APIENTRY* FenceSyncFn)(GLenum, GLbitfield);
typedef GLenum(APIENTRY* ClientWaitSyncFn)(SyncHandle, GLbitfield, unsigned long long);
typedef void(APIENTRY* DeleteSyncFn)(SyncHandle);

const GLenum kSyncGpuCommandsComplete = 0x9117;
const GLbitfield kSyncFlushCommandsBit = 0x00000001;
const GLenum kAlreadySignaled = 0x911A;
const GLenum kConditionSatisfied = 0x911C;

// Fences holds plain function pointers, which carry no state, so the wrappers below reach the
// entry points through these globals, shared by every throttle in the process.
FenceSyncFn g_fenceSync = nullptr;
ClientWaitSyncFn g_clientWaitSync = nullptr;
DeleteSyncFn g_deleteSync = nullptr;

void* CreateGlFence() { return g_fenceSync(kSyncGpuCommandsComplete, 0); }

bool WaitGlFence(void* fence, unsigned long long timeoutNs) {
    // The flush bit submits the fence itself; left in an unsent command queue it might not signal
    // before the timeout.
    const GLenum result = g_clientWaitSync(static_cast<SyncHandle>(fence), kSyncFlushCommandsBit, timeoutNs);
    return result == kAlreadySignaled || result == kConditionSatisfied;
}

void DestroyGlFence(void* fence) { g_deleteSync(static_cast<SyncHandle>(fence)); }

bool ContextHasSync() {
    if (SDL_GL_ExtensionSupported("GL_ARB_sync")) return true;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    // "3.2", "3.3 (Compatibility Profile) Mesa ..."; an OpenGL ES string starts with a word.
    if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
    return major > 3 || (major == 3 && minor >= 2);
}

}  // namespace

bool FrameThrottle::LoadFromContext() {
    Reset();
    Fences fences;
    if (ContextHasSync()) {
        g_fenceSync = reinterpret_cast<FenceSyncFn>(SDL_GL_GetProcAddress("glFenceSync"));
        g_clientWaitSync = reinterpret_cast<ClientWaitSyncFn>(SDL_GL_GetProcAddress("glClientWaitSync"));
        g_deleteSync = reinterpret_cast<DeleteSyncFn>(SDL_GL_GetProcAddress("glDeleteSync"));
        if (g_fenceSync && g_clientWaitSync && g_deleteSync) {
            fences.create = CreateGlFence;
            fences.wait = WaitGlFence;
            fences.destroy = DestroyGlFence;
        }
    }
    m_fences = fences;
    return IsOn();
}

void FrameThrottle::SetFences(const Fences& fences) {
    Reset();
    m_fences = fences;
}

void FrameThrottle::FramePresented() {
    if (!IsOn()) return;
    if (++m_unmarked < m_framesPerFence) return;
    m_unmarked = 0;
    if (void* fence = m_fences.create()) m_pending.push_back(fence);
    // With framesAhead 3 and framesPerFence 2, one fence stands for 2 frames and stays; a second
    // makes 4 > 3, so the oldest is waited for and removed.
    while (int(m_pending.size()) * m_framesPerFence > m_framesAhead) {
        void* oldest = m_pending.front();
        m_pending.pop_front();
        // A frame that takes this long is not held to: the game must never hang on its driver.
        m_fences.wait(oldest, 1000000000ull);
        m_fences.destroy(oldest);
    }
}

void FrameThrottle::Reset() {
    // Pending fences go first, while the destroy function that made their removal possible is
    // still set.
    if (m_fences.destroy) {
        for (void* fence : m_pending) m_fences.destroy(fence);
    }
    m_pending.clear();
    m_unmarked = 0;
    m_fences = Fences();
}

}  // namespace Video
