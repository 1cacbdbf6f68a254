/*
 * Plays a sound at sound volume times the track's factor, without fades, and repeats it by having
 * Update restart a looping stream that has ended.
 */
#include "Framework/SoundTrack.h"

#include "Framework/AudioManager.h"

namespace TessikFramework {

CSoundTrack::CSoundTrack(const std::string& name, audiere::OutputStream* stream, AudioManager* owner)
    : CTrack(name, owner), m_stream(stream) {}

CSoundTrack::~CSoundTrack() = default;

void CSoundTrack::Update(float /*dt*/) {
    if (m_loop && !m_stream->isPlaying()) Play(true);
}

void CSoundTrack::SetVolume(float v) {
    CTrack::SetVolume(v);
    m_stream->setVolume(m_owner->GetSoundVolume() * m_volume);
}

void CSoundTrack::Play(bool loop) {
    m_loop = loop;
    m_stream->setVolume(m_owner->GetSoundVolume() * m_volume);
    m_stream->play();
}

void CSoundTrack::Stop() {
    m_stream->stop();
    // With the flag cleared, the next Update does not start the stream again.
    m_loop = false;
}

}  // namespace TessikFramework
