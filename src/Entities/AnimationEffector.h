// A key-frame effector: animates its target's position, angle, opacity and scale along seven
// independent tracks with linear interpolation, forward or backward, once, looping or
// ping-pong. Attach it to the target (it becomes the target's child), add it to the entity
// manager, set keys, then Play.
//
// Each track steps at most one key per frame, so a frame that jumps past several keys writes
// the next key and catches up over the following frames; the end of the timeline writes the
// last (or first) values at once.
#pragma once

#include <memory>
#include <vector>

#include "Entities/Effector.h"

namespace TessikFramework {

// The tracks, by kind number as scripts pass them.
enum EffectorTrack {
    ET_X = 1,
    ET_Y = 2,
    ET_ANGLE = 3,
    ET_OPACITY = 4,
    ET_SCALE = 5,
    ET_SCALEX = 6,
    ET_SCALEY = 7,
};

// Bits of the mode. EM_ONCE has no bit that is tested: 2, like 0, plays once forward.
enum EffectorMode {
    EM_BACKWARD = 1,
    EM_ONCE = 2,
    EM_LOOP = 4,
    EM_PINGPONG = 8,  // tested before the loop bit
};

class CAnimationEffector : public CEffector {
public:
    struct Key {
        float time;   // seconds from the start of the timeline
        float value;
    };
    static const int kTrackCount = 7;

    // Paused, mode EM_ONCE, no keys.
    CAnimationEffector();
    ~CAnimationEffector() override;

    void Update(float dt) override;

    // Replaces a key of the same kind at exactly the same time; the timeline grows to reach the
    // key. Kinds outside 1..7 are ignored. The current time and the key indices stay.
    void SetKey(int kind, float time, float value);
    // Neither the timeline nor the key indices change.
    void RemoveKey(int kind, float time);
    // The key at exactly that time, or null.
    Key* GetKey(int kind, float time);
    void ClearKeys();

    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }
    // May be shorter than the last key: the timeline then ends early.
    void SetAnimationTime(float seconds) { m_animationTime = seconds; }
    float GetAnimationTime() const { return m_animationTime; }
    float GetCurrentTime() const { return m_currentTime; }
    // Only its lowest bit counts: X and Y values are then screen coordinates.
    void SetScreenCoordinates(int flag) { m_screenCoordinates = flag; }

    // Writes the start values (the end values when the mode runs backward) and unpauses.
    // Nothing without a target.
    void Play();
    // Time 0, every track before its first key, first values written; pauses.
    void SetToStart();
    // Time at the end, every track past its last key, last values written; pauses.
    void SetToFinish();

    // The key a track is at: -1 before its first key, its key count past its last one.
    int GetKeyIndex(int kind) const;
    int GetKeyCount(int kind) const;

protected:
    void SetTargetX(float value);
    void SetTargetY(float value);

private:
    typedef std::vector<std::unique_ptr<Key>> Track;

    void SortTrack(Track& track);
    void Write(int track, float value);
    void WriteFirstKeys();
    void WriteLastKeys();
    void StepForward(float dt);
    void StepBackward(float dt);

    Track m_tracks[kTrackCount];
    int m_keyIndex[kTrackCount];
    float m_animationTime = 0;
    float m_currentTime = 0;
    int m_mode = EM_ONCE;
    int m_screenCoordinates = 0;
};

}  // namespace TessikFramework
