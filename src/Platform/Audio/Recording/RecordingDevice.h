// A device for tests: it plays nothing, records every call on its streams, and lets the test
// say when a stream reaches its end. Install it as the default device with
// SetDefaultDeviceOverride, so code that opens the default device gets it.
#pragma once

#include <string>
#include <vector>

#include "Platform/Audio/audiere.h"

namespace audiere {

class RecordingDevice;

class RecordingStream : public RefImplementation<OutputStream> {
public:
    enum class Op { Play, Stop, Reset, SetVolume, SetRepeat, End };
    struct Event {
        Op op;
        float value;  // SetVolume: the volume; SetRepeat: 1 or 0; otherwise 0
    };

    RecordingStream(RecordingDevice* device, bool streaming, int length);

    void play() override;
    void stop() override;
    bool isPlaying() override { return m_playing; }
    void reset() override;
    void setRepeat(bool repeat) override;
    bool getRepeat() override { return m_repeat; }
    void setVolume(float volume) override;
    float getVolume() override { return m_volume; }

    // The stream reaches its end: with repeat it goes on, without it stops and rewinds.
    // Nothing happens to a stream that is not playing.
    void TriggerEnd();

    bool IsStreaming() const { return m_streaming; }
    // Frames of the source it was opened from.
    int GetLength() const { return m_length; }
    const std::vector<Event>& GetEvents() const { return m_events; }
    int Count(Op op) const;
    // Every volume set, in order.
    std::vector<float> GetVolumes() const;
    void ClearEvents() { m_events.clear(); }

protected:
    ~RecordingStream() override;

private:
    RefPtr<RecordingDevice> m_device;
    bool m_streaming;
    int m_length;
    bool m_playing = false;
    bool m_repeat = false;
    float m_volume = 1.0f;
    std::vector<Event> m_events;
};

class RecordingDevice : public RefImplementation<AudioDevice> {
public:
    RecordingDevice() = default;

    OutputStream* openStream(SampleSource* source) override;
    OutputStream* openBuffer(const void* samples, int frameCount, int channelCount, int sampleRate,
                             SampleFormat sampleFormat) override;
    const char* getName() override { return "recording"; }

    // The streams alive, in the order they were opened.
    const std::vector<RecordingStream*>& GetStreams() const { return m_streams; }

private:
    friend class RecordingStream;
    std::vector<RecordingStream*> m_streams;
};

// While set, OpenDevice with the default name answers this device instead of opening one; a
// mixer device given here takes that call's parameters. Null restores the real default.
void SetDefaultDeviceOverride(AudioDevice* device);

}  // namespace audiere
