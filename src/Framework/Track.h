// A named sound or music of the audio manager, with its own volume factor on top of the
// manager's master volume for its kind.
#pragma once

#include <string>

class AudioManager;

namespace TessikFramework {

class CTrack {
public:
    CTrack(const std::string& name, AudioManager* owner);
    CTrack(const CTrack&) = delete;
    CTrack& operator=(const CTrack&) = delete;
    virtual ~CTrack();

    virtual void Update(float dt) = 0;
    // Keeps the factor in [0.001, 0.999].
    virtual void SetVolume(float v);

    const std::string& GetName() const { return m_name; }
    float GetVolume() const { return m_volume; }
    AudioManager* GetOwner() const { return m_owner; }

    // Tracks alive in the whole process; the engine reports it at shut-down to show leaks.
    static int GetLiveCount();

    static constexpr float kMinVolume = 0.001f;
    static constexpr float kMaxVolume = 0.999f;

protected:
    AudioManager* m_owner;
    // Kept whole, however long, so a look-up never misses a name that was cut short.
    std::string m_name;
    float m_volume = kMaxVolume;
};

}  // namespace TessikFramework
