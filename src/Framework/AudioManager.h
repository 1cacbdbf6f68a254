// The engine's one owner of sound: the audio device, the sound and music tracks by name, and a
// master volume for each kind. Without a device the game runs silent: every call that touches
// tracks returns at once, and loading answers true without loading anything.
#pragma once

#include <string>
#include <vector>

#include "Framework/MusicTrack.h"
#include "Framework/SoundTrack.h"
#include "Platform/Audio/audiere.h"

class AudioManager {
public:
    AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;
    ~AudioManager();

    // The default device; false when none opens.
    bool OpenDevice();
    bool HasDevice() const { return static_cast<bool>(m_device); }
    audiere::AudioDevice* GetDevice() const { return m_device.get(); }

    // False when the file cannot be opened or decoded (logged); then nothing is added.
    bool LoadSound(const std::string& name, const std::string& file, float volume);
    bool LoadMusic(const std::string& name, const std::string& file, float volume);

    // Names are matched exactly; every track of the name takes part.
    void PlaySound(const std::string& name, bool loop);
    // Stops every sound and its looping; the name is not consulted.
    void StopAllSounds(const std::string& name);
    // The current music fades out and the named one fades in; an unknown name changes nothing.
    void PlayMusic(const std::string& name, bool fade);
    void StopMusic(const std::string& name, bool fade);

    // Music fades, then looping sounds restarted.
    void Update(float dt);

    // Clamped to [0, 1]. Sounds take the new volume when they next start; the music moves to
    // it through its update.
    void SetSoundVolume(float v);
    void SetMusicVolume(float v, bool fade);
    float GetSoundVolume() const { return m_soundVolume; }
    float GetMusicVolume() const { return m_musicVolume; }

    TessikFramework::CSoundTrack* FindSound(const std::string& name) const;
    TessikFramework::CMusicTrack* FindMusic(const std::string& name) const;
    TessikFramework::CMusicTrack* GetCurrentMusic() const { return m_currentMusic; }

    void RemoveSound(const std::string& name);
    void RemoveMusic(const std::string& name);
    void FreeAll();

private:
    audiere::AudioDevicePtr m_device;
    std::vector<TessikFramework::CSoundTrack*> m_sounds;
    std::vector<TessikFramework::CMusicTrack*> m_music;
    float m_soundVolume = 1.0f;
    float m_musicVolume = 0.8f;
    TessikFramework::CMusicTrack* m_currentMusic = nullptr;
};
