/*
 * Holds the entry points that choose a device, pick a decoder for a file and join the two into a
 * stream. A sound is either handed to the device as a source to decode while playing, or read to
 * its end here and passed on as one buffer. A default device set by SetDefaultDeviceOverride is
 * shared state that later default opens return.
 */
#include "Platform/Audio/audiere.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/Audio/Decoder/OggSource.h"
#include "Platform/Audio/Decoder/WavSource.h"
#include "Platform/Audio/DeviceParameters.h"
#include "Platform/Audio/Mixer/MixerDevice.h"
#include "Platform/Audio/Recording/RecordingDevice.h"
#include "Platform/Audio/Sdl/SdlAudioDevice.h"
#include "Platform/System/DataPath.h"

namespace audiere {

namespace {

// The static holds a reference, so the override lives until it is replaced or the program ends.
AudioDevicePtr& DefaultDeviceOverride() {
    static AudioDevicePtr device;
    return device;
}

FileFormat DetectFormat(FILE* file) {
    unsigned char head[12] = {};
    const size_t got = std::fread(head, 1, sizeof head, file);
    // The decoder must see the file from its first byte, header included.
    std::rewind(file);
    if (got >= 4 && std::memcmp(head, "OggS", 4) == 0) return FF_OGG;
    // Bytes 4 to 7 hold the RIFF size, which varies, so they are not compared.
    if (got >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
        return FF_WAV;
    // As a result this means no match, and the caller then closes the file.
    return FF_AUTODETECT;
}

}  // namespace

int GetSampleSize(SampleFormat format) { return format == SF_U8 ? 1 : 2; }

void SetDefaultDeviceOverride(AudioDevice* device) { DefaultDeviceOverride() = device; }

AudioDevice* AdrOpenDevice(const char* name, const char* parameters) {
    // The game passes "global=false": heard only while its window has the focus.
    const DeviceParameters params = ParseDeviceParameters(parameters);
    const std::string device = name ? name : "";
    const bool isDefault = device.empty() || device == "autodetect";
    AudioDevice* opened = nullptr;
    // Only the default name gets the override; "sdl" still opens the real device. An unknown name
    // leaves opened null, which the cast below accepts.
    if (isDefault && DefaultDeviceOverride())
        opened = DefaultDeviceOverride().get();
    else if (isDefault || device == "sdl")
        opened = SdlAudioDevice::Open();
    // The SDL device is a mixer, and so may be a test's device standing in for it: either takes
    // the parameters.
    if (MixerDevice* mixer = dynamic_cast<MixerDevice*>(opened)) mixer->SetGlobal(params.global);
    return opened;
}

SampleSource* AdrOpenSampleSource(const char* filename, FileFormat fileFormat) {
    if (!filename) return nullptr;
    FILE* file = Platform::OpenDataFile(filename, "rb");
    if (!file) return nullptr;
    const FileFormat format = fileFormat == FF_AUTODETECT ? DetectFormat(file) : fileFormat;
    switch (format) {
        case FF_OGG: return OggSource::Open(file);
        case FF_WAV: return WavSource::Open(file);
        case FF_AUTODETECT: break;
    }
    std::fclose(file);
    return nullptr;
}

OutputStream* AdrOpenSound(AudioDevice* device, SampleSource* source, bool streaming) {
    // Both holders come before the null check, so if one argument is null, the other is still
    // released when nobody else holds it.
    AudioDevicePtr deviceHolder(device);
    SampleSourcePtr sourceHolder(source);
    if (!device || !source) return nullptr;
    if (streaming) return device->openStream(source);

    int channels = 0, rate = 0;
    SampleFormat format = SF_S16;
    source->getFormat(channels, rate, format);
    if (!MixerDevice::CanPlay(channels, rate)) return nullptr;
    const size_t frameBytes = static_cast<size_t>(channels) * GetSampleSize(format);
    const int chunk = 4096;
    std::vector<unsigned char> samples;
    size_t frames = 0;
    for (;;) {
        // Makes room for a full chunk after the frames so far. A source of 5000 frames gives 4096,
        // then 904, then 0, and only those 5000 are passed on.
        samples.resize((frames + chunk) * frameBytes);
        const int got = std::min(chunk, source->read(chunk, samples.data() + frames * frameBytes));
        if (got <= 0) break;
        frames += static_cast<size_t>(got);
        // Another full chunk could take the count past the int that openBuffer accepts, so a
        // longer source is cut here.
        if (frames > 0x7FFFFFFF - chunk) break;
    }
    if (frames == 0) return nullptr;
    return device->openBuffer(samples.data(), static_cast<int>(frames), channels, rate, format);
}

}  // namespace audiere
