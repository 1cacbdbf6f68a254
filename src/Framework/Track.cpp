/*
 * Keeps a track's name, owner and clamped volume factor, and counts the live tracks in a plain
 * integer without a lock.
 */
#include "Framework/Track.h"

namespace TessikFramework {

namespace {
int g_liveTracks = 0;
}

CTrack::CTrack(const std::string& name, AudioManager* owner) : m_owner(owner), m_name(name) {
    ++g_liveTracks;
}

CTrack::~CTrack() { --g_liveTracks; }

void CTrack::SetVolume(float v) {
    if (!(v >= kMinVolume)) v = kMinVolume;  // NaN too
    if (v > kMaxVolume) v = kMaxVolume;
    m_volume = v;
}

int CTrack::GetLiveCount() { return g_liveTracks; }

}  // namespace TessikFramework
