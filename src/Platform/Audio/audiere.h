// The audio library as the game calls it: a device, sample sources (decoders) and output
// streams, all counted by reference. Objects start with no reference; a RefPtr takes the first.
// Playback is mixed by our own mixer on SDL's audio thread (Mixer/, Sdl/); tests swap in the
// recording device (Recording/).
#pragma once

#include <atomic>
#include <cstddef>

namespace audiere {

class RefCounted {
public:
    virtual void ref() = 0;
    virtual void unref() = 0;

protected:
    virtual ~RefCounted() = default;
};

// Counts references; the object deletes itself when the last one goes.
template <typename Interface>
class RefImplementation : public Interface {
public:
    void ref() override { m_refs.fetch_add(1, std::memory_order_relaxed); }
    void unref() override {
        if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

protected:
    RefImplementation() = default;
    ~RefImplementation() override = default;

private:
    std::atomic<int> m_refs{0};
};

template <typename T>
class RefPtr {
public:
    RefPtr(T* p = nullptr) : m_ptr(p) { if (m_ptr) m_ptr->ref(); }
    RefPtr(const RefPtr& o) : m_ptr(o.m_ptr) { if (m_ptr) m_ptr->ref(); }
    RefPtr(RefPtr&& o) noexcept : m_ptr(o.m_ptr) { o.m_ptr = nullptr; }
    template <typename U>
    RefPtr(const RefPtr<U>& o) : m_ptr(o.get()) { if (m_ptr) m_ptr->ref(); }
    ~RefPtr() { if (m_ptr) m_ptr->unref(); }

    RefPtr& operator=(T* p) {
        // Take the new reference first, so assigning the held object to itself is safe.
        if (p) p->ref();
        T* old = m_ptr;
        m_ptr = p;
        if (old) old->unref();
        return *this;
    }
    RefPtr& operator=(const RefPtr& o) { return *this = o.m_ptr; }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            T* old = m_ptr;
            m_ptr = o.m_ptr;
            o.m_ptr = nullptr;
            if (old) old->unref();
        }
        return *this;
    }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

private:
    T* m_ptr;
};

template <typename T, typename U>
bool operator==(const RefPtr<T>& a, const U* b) { return a.get() == b; }
template <typename T, typename U>
bool operator!=(const RefPtr<T>& a, const U* b) { return a.get() != b; }
template <typename T>
bool operator==(const RefPtr<T>& a, std::nullptr_t) { return !a; }
template <typename T>
bool operator!=(const RefPtr<T>& a, std::nullptr_t) { return static_cast<bool>(a); }

enum FileFormat { FF_AUTODETECT, FF_WAV, FF_OGG };

// Samples are signed 16-bit in host byte order, or unsigned 8-bit.
enum SampleFormat { SF_U8, SF_S16 };

int GetSampleSize(SampleFormat format);

// A decoder: frames of interleaved samples, read from the start to the end.
class SampleSource : public RefCounted {
public:
    virtual void getFormat(int& channelCount, int& sampleRate, SampleFormat& sampleFormat) = 0;
    // Reads up to frameCount frames into buffer; fewer only at the end (or where the data
    // breaks off). 0 means nothing more.
    virtual int read(int frameCount, void* buffer) = 0;
    // Back to the first frame.
    virtual void reset() = 0;
    // Frames in the whole source; 0 when unknown.
    virtual int getLength() = 0;
};

// A sound on a device. play() on a playing stream does nothing; stop() pauses where it is; a
// stream that reaches its end without repeat stops and rewinds, so the next play() starts over.
class OutputStream : public RefCounted {
public:
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() = 0;
    // Back to the start; a playing stream goes on playing from there.
    virtual void reset() = 0;
    virtual void setRepeat(bool repeat) = 0;
    virtual bool getRepeat() = 0;
    // Linear, 0 to 1 (values outside are clamped); getVolume returns the value last set.
    virtual void setVolume(float volume) = 0;
    virtual float getVolume() = 0;
};

class AudioDevice : public RefCounted {
public:
    // Plays the source as it decodes (streamed); null when the device cannot play its format.
    virtual OutputStream* openStream(SampleSource* source) = 0;
    // Plays a copy of the given samples (not streamed).
    virtual OutputStream* openBuffer(const void* samples, int frameCount, int channelCount,
                                     int sampleRate, SampleFormat sampleFormat) = 0;
    virtual const char* getName() = 0;
};

typedef RefPtr<AudioDevice> AudioDevicePtr;
typedef RefPtr<SampleSource> SampleSourcePtr;
typedef RefPtr<OutputStream> OutputStreamPtr;

// name: null, "" or "autodetect" for the default device, or "sdl". Parameters ("key=value,...",
// see DeviceParameters.h): "global=false" makes the device silent while the program's window
// has no focus; without it the device plays whatever window is in front. Null when no device
// opens.
AudioDevice* AdrOpenDevice(const char* name, const char* parameters);
// The file goes through the data-path resolver. With FF_AUTODETECT the format is told from the
// file's first bytes. Null when the file is missing, of another format or cannot be decoded.
SampleSource* AdrOpenSampleSource(const char* filename, FileFormat fileFormat);
// Not streamed: the whole source is decoded now. Null when the device cannot play it or the
// source holds no audio. Both arguments may be objects nobody holds yet; they are released then.
OutputStream* AdrOpenSound(AudioDevice* device, SampleSource* source, bool streaming);

inline AudioDevice* OpenDevice(const char* name = nullptr, const char* parameters = nullptr) {
    return AdrOpenDevice(name, parameters);
}

inline SampleSource* OpenSampleSource(const char* filename, FileFormat fileFormat = FF_AUTODETECT) {
    return AdrOpenSampleSource(filename, fileFormat);
}

inline OutputStream* OpenSound(const AudioDevicePtr& device, const SampleSourcePtr& source,
                               bool streaming = false) {
    return AdrOpenSound(device.get(), source.get(), streaming);
}

inline OutputStream* OpenSound(const AudioDevicePtr& device, const char* filename,
                               bool streaming = false, FileFormat fileFormat = FF_AUTODETECT) {
    return AdrOpenSound(device.get(), AdrOpenSampleSource(filename, fileFormat), streaming);
}

}  // namespace audiere
