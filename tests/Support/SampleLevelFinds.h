// Where a scripted player clicks each object of the sample game's first level to find it: the
// object's position, moved off a hole where the object has one there (the ring's middle), in an
// order where nothing still lying above an object covers the spot.
#pragma once

namespace TestSupport {

struct SampleFind {
    const char* name;
    float dx, dy;
};

inline constexpr SampleFind kSampleLevelFinds[] = {
    {"Book", 0, 0},   {"Coin1", 0, 0},   {"Bottle", 0, 0}, {"Candle", 0, 0}, {"Clock", 0, 0},
    {"Shell", 0, 0},  {"Cup", 0, 0},     {"Apple", 0, 0},  {"Ring", 0, -14}, {"Coin2", 0, 0},
    {"Bell", 0, 0},   {"Feather", 0, 0}, {"Coin3", 0, 0},  {"Key", 0, 0},
};

}  // namespace TestSupport
