#include "Entities/SoundEntity.h"

#include "Entities/EntityOwner.h"

#include "Framework/AudioManager.h"
#include "Framework/CEngine.h"
#include "Framework/EntityManager.h"
#include "Framework/GameLog.h"
#include "Framework/SoundTrack.h"

CSoundEntity::CSoundEntity(const std::string& trackName) : m_trackName(trackName) {
    if (m_trackName.empty()) return;
    TessikFramework::CEngine* engine = TessikFramework::GetEngine();
    AudioManager* audio = engine ? engine->GetAudioManager() : nullptr;
    if (audio) m_track = audio->FindSound(m_trackName);
}

// The track outlives the entity in the audio manager, so it must not go on sounding or looping.
CSoundEntity::~CSoundEntity() {
    if (m_track) m_track->Stop();
}

void CSoundEntity::Update(float /*dt*/) {
    if (!m_track || (m_soundFlags & (kPaused | kStopped))) return;
    if ((m_soundFlags & kLoop) && !m_track->GetStream()->isPlaying()) m_track->Play(false);
    // Every frame, so that a change of the sound master reaches a playing sound at once.
    m_track->SetVolume(m_volume);
}

void CSoundEntity::Stop() {
    if (!m_track || !m_track->GetStream()->isPlaying()) return;
    m_track->GetStream()->stop();
    m_soundFlags |= kPaused;
}

void CSoundEntity::Go() {
    if (!m_track || !(m_soundFlags & kPaused) || (m_soundFlags & kStopped)) return;
    m_track->Play((m_soundFlags & kLoop) != 0);
    m_soundFlags &= ~static_cast<uint32_t>(kPaused);
}

void CSoundEntity::Play(bool loop) {
    if (!m_track) return;
    // The entity loops the sound itself; the manager must not restart it as well.
    m_track->Play(false);
    if (loop)
        m_soundFlags |= kLoop;
    else
        m_soundFlags &= ~static_cast<uint32_t>(kLoop);
    m_soundFlags &= ~static_cast<uint32_t>(kStopped);
}

void CSoundEntity::StopSound() {
    if (!m_track) return;
    m_track->GetStream()->stop();
    m_track->GetStream()->reset();
    m_soundFlags |= kStopped;
}

void CSoundEntity::SetVolume(float volume) {
    if (volume == m_volume) return;
    if (volume < 0.0f)
        volume = 0.0f;
    else if (volume > 1.0f)
        volume = 1.0f;
    m_volume = volume;
    if (m_track) m_track->SetVolume(m_volume);
}

bool CSoundEntity::IsPlaying() const { return m_track && m_track->GetStream()->isPlaying(); }

CSoundEntity* CreateSoundEntity(const std::string& trackName) {
    EntityManager* manager = OwningEntityManager("CreateSoundEntity");
    if (!manager) return nullptr;
    CSoundEntity* entity = new CSoundEntity(trackName);
    manager->AddEntity(entity);
    return entity;
}
