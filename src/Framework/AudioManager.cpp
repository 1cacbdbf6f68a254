/*
 * Keeps tracks in two lists, one for sounds and one for music, and owns them through plain
 * pointers until they are removed or everything is freed. A load opens a stream, wraps it in a
 * track and appends it; later calls find tracks by comparing names along the list. At most one
 * music track is current, and switching stops it before the new one starts. Update then drives
 * music fades and looping sounds, so it has to be called regularly.
 */
#include "Framework/AudioManager.h"

#include <algorithm>

#include "Framework/GameLog.h"

using TessikFramework::CMusicTrack;
using TessikFramework::CSoundTrack;

namespace {

float ClampUnit(float v) {
    // The negated test catches NaN because comparisons with it are false; -0.5 gives 0, 0.3 stays
    // and 1.7 gives 1.
    if (!(v >= 0.0f)) return 0.0f;  // NaN too
    return v > 1.0f ? 1.0f : v;
}

audiere::OutputStream* OpenTrackStream(const audiere::AudioDevicePtr& device, const std::string& file,
                                       bool streaming) {
    audiere::SampleSourcePtr source(audiere::OpenSampleSource(file.c_str(), audiere::FF_AUTODETECT));
    if (!source) return nullptr;
    return audiere::OpenSound(device, source, streaming);
}

}  // namespace

AudioManager::AudioManager() = default;

AudioManager::~AudioManager() {
    // Has to come before the device is dropped, because FreeAll returns at once without a device
    // and the tracks would leak.
    FreeAll();
    m_device = nullptr;
}

bool AudioManager::OpenDevice() {
    m_device = audiere::OpenDevice(nullptr, "global=false");
    return HasDevice();
}

bool AudioManager::LoadSound(const std::string& name, const std::string& file, float volume) {
    if (!m_device) return true;
    audiere::OutputStreamPtr stream(OpenTrackStream(m_device, file, false));
    if (!stream) {
        GetGameLog()->Warning("Sound \"" + name + "\" is not loaded: cannot open or decode " + file);
        return false;
    }
    CSoundTrack* track = new CSoundTrack(name, stream.get(), this);
    track->SetVolume(volume);
    // Names are not checked for duplicates: after two loads under one name PlaySound starts both
    // tracks, while FindSound returns the first.
    m_sounds.push_back(track);
    return true;
}

bool AudioManager::LoadMusic(const std::string& name, const std::string& file, float volume) {
    if (!m_device) return true;
    // Music is opened for streaming, unlike sounds, which LoadSound opens with streaming off.
    audiere::OutputStreamPtr stream(OpenTrackStream(m_device, file, true));
    if (!stream) {
        GetGameLog()->Warning("Music \"" + name + "\" is not loaded: cannot open or decode " + file);
        return false;
    }
    CMusicTrack* track = new CMusicTrack(name, stream.get(), this);
    track->SetVolume(volume);
    m_music.push_back(track);
    return true;
}

void AudioManager::PlaySound(const std::string& name, bool loop) {
    if (!m_device) return;
    for (CSoundTrack* track : m_sounds)
        if (track->GetName() == name) track->Play(loop);
}

void AudioManager::StopAllSounds(const std::string& /*name*/) {
    if (!m_device) return;
    for (CSoundTrack* track : m_sounds) track->Stop();
}

void AudioManager::PlayMusic(const std::string& name, bool fade) {
    if (!m_device) return;
    for (CMusicTrack* track : m_music) {
        if (track->GetName() != name) continue;
        // This also applies when the named track is already current: it is stopped and started
        // again. If several tracks share the name, each later match stops the one before, so the
        // last one ends up current.
        if (m_currentMusic) {
            m_currentMusic->SetFade(fade);
            m_currentMusic->Stop();
        }
        track->SetFade(fade);
        track->Play();
        m_currentMusic = track;
    }
}

void AudioManager::StopMusic(const std::string& name, bool fade) {
    if (!m_device) return;
    for (CMusicTrack* track : m_music) {
        if (track->GetName() != name) continue;
        track->SetFade(fade);
        track->Stop();
        // Only the current music stops being current: stopping another track must leave the
        // playing one to be faded out by the next PlayMusic.
        if (track == m_currentMusic) m_currentMusic = nullptr;
    }
}

void AudioManager::Update(float dt) {
    if (!m_device) return;
    for (CMusicTrack* track : m_music) track->Update(dt);
    // Sounds that do not loop need no per-frame work here and are passed over.
    for (CSoundTrack* track : m_sounds)
        if (track->GetLoop()) track->Update(dt);
}

void AudioManager::SetSoundVolume(float v) { m_soundVolume = ClampUnit(v); }

void AudioManager::SetMusicVolume(float v, bool fade) {
    m_musicVolume = ClampUnit(v);
    // Only the fade choice is handed over here; the track moves to the new volume in its own
    // update.
    if (m_currentMusic) m_currentMusic->SetFade(fade);
}

CSoundTrack* AudioManager::FindSound(const std::string& name) const {
    if (!m_device) return nullptr;
    for (CSoundTrack* track : m_sounds)
        if (track->GetName() == name) return track;
    return nullptr;
}

CMusicTrack* AudioManager::FindMusic(const std::string& name) const {
    if (!m_device) return nullptr;
    for (CMusicTrack* track : m_music)
        if (track->GetName() == name) return track;
    return nullptr;
}

void AudioManager::RemoveSound(const std::string& name) {
    if (!m_device) return;
    // A partition keeps the unwanted pointers intact at the end so they can be deleted;
    // std::remove_if would leave unspecified values there. The stable form also keeps the load
    // order of the rest, on which FindSound depends when names repeat.
    auto removed = std::stable_partition(m_sounds.begin(), m_sounds.end(),
                                         [&](CSoundTrack* t) { return t->GetName() != name; });
    for (auto it = removed; it != m_sounds.end(); ++it) delete *it;
    m_sounds.erase(removed, m_sounds.end());
}

void AudioManager::RemoveMusic(const std::string& name) {
    if (!m_device) return;
    // Same scheme as RemoveSound: the kept tracks stay in order and the matches gather at the end.
    auto removed = std::stable_partition(m_music.begin(), m_music.end(),
                                         [&](CMusicTrack* t) { return t->GetName() != name; });
    for (auto it = removed; it != m_music.end(); ++it) {
        // The current music must not outlive its track.
        if (*it == m_currentMusic) m_currentMusic = nullptr;
        delete *it;
    }
    m_music.erase(removed, m_music.end());
}

void AudioManager::FreeAll() {
    if (!m_device) return;
    for (CSoundTrack* track : m_sounds) {
        // Each track is stopped before it is deleted, and the lists are cleared only after both
        // walks.
        track->Stop();
        delete track;
    }
    for (CMusicTrack* track : m_music) {
        track->Stop();
        delete track;
    }
    m_sounds.clear();
    m_music.clear();
    // The track it pointed to has just been deleted, and PlayMusic would otherwise call Stop on
    // it.
    m_currentMusic = nullptr;
}
