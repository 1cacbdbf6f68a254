/*
 * Moves a music stream's volume one step per Update: toward music volume times the track's factor
 * while playing, or down to kMinVolume and then a stop while stopping. Play and Stop choose the
 * path by setting the two flags, so after Stop the stream stays audible until later Update calls
 * bring it down.
 */
#include "Framework/MusicTrack.h"

#include <algorithm>

#include "Framework/AudioManager.h"

namespace TessikFramework {

CMusicTrack::CMusicTrack(const std::string& name, audiere::OutputStream* stream, AudioManager* owner)
    : CTrack(name, owner), m_stream(stream) {}

CMusicTrack::~CMusicTrack() = default;

void CMusicTrack::Update(float dt) {
    // At dt 0.05 the step is 0.01, so a fade from 0.5 to 0.3 takes about one second.
    const float step = kFadePerSecond * dt;
    if (m_playing) {
        const float target = m_owner->GetMusicVolume() * m_volume;
        float v = m_stream->getVolume();
        if (target > v) {
            v = m_fade ? std::min(v + step, target) : target;
            m_stream->setVolume(v);
        }
        if (target < v) {
            v = m_fade ? std::max(v - step, target) : target;
            m_stream->setVolume(v);
        }
    }
    if (m_stopping) {
        float v = m_stream->getVolume();
        if (v > kMinVolume) {
            v = m_fade ? std::max(v - step, kMinVolume) : kMinVolume;
            m_stream->setVolume(v);
        }
        // Tested after the step, so the update that reaches the floor also stops the stream.
        if (v <= kMinVolume) {
            m_stream->stop();
            m_stopping = false;
        }
    }
}

void CMusicTrack::SetVolume(float v) {
    CTrack::SetVolume(v);
    m_stream->setVolume(m_owner->GetMusicVolume() * m_volume);
}

void CMusicTrack::Play() {
    m_playing = true;
    m_stopping = false;
    if (m_stream->isPlaying()) return;
    m_stream->setRepeat(true);
    m_stream->setVolume(kMinVolume);
    m_stream->play();
}

void CMusicTrack::Stop() {
    m_playing = false;
    m_stopping = true;
}

}  // namespace TessikFramework
