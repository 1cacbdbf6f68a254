/*
 * Streams here only note their calls in an event list and update plain state at once, with no
 * decoding and no thread. Each stream enters the device's list when built and leaves it when
 * destroyed. The list holds bare pointers, while every stream keeps the device alive through
 * m_device. Nothing is locked, so device and streams belong on one thread.
 */
#include "Platform/Audio/Recording/RecordingDevice.h"

#include <algorithm>

#include "Platform/Audio/Mixer/MixerDevice.h"

namespace audiere {

RecordingStream::RecordingStream(RecordingDevice* device, bool streaming, int length)
    : m_device(device), m_streaming(streaming), m_length(length) {
    device->m_streams.push_back(this);
}

RecordingStream::~RecordingStream() {
    auto& list = m_device->m_streams;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void RecordingStream::play() {
    // Recorded even if the stream is already playing, so the count of Play events can exceed the
    // number of real starts.
    m_events.push_back({Op::Play, 0});
    m_playing = true;
}

void RecordingStream::stop() {
    m_events.push_back({Op::Stop, 0});
    m_playing = false;
}

void RecordingStream::reset() { m_events.push_back({Op::Reset, 0}); }

void RecordingStream::setRepeat(bool repeat) {
    m_events.push_back({Op::SetRepeat, repeat ? 1.0f : 0.0f});
    m_repeat = repeat;
}

void RecordingStream::setVolume(float volume) {
    // The same clamp as the mixer, so tests see what a real stream would report.
    if (!(volume >= 0.0f)) volume = 0.0f;
    if (volume > 1.0f) volume = 1.0f;
    // The clamped value is recorded: setVolume(1.5f) leaves an event with 1, and NaN one with 0.
    m_events.push_back({Op::SetVolume, volume});
    m_volume = volume;
}

void RecordingStream::TriggerEnd() {
    if (!m_playing) return;
    // End is recorded with repeat as well; only m_playing differs afterwards.
    m_events.push_back({Op::End, 0});
    if (!m_repeat) m_playing = false;
}

int RecordingStream::Count(Op op) const {
    return static_cast<int>(std::count_if(m_events.begin(), m_events.end(),
                                          [op](const Event& e) { return e.op == op; }));
}

std::vector<float> RecordingStream::GetVolumes() const {
    std::vector<float> volumes;
    for (const Event& e : m_events)
        if (e.op == Op::SetVolume) volumes.push_back(e.value);
    return volumes;
}

OutputStream* RecordingDevice::openStream(SampleSource* source) {
    // Holds the source for this call only, so one that nobody else holds is deleted on return. The
    // stream keeps just its length.
    SampleSourcePtr holder(source);
    if (!source) return nullptr;
    int channels = 0, rate = 0;
    SampleFormat format = SF_S16;
    source->getFormat(channels, rate, format);
    // What the real mixer cannot play fails here too.
    if (!MixerDevice::CanPlay(channels, rate)) return nullptr;
    return new RecordingStream(this, true, source->getLength());
}

OutputStream* RecordingDevice::openBuffer(const void* samples, int frameCount, int channelCount,
                                          int sampleRate, SampleFormat /*sampleFormat*/) {
    // The samples are not copied or read; only the frame count is kept.
    if (!samples || frameCount <= 0 || !MixerDevice::CanPlay(channelCount, sampleRate)) return nullptr;
    return new RecordingStream(this, false, frameCount);
}

}  // namespace audiere
