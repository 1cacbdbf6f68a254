// Smooths the time that frame work takes and turns it into an extra delay, so that a paced main
// loop runs at the highest whole frame rate the work allows instead of jittering between two.
#pragma once

class FrameTimeSmoother {
public:
    // elapsedMs: time spent on the last frame; fixedDelta: the loop's fixed frame time (ms).
    // Returns the milliseconds to add to the fixed frame time.
    int ComputeExtraDelay(unsigned elapsedMs, int fixedDelta);

    float Smoothed() const { return m_smoothed; }

    // The period (ms) of the highest whole frame rate not above 1000 / ms.
    static int WholeRatePeriod(int ms);

private:
    float m_smoothed = 0.0f;
};
