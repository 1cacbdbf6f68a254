/*
 * Plays key-frame tracks on a target entity. SetKey keeps a track sorted by time; Play writes the
 * values of the end it starts from and unpauses; Update then moves the current time and
 * interpolates the tracks between neighbouring keys. m_keyIndex carries a track's progress from
 * frame to frame: it is the key last reached, with -1 and the key count as the places outside the
 * track. The direction is held in the mode bits, which ping-pong rewrites at each end.
 */
#include "Entities/AnimationEffector.h"

#include <algorithm>
#include <cmath>

namespace TessikFramework {

namespace {

bool ValidKind(int kind) { return kind >= ET_X && kind <= ET_SCALEY; }

// By time; a NaN time sorts after every number, so a script's NaN cannot break the sort.
bool EarlierKey(const std::unique_ptr<CAnimationEffector::Key>& a, const std::unique_ptr<CAnimationEffector::Key>& b) {
    if (std::isnan(a->time)) return false;
    if (std::isnan(b->time)) return true;
    return a->time < b->time;
}

}  // namespace

CAnimationEffector::CAnimationEffector() {
    // Updates may come before the first Play (an owner calling Update itself): start before
    // every first key.
    std::fill(m_keyIndex, m_keyIndex + kTrackCount, -1);
    Stop();
}

CAnimationEffector::~CAnimationEffector() { ClearKeys(); }

void CAnimationEffector::SetKey(int kind, float time, float value) {
    if (!ValidKind(kind)) return;
    RemoveKey(kind, time);
    // Kinds count from 1 and tracks from 0, so ET_ANGLE (3) is m_tracks[2]. The check above keeps
    // a kind of 0 from indexing before the array.
    Track& track = m_tracks[kind - 1];
    track.push_back(std::unique_ptr<Key>(new Key{time, value}));
    SortTrack(track);
    // A NaN time fails this comparison, so it cannot become the length of the timeline.
    if (time > m_animationTime) m_animationTime = time;
}

void CAnimationEffector::RemoveKey(int kind, float time) {
    if (!ValidKind(kind)) return;
    Track& track = m_tracks[kind - 1];
    for (auto it = track.begin(); it != track.end(); ++it) {
        if ((*it)->time == time) {
            track.erase(it);
            return;
        }
    }
}

CAnimationEffector::Key* CAnimationEffector::GetKey(int kind, float time) {
    if (!ValidKind(kind)) return nullptr;
    for (const std::unique_ptr<Key>& key : m_tracks[kind - 1])
        if (key->time == time) return key.get();
    return nullptr;
}

void CAnimationEffector::ClearKeys() {
    for (Track& track : m_tracks) track.clear();
}

int CAnimationEffector::GetKeyIndex(int kind) const { return ValidKind(kind) ? m_keyIndex[kind - 1] : -1; }

int CAnimationEffector::GetKeyCount(int kind) const {
    return ValidKind(kind) ? static_cast<int>(m_tracks[kind - 1].size()) : 0;
}

void CAnimationEffector::SortTrack(Track& track) { std::stable_sort(track.begin(), track.end(), EarlierKey); }

void CAnimationEffector::Play() {
    if (!GetTarget()) return;
    // GetKey hands out keys that can be changed in place, their times included, so the order is
    // restored before the first and last keys are read.
    for (Track& track : m_tracks) SortTrack(track);
    if (m_mode & EM_BACKWARD)
        SetToFinish();
    else
        SetToStart();
    // SetToStart and SetToFinish both end in Stop, so Go has to come after them.
    Go();
}

void CAnimationEffector::SetToStart() {
    m_currentTime = 0;
    std::fill(m_keyIndex, m_keyIndex + kTrackCount, -1);
    WriteFirstKeys();
    Stop();
}

void CAnimationEffector::SetToFinish() {
    m_currentTime = m_animationTime;
    for (int i = 0; i < kTrackCount; ++i) m_keyIndex[i] = static_cast<int>(m_tracks[i].size());
    WriteLastKeys();
    Stop();
}

void CAnimationEffector::WriteFirstKeys() {
    for (int i = 0; i < kTrackCount; ++i)
        if (!m_tracks[i].empty()) Write(i, m_tracks[i].front()->value);
}

void CAnimationEffector::WriteLastKeys() {
    for (int i = 0; i < kTrackCount; ++i)
        if (!m_tracks[i].empty()) Write(i, m_tracks[i].back()->value);
}

void CAnimationEffector::SetTargetX(float value) {
    CEntity* target = GetTarget();
    if (!target) return;
    if (m_screenCoordinates & 1)
        target->SetScrX(value);
    else
        target->SetX(value);
}

void CAnimationEffector::SetTargetY(float value) {
    CEntity* target = GetTarget();
    if (!target) return;
    if (m_screenCoordinates & 1)
        target->SetScrY(value);
    else
        target->SetY(value);
}

void CAnimationEffector::Write(int track, float value) {
    CEntity* target = GetTarget();
    if (!target) return;
    switch (track + 1) {
        case ET_X: SetTargetX(value); break;
        case ET_Y: SetTargetY(value); break;
        case ET_ANGLE: target->SetAngle(value); break;
        case ET_OPACITY: target->SetOpacity(value); break;
        case ET_SCALE: target->SetScale(value); break;
        case ET_SCALEX: target->SetScaleX(value); break;
        case ET_SCALEY: target->SetScaleY(value); break;
    }
}

void CAnimationEffector::Update(float dt) {
    if (!GetTarget()) return;
    if (m_mode & EM_BACKWARD)
        StepBackward(dt);
    else
        StepForward(dt);
}

void CAnimationEffector::StepForward(float dt) {
    m_currentTime += dt;
    // Time past the end is dropped, not carried over: with a timeline of 2, a loop at 1.9 given a
    // dt of 0.3 restarts at 0, not at 0.2. Landing exactly on the end still runs the steps below.
    if (m_currentTime > m_animationTime) {
        if (m_mode & EM_PINGPONG) {
            // The whole mode is replaced, so a loop bit set beside ping-pong is lost here; the
            // motion still repeats, because StepBackward turns it round again at 0.
            m_mode = EM_BACKWARD | EM_PINGPONG;
            SetToFinish();
            Go();
        } else if (m_mode & EM_LOOP) {
            SetToStart();
            Go();
        } else {
            WriteLastKeys();
            m_currentTime = m_animationTime;
            Stop();
        }
        return;
    }
    for (int k = 0; k < kTrackCount; ++k) {
        const Track& track = m_tracks[k];
        // Tracks enter at their first key in a pass of their own, so the pass below can already
        // interpolate from key 0 in the same frame.
        if (m_keyIndex[k] < 0 && !track.empty() && track.front()->time <= m_currentTime) m_keyIndex[k] = 0;
    }
    for (int k = 0; k < kTrackCount; ++k) {
        const Track& track = m_tracks[k];
        const int i = m_keyIndex[k];
        // Before its first key, at its last key or past it, a track has no pair to interpolate, so
        // nothing is written for it.
        if (i < 0 || i >= static_cast<int>(track.size()) - 1) continue;
        // Copies: a target's hook may change the keys while they are written.
        const Key from = *track[i];
        const Key to = *track[i + 1];
        // With keys 10 at time 0 and 30 at time 2, time 0.5 gives 10 + 0.5 * 20 / 2 = 15. A time
        // of 2.5 would overshoot to 35; the write of to.value below then puts 30 in its place.
        Write(k, from.value + (m_currentTime - from.time) * (to.value - from.value) / (to.time - from.time));
        if (to.time <= m_currentTime) {
            m_keyIndex[k] = i + 1;
            Write(k, to.value);
        }
    }
}

void CAnimationEffector::StepBackward(float dt) {
    m_currentTime -= dt;
    if (m_currentTime < 0) {
        if (m_mode & EM_PINGPONG) {
            m_mode = EM_PINGPONG;
            SetToStart();
            Go();
        } else if (m_mode & EM_LOOP) {
            SetToFinish();
            Go();
        } else {
            WriteFirstKeys();
            m_currentTime = 0;
            Stop();
        }
        return;
    }
    for (int k = 0; k < kTrackCount; ++k) {
        const Track& track = m_tracks[k];
        const int count = static_cast<int>(track.size());
        // The track waits at its key count until the time falls back to its last key. An empty
        // track has index 0 after SetToFinish, equal to its count, so the count must be tested
        // before back() is read.
        if (count > 0 && m_keyIndex[k] == count && track.back()->time >= m_currentTime) m_keyIndex[k] = count - 1;
    }
    for (int k = 0; k < kTrackCount; ++k) {
        const Track& track = m_tracks[k];
        const int i = m_keyIndex[k];
        if (i < 1 || i >= static_cast<int>(track.size())) continue;
        const Key from = *track[i];
        const Key to = *track[i - 1];
        // The forward formula with the keys swapped: from 30 at time 2 towards 10 at time 0, time
        // 1.5 gives 30 + (-0.5) * (-20) / (-2) = 25, the same value as on the way forward.
        Write(k, from.value + (m_currentTime - from.time) * (to.value - from.value) / (to.time - from.time));
        if (to.time >= m_currentTime) {
            m_keyIndex[k] = i - 1;
            Write(k, to.value);
        }
    }
}

}  // namespace TessikFramework
