#include "Platform/Video/SdlGl/PresentPacer.h"

namespace Video {

void PresentPacer::Start(double refreshHz, bool on) {
    m_on = on;
    m_period = 1.0 / (refreshHz > 0 ? refreshHz : kUnknownRefreshHz);
    m_pacing = false;
    m_havePrevious = false;
    m_fastInARow = 0;
}

void PresentPacer::FramePresented() {
    if (!m_on) return;
    const double now = m_now();
    if (!m_pacing) {
        if (m_havePrevious && now - m_previous < m_period * kFastShare)
            m_fastInARow++;
        else
            m_fastInARow = 0;
        m_previous = now;
        m_havePrevious = true;
        if (m_fastInARow < kFastInARow) return;
        m_pacing = true;
        m_deadline = now;
    }
    // Slots follow each other, so a sleep that ends late is made up by the next one; a frame that
    // overran its slot starts the count again from now, without a burst of frames to catch up.
    m_deadline += m_period;
    if (m_deadline <= now) {
        m_deadline = now;
        return;
    }
    m_sleep(m_deadline - now);
}

}  // namespace Video
