// What both audio targets do with a source that opened: read it through to its end in the
// mixer's chunk size, go back to the start and read a little again. Every read must stay within
// what was asked. (The length a source gives is the container's claim, which a damaged file
// need not keep, so it is not checked against what decodes.)
#pragma once

#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "Platform/Audio/audiere.h"

namespace FuzzSupport {

inline void DecodeWhole(audiere::SampleSource* source) {
    int channels = 0, rate = 0;
    audiere::SampleFormat format = audiere::SF_S16;
    source->getFormat(channels, rate, format);
    if (channels < 1 || rate < 1) Fail("an open source has no channels or no rate");
    const int chunk = 4096;
    std::vector<uint8_t> buffer(size_t(chunk) * size_t(channels) * size_t(audiere::GetSampleSize(format)));
    source->getLength();
    // A damaged stream may decode to more than it claims; a bound keeps a run short.
    for (int reads = 0; reads < 4096; ++reads) {
        const int got = source->read(chunk, buffer.data());
        if (got < 0 || got > chunk) Fail("a read answers more frames than were asked for");
        if (got == 0) break;
    }
    source->reset();
    source->read(chunk, buffer.data());
}

}  // namespace FuzzSupport
