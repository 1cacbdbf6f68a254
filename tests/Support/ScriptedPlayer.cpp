/*
 * Lets a program and a player's script take turns on two threads, with one mutex and condition
 * variable guarding whose turn it is. The program's side comes in through the backend's sleep
 * hook, which counts frames and hands over once the frames the script asked for have passed. The
 * script's side comes in through Frames, on which the timed waits, clicks and key presses are
 * built. Input calls only queue events in the backend, so they act once the script gives its turn
 * away.
 */
#include "Support/ScriptedPlayer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "Platform/Video/Null/NullBackend.h"

namespace TestSupport {

namespace {

// After the script, a program that ignores this many close requests has hung.
constexpr int kCloseFrames = 2000;

}  // namespace

// At least 1 ms, since OnSleep advances the clock by the frame length less the 1 ms already slept.
ScriptedPlayer::ScriptedPlayer(double frameMs) : m_frameMs(frameMs < 1 ? 1 : frameMs) {}

int ScriptedPlayer::Play(const std::function<int()>& program, const std::function<void(ScriptedPlayer&)>& script) {
    std::thread player([this, &script] {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_turn == Turn::Player; });
        // False when the program returned before its first sleep; the script is then skipped.
        const bool run = !m_ended;
        lock.unlock();
        if (run) script(*this);
        lock.lock();
        m_scriptDone = true;
        m_turn = Turn::Program;
        m_changed.notify_all();
    });
    const int result = program();
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Set before the turn is handed over, so a script still waiting in Frames wakes, gets
        // false and can run to its end; without that handover, join would block forever.
        m_ended = true;
        if (!m_scriptDone) {
            m_turn = Turn::Player;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_scriptDone; });
        }
    }
    player.join();
    return result;
}

void ScriptedPlayer::Attach() {
    m_backend = Video::NullBackend::Current();
    if (m_backend) m_backend->SetSleepHook([this] { OnSleep(); });
}

void ScriptedPlayer::Detach() {
    if (m_backend) m_backend->SetSleepHook(nullptr);
    m_backend = nullptr;
}

void ScriptedPlayer::GiveTurn(Turn to, std::unique_lock<std::mutex>& lock) {
    m_turn = to;
    m_changed.notify_all();
    const Turn mine = to == Turn::Player ? Turn::Program : Turn::Player;
    m_changed.wait(lock, [this, mine] { return m_turn == mine || (mine == Turn::Program && m_scriptDone); });
}

// Between two frames: the engine slept 1 ms; the rest of the frame passes here.
void ScriptedPlayer::OnSleep() {
    if (!m_backend) return;
    m_backend->AdvanceTime(m_frameMs - 1);
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_started) {
        // The first sleep only starts the script and is not counted as a frame.
        m_started = true;
        GiveTurn(Turn::Player, lock);
        return;
    }
    ++m_framesRun;
    if (m_scriptDone) {
        if (++m_closingFrames > kCloseFrames) {
            std::fprintf(stderr, "ScriptedPlayer: the program does not end after its script\n");
            std::_Exit(124);
        }
        Video::BackendEvent close;
        close.type = Video::BackendEvent::CloseRequested;
        m_backend->InjectEvent(close);
        return;
    }
    // After Frames(3) the count goes 3, 2, 1, 0, and the third sleep wakes the script.
    if (--m_framesLeft > 0) return;
    GiveTurn(Turn::Player, lock);
}

bool ScriptedPlayer::Frames(int count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_ended) return false;
    if (count <= 0) return true;
    m_framesLeft = count;
    GiveTurn(Turn::Program, lock);
    return !m_ended;
}

bool ScriptedPlayer::Seconds(double seconds) {
    // Rounded to whole frames: at 10 ms, 0.5 s is 50 frames, while 0.004 s is none and returns
    // without giving up the turn.
    return Frames(static_cast<int>(std::lround(seconds * 1000.0 / m_frameMs)));
}

bool ScriptedPlayer::WaitFor(const std::function<bool()>& condition, double maxSeconds) {
    // Rounded up: at 10 ms, 0.025 s allows 3 frames and so up to 4 checks of the condition.
    const int limit = static_cast<int>(std::ceil(maxSeconds * 1000.0 / m_frameMs));
    for (int frame = 0;; ++frame) {
        if (m_ended) return false;
        if (condition()) return true;
        if (frame >= limit || !Frames(1)) return false;
    }
}

void ScriptedPlayer::Send(const Video::BackendEvent& event) {
    if (m_backend && !m_ended) m_backend->InjectEvent(event);
}

void ScriptedPlayer::MoveTo(float x, float y) {
    Video::BackendEvent e;
    e.type = Video::BackendEvent::MouseMove;
    e.x = x;
    e.y = y;
    Send(e);
}

void ScriptedPlayer::Press(int button) {
    Video::BackendEvent e;
    e.type = Video::BackendEvent::MouseButtonDown;
    e.key = button;
    Send(e);
}

void ScriptedPlayer::Release(int button) {
    Video::BackendEvent e;
    e.type = Video::BackendEvent::MouseButtonUp;
    e.key = button;
    Send(e);
}

bool ScriptedPlayer::Click(float x, float y) {
    MoveTo(x, y);
    Press();
    if (!Frames(1)) return false;
    Release();
    return Frames(1);
}

bool ScriptedPlayer::Key(int virtualKey) {
    Video::BackendEvent e;
    e.type = Video::BackendEvent::KeyDown;
    e.key = virtualKey;
    Send(e);
    if (!Frames(1)) return false;
    e.type = Video::BackendEvent::KeyUp;
    Send(e);
    return Frames(1);
}

}  // namespace TestSupport
