// Writes the sample game's particle systems as ".psi" files under a data folder.
//   ParticleGenerator [data-folder]      (default: data)
// Each file is the engine's 128-byte little-endian record, written field by field from the
// settings below, so a run always writes the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Settings {
    const char* name;
    int32_t emission;
    float lifetime, lifeMin, lifeMax, direction, spread;
    bool relative;
    float speedMin, speedMax, gravityMin, gravityMax, radialMin, radialMax, tangentialMin, tangentialMax;
    float sizeStart, sizeEnd, sizeVar, spinStart, spinEnd, spinVar;
    float colorStart[4], colorEnd[4];
    float colorVar, alphaVar;
};

// Smoke: the hint's trail, emitting until stopped. Tail: a short spark line.
const Settings kSystems[] = {
    {"Smoke.psi", 230, -1.0f, 0.3f, 0.6f, 0.0f, 6.2831853f, false, 10.0f, 40.0f, -20.0f, -5.0f, 0.0f, 5.0f,
     -10.0f, 10.0f, 0.6f, 1.4f, 0.3f, 0.0f, 2.0f, 0.5f, {0.9f, 0.95f, 1.0f, 0.8f}, {0.6f, 0.7f, 1.0f, 0.0f}, 0.2f,
     0.1f},
    {"Tail.psi", 120, 1.5f, 0.4f, 0.8f, 3.1415927f, 0.5f, true, 30.0f, 80.0f, 0.0f, 0.0f, -15.0f, -5.0f, 0.0f, 0.0f,
     0.5f, 0.1f, 0.2f, 1.0f, 4.0f, 0.3f, {1.0f, 0.9f, 0.4f, 1.0f}, {1.0f, 0.4f, 0.1f, 0.0f}, 0.3f, 0.0f},
};

void PutU32(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 0; i < 4; i++) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void PutFloat(std::vector<unsigned char>& out, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    PutU32(out, bits);
}

std::vector<unsigned char> Encode(const Settings& s) {
    std::vector<unsigned char> out;
    PutU32(out, 0);  // the editor's sprite word; the game gives the sprite itself
    PutU32(out, static_cast<uint32_t>(s.emission));
    for (float f : {s.lifetime, s.lifeMin, s.lifeMax, s.direction, s.spread}) PutFloat(out, f);
    out.push_back(s.relative ? 1 : 0);
    out.insert(out.end(), 3, 0);
    for (float f : {s.speedMin, s.speedMax, s.gravityMin, s.gravityMax, s.radialMin, s.radialMax, s.tangentialMin,
                    s.tangentialMax, s.sizeStart, s.sizeEnd, s.sizeVar, s.spinStart, s.spinEnd, s.spinVar})
        PutFloat(out, f);
    for (float f : s.colorStart) PutFloat(out, f);
    for (float f : s.colorEnd) PutFloat(out, f);
    PutFloat(out, s.colorVar);
    PutFloat(out, s.alphaVar);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir = std::filesystem::path(argc > 1 ? argv[1] : "data") / "ParticleSystem";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const Settings& s : kSystems) {
        const std::vector<unsigned char> bytes = Encode(s);
        if (bytes.size() != 128) {
            std::fprintf(stderr, "%s: %zu bytes instead of 128\n", s.name, bytes.size());
            return 1;
        }
        const std::string path = (dir / s.name).string();
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
