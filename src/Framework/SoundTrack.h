// A sound effect: decoded whole into memory when loaded, played at the sound master volume.
#pragma once

#include "Framework/Track.h"
#include "Platform/Audio/audiere.h"

namespace TessikFramework {

class CSoundTrack : public CTrack {
public:
    CSoundTrack(const std::string& name, audiere::OutputStream* stream, AudioManager* owner);
    ~CSoundTrack() override;

    // Restarts a looping sound whose stream has ended.
    void Update(float dt) override;
    // Also sets the stream to factor x sound volume at once.
    void SetVolume(float v) override;

    // Stream volume from the sound master and the factor, then start (a paused stream resumes).
    void Play(bool loop);
    // Stops the stream where it is and ends the looping.
    void Stop();

    bool GetLoop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    audiere::OutputStream* GetStream() const { return m_stream.get(); }

private:
    audiere::OutputStreamPtr m_stream;
    bool m_loop = false;
};

}  // namespace TessikFramework
