// An entity that drives one named sound track of the audio manager: it loops the sound itself,
// pauses it with the entity's stop and resumes it with the entity's go, and has a volume of its
// own. The track belongs to the audio manager; a name that matches no sound leaves the entity
// doing nothing.
#pragma once

#include <cstdint>
#include <string>

#include "Framework/Entity.h"

struct lua_State;

namespace TessikFramework {
class CSoundTrack;
}

class CSoundEntity : public TessikFramework::CEntity {
public:
    enum : uint32_t {
        kLoop = 1,
        kPaused = 2,  // by the entity's stop
        kStopped = 4,
    };

    // Looks the name up among the sound tracks only, exactly as written (case counts).
    explicit CSoundEntity(const std::string& trackName);
    ~CSoundEntity() override;

    // Loops the sound itself, one play at a time, and keeps the volume in step with the master.
    void Update(float dt) override;
    // Pauses a playing sound where it is; the entity keeps being updated.
    void Stop() override;
    // Resumes a sound that the entity's stop paused.
    void Go() override;

    void Play(bool loop);
    // Stops and rewinds, so the next play starts from the beginning.
    void StopSound();
    // Kept in [0, 1]; the track's factor follows it.
    void SetVolume(float volume);
    bool IsPlaying() const;

    float GetVolume() const { return m_volume; }
    uint32_t GetSoundFlags() const { return m_soundFlags; }
    const std::string& GetTrackName() const { return m_trackName; }
    TessikFramework::CSoundTrack* GetTrack() const { return m_track; }

private:
    uint32_t m_soundFlags = kStopped;
    float m_volume = 1.0f;
    std::string m_trackName;
    TessikFramework::CSoundTrack* m_track = nullptr;
};

// A new sound entity handed to the entity manager, which owns it; the script function
// "CreateSoundEntity". Null, with a Warning row, while there is no entity manager yet.
CSoundEntity* CreateSoundEntity(const std::string& trackName);

// The script class "SoundEntity" (script base "CEntity") and the function "CreateSoundEntity".
void RegisterSoundEntity(lua_State* L);
