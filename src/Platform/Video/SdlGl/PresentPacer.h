// Holds presents to the display's refresh rate where the driver's present does not wait for it.
// The backend asks the driver to wait (swap interval); a software driver on a virtual display
// (Xvfb, an offscreen surface) returns from every present at once, and the engine, which draws
// unpaced, would then burn a core or more on frames nobody can see. Whether the present waits is
// measured, not guessed from the driver's name: presents coming back much faster than the refresh,
// several in a row, turn the pacer on, and from then on it sleeps each frame up to its slot.
#pragma once

#include <functional>

namespace Video {

class PresentPacer {
public:
    // Seconds on a steady clock; a sleep of the given seconds.
    using Now = std::function<double()>;
    using Sleep = std::function<void(double)>;

    // Presents closer together than this share of the period count as not waited for.
    static constexpr double kFastShare = 0.75;
    // This many fast presents in a row: the driver does not wait (a queue of two or three frames
    // that a waiting driver lets through after a stall is no sign).
    static constexpr int kFastInARow = 10;
    static constexpr double kUnknownRefreshHz = 60.0;

    PresentPacer(Now now, Sleep sleep) : m_now(std::move(now)), m_sleep(std::move(sleep)) {}

    // Measures again from the next present: a new window, another mode or display. refreshHz 0 or
    // less: unknown. Off (benchmarks drawing as fast as they can): never sleeps.
    void Start(double refreshHz, bool on);
    // After every present of a frame.
    void FramePresented();

    bool IsPacing() const { return m_pacing; }
    double Period() const { return m_period; }

private:
    Now m_now;
    Sleep m_sleep;
    bool m_on = false;
    double m_period = 1.0 / kUnknownRefreshHz;
    bool m_pacing = false;
    bool m_havePrevious = false;
    double m_previous = 0;
    int m_fastInARow = 0;
    double m_deadline = 0;  // when the last paced frame's slot ended
};

}  // namespace Video
