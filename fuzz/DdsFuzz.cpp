// The DDS reader on its own: the input is the file's bytes. A decoded image must have exactly
// the pixels it says it has.
#include <cstdint>
#include <string>
#include <vector>

#include "Framework/Engine/ImageDecoder.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint32_t> argb;
    int width = 0, height = 0;
    std::string error;
    if (ImageDecoder::DecodeDds(data, size, argb, width, height, error)) {
        if (width <= 0 || height <= 0 || width > ImageDecoder::kMaxSide || height > ImageDecoder::kMaxSide ||
            argb.size() != size_t(width) * size_t(height))
            FuzzSupport::Fail("a decoded DDS image does not hold width x height pixels");
    } else if (error.empty()) {
        FuzzSupport::Fail("a DDS image that fails gives no reason");
    }
    return 0;
}
