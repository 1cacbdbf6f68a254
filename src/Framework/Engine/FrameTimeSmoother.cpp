#include "Framework/Engine/FrameTimeSmoother.h"

int FrameTimeSmoother::WholeRatePeriod(int ms) {
    if (ms <= 0) return 0;
    // Slower than one frame a second there is no whole rate to round to: keep the time itself.
    if (ms > 1000) return ms;
    return 1000 / (1000 / ms);
}

int FrameTimeSmoother::ComputeExtraDelay(unsigned elapsedMs, int fixedDelta) {
    const float d = static_cast<float>(elapsedMs);
    const float a = m_smoothed;
    float w;
    if (a * 1.1f < d && a > 15.0f)
        w = 0.4f;  // clearly slower than usual: follow quickly
    else if (a > d && a * 0.75f < d)
        w = 0.001f;  // a little faster: hardly move, so the rate stays steady
    else
        w = 0.05f;
    m_smoothed = a + w * (d - a);

    const int whole = m_smoothed < 2.0e9f ? static_cast<int>(m_smoothed) : 2000000000;
    const int g = WholeRatePeriod(whole);
    return g > fixedDelta ? g - fixedDelta : 0;
}
