// A scripted player for a program that runs its own main loop on the Null backend (the game
// application's Run): the program runs on the calling thread and the player's script on a thread
// of its own, and the two take strict turns at every frame boundary (the backend's sleep between
// frames). Only one of them runs at any time, so the script may look at the program's objects
// and the play is as deterministic as one thread.
//
//   TestSupport::ScriptedPlayer player(10);           // frames of 10 ms of virtual time
//   int status = player.Play([&] { ...Init...; player.Attach(); app->Run(); player.Detach(); ... },
//                            [&](TestSupport::ScriptedPlayer& p) {
//                                p.Click(100, 200);      // press now, release next frame
//                                p.WaitFor([] { return ...; }, 5);
//                            });
//
// Input reaches the engine at the start of the next frame. Each sleep of the engine counts as a
// frame, so a play that loses the window's focus (frames suspended) counts its sleeps. When the
// script ends while the program still runs, the player asks the window to close on every frame
// until the loop ends.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Video/Backend.h"

namespace Video {
class NullBackend;
}

namespace TestSupport {

class ScriptedPlayer {
public:
    explicit ScriptedPlayer(double frameMs);
    ScriptedPlayer(const ScriptedPlayer&) = delete;
    ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

    // Runs program on this thread and script on the player's thread; answers program's result.
    // The program calls Attach once the Null backend is open and then enters its main loop; the
    // script starts at the loop's first frame boundary.
    int Play(const std::function<int()>& program, const std::function<void(ScriptedPlayer&)>& script);
    // Takes over the live Null backend's sleep hook; Detach gives it back before the program
    // shuts the backend down (the script waits meanwhile).
    void Attach();
    void Detach();

    // For the script. Each answers false once the program's loop has ended.
    bool Frames(int count);
    bool Seconds(double seconds);
    // Runs frames until condition holds after a frame (checked first before any frame); false
    // when it does not within the time or the loop ended.
    bool WaitFor(const std::function<bool()>& condition, double maxSeconds);

    void MoveTo(float x, float y);
    void Press(int button = 1);
    void Release(int button = 1);
    // Over the point and pressed in the next frame, released in the frame after (two frames run).
    bool Click(float x, float y);
    // Pressed in the next frame, released in the frame after (two frames run).
    bool Key(int virtualKey);
    void Send(const Video::BackendEvent& event);

    bool Ended() const { return m_ended; }
    int FramesRun() const { return m_framesRun; }
    double VirtualSeconds() const { return m_framesRun * m_frameMs / 1000.0; }

private:
    enum class Turn { Program, Player };

    void OnSleep();
    void GiveTurn(Turn to, std::unique_lock<std::mutex>& lock);

    double m_frameMs;
    Video::NullBackend* m_backend = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Turn m_turn = Turn::Program;
    bool m_started = false;
    bool m_scriptDone = false;
    bool m_ended = false;
    int m_framesLeft = 0;
    int m_framesRun = 0;
    int m_closingFrames = 0;
};

}  // namespace TestSupport
