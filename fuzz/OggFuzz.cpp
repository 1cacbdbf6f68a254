// The Ogg Vorbis decoder: the input is a sound file in the scratch folder, opened by name as an
// Ogg source as the audio library opens the game's sounds and music, and decoded to its end.
#include <cstdint>
#include <string>

#include "AudioDecode.h"
#include "FuzzSupport.h"
#include "Platform/Audio/audiere.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = FuzzSupport::WriteFile("sound.ogg", data, size);
    audiere::SampleSourcePtr source(audiere::OpenSampleSource(path.c_str(), audiere::FF_OGG));
    if (source) FuzzSupport::DecodeWhole(source.get());
    return 0;
}
