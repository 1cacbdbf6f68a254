// A music: streamed from its file, repeating without end, fading in and out at 0.2 volume
// units per second toward music volume x factor.
#pragma once

#include "Framework/Track.h"
#include "Platform/Audio/audiere.h"

namespace TessikFramework {

class CMusicTrack : public CTrack {
public:
    CMusicTrack(const std::string& name, audiere::OutputStream* stream, AudioManager* owner);
    ~CMusicTrack() override;

    // One step of the fade toward the target, or toward the floor and the stop.
    void Update(float dt) override;
    // Also sets the stream to factor x music volume at once, without a fade.
    void SetVolume(float v) override;

    // Starts from the floor volume; a stream still playing (fading out) fades back in from
    // where it is.
    void Play();
    // Fades out (or drops, without fade) and then stops the stream.
    void Stop();
    bool IsPlaying() const { return m_playing; }
    bool IsStopping() const { return m_stopping; }
    void SetFade(bool fade) { m_fade = fade; }
    bool GetFade() const { return m_fade; }
    audiere::OutputStream* GetStream() const { return m_stream.get(); }

    static constexpr float kFadePerSecond = 0.2f;

private:
    audiere::OutputStreamPtr m_stream;
    bool m_playing = false;
    bool m_stopping = false;
    bool m_fade = true;
};

}  // namespace TessikFramework
