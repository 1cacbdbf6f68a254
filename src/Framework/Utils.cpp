/*
 * Splits paths, converts numbers and text, cuts up strings, opens web addresses, samples Bezier
 * curves and tests sprite texels. The path functions share LastSeparator, which keeps a dot in a
 * folder name from passing for an extension. Both text splitters run their input through
 * NormalizeSpaces first, so their pieces come from the normalised text. OpenURL logs a launch that
 * cannot start at once, while the outcome of a started one is collected later by
 * ReportFailedBrowserLaunches.
 */
#include "Framework/Utils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Framework/Engine/hge.h"
#include "Framework/Engine/hgeSprite.h"
#include "Framework/GameLog.h"
#include "Platform/System/DataPath.h"
#include "Platform/System/OpenUrl.h"

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace {

// Index of the later of the last "/" and the last "\", or npos.
size_t LastSeparator(const std::string& path) {
    size_t slash = path.rfind('/');
    size_t back = path.rfind('\\');
    // With neither separator present, back is npos too, so this also covers that case.
    if (slash == std::string::npos) return back;
    if (back == std::string::npos) return slash;
    return slash > back ? slash : back;
}

}  // namespace

std::string GetFileExtension(const std::string& path) {
    size_t dot = path.rfind('.');
    if (dot == std::string::npos) return std::string();
    size_t sep = LastSeparator(path);
    // The last dot belongs to a folder, as in "maps.old/readme", so the file has no extension.
    if (sep != std::string::npos && sep >= dot) return std::string();
    return path.substr(dot + 1);
}

std::string GetFileBaseName(const std::string& path) {
    size_t sep = LastSeparator(path);
    size_t start = sep == std::string::npos ? 0 : sep + 1;
    size_t dot = path.rfind('.');
    // Only the last dot cuts: "a/b.rgb.jpg" gives "b.rgb", and ".cfg" gives an empty name.
    if (dot == std::string::npos || dot < start) return path.substr(start);
    return path.substr(start, dot - start);
}

std::string GetFileDirectory(const std::string& path) {
    size_t sep = LastSeparator(path);
    if (sep == std::string::npos) return std::string();
    // The separator itself is left out, so "/a" gives an empty text, just like a name without a
    // folder.
    return path.substr(0, sep);
}

bool FileExists(const std::string& path) {
    std::string resolved;
    if (!Platform::ResolveDataPath(path, resolved)) return false;
    struct stat st;
    return stat(resolved.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string GetExecutableFolder() {
    std::vector<char> buffer(4096);
    // readlink writes no terminator, so the string below is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return std::string();
    std::string exe(buffer.data(), static_cast<size_t>(n));
    size_t sep = exe.rfind('/');
    if (sep == std::string::npos) return std::string();
    std::string folder = exe.substr(0, sep + 1);
    for (char& c : folder)
        if (c == '/') c = '\\';
    return folder;
}

void MakeAbsolutePath(std::string& path) {
    // Our own absolute results begin with "\", so a second call must leave them alone.
    bool hasDrive = path.size() >= 2 && path[1] == ':';
    bool rooted = !path.empty() && (path[0] == '/' || path[0] == '\\');
    // With the program in /opt/game, "data/a.png" becomes "\opt\game\data\a.png". When the folder
    // cannot be found, the path stays relative.
    if (!hasDrive && !rooted) path = GetExecutableFolder() + path;
    for (char& c : path)
        if (c == '/') c = '\\';
}

std::string UIntToHexString(uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(value));
    return buffer;
}

std::string ToHexString(uint32_t value) { return UIntToHexString(value); }

int ASCIItoHEX(const char* text) {
    // Built in 32 unsigned bits so that long texts wrap instead of overflowing.
    uint32_t result = 0;
    if (!text) return 0;
    for (const char* p = text; *p; ++p) {
        int digit = static_cast<signed char>(*p);
        // "a" is 97 - 39 = 58, which is below "A" (65), so the next step leaves it alone. "A" is
        // 65 - 7 = 58 as well, and 58 - 48 gives 10 for both.
        if (digit >= 'a') digit -= 39;
        if (digit >= 'A') digit -= 7;
        // The digit is an 8-bit char: codes far below "0" wrap round to large positive values.
        digit = static_cast<int8_t>(static_cast<uint8_t>(digit - '0'));
        if (digit > 15) digit = 15;
        // A negative digit is OR-ed sign-extended.
        result = (result << 4) | static_cast<uint32_t>(digit);
    }
    return static_cast<int>(result);
}

bool StrEqual(const char* a, const char* b) {
    // Two null pointers are equal; null and an empty text are not.
    if (!a || !b) return a == b;
    return std::strcmp(a, b) == 0;
}

std::string NormalizeSpaces(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool pendingBlank = false;
    for (char c : text) {
        if (c == ' ') {
            // A blank is only remembered here and written before the next other character. Leading
            // blanks are forgotten because out is still empty, and trailing ones are never
            // written: "  a   b " gives "a b".
            pendingBlank = !out.empty();
            continue;
        }
        if (pendingBlank) out += ' ';
        pendingBlank = false;
        out += c;
    }
    return out;
}

std::vector<std::string> ExplodeString(const std::string& text, const std::string& delimiters) {
    std::string normal = NormalizeSpaces(text);
    std::vector<std::string> pieces;
    std::string current;
    for (char c : normal) {
        if (delimiters.find(c) != std::string::npos) {
            pieces.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // Pushed even when empty, so there is always one piece more than delimiters: "a,,b," gives
    // "a", "", "b" and "", and an empty text gives one empty piece.
    pieces.push_back(current);
    return pieces;
}

std::vector<std::string> SplitString(const std::string& text, const std::vector<std::string>& separators) {
    std::vector<std::string> pieces;
    if (separators.empty()) return pieces;
    std::string normal = NormalizeSpaces(text);
    size_t pos = 0;
    while (pos < normal.size()) {
        size_t bestAt = std::string::npos;
        size_t bestLen = 0;
        for (const std::string& sep : separators) {
            // An empty separator would match at pos with length 0, and pos might then never
            // advance.
            if (sep.empty()) continue;
            size_t at = normal.find(sep, pos);
            if (at == std::string::npos) continue;
            // npos is the largest size_t, so the first match found beats the starting value.
            if (at < bestAt || (at == bestAt && sep.size() > bestLen)) {
                bestAt = at;
                bestLen = sep.size();
            }
        }
        if (bestAt == std::string::npos) break;
        // With the separators "." and "...", the text "Hi... Yes." gives "Hi..." and " Yes."; the
        // blank after a separator stays with the next piece.
        pieces.push_back(normal.substr(pos, bestAt + bestLen - pos));
        pos = bestAt + bestLen;
    }
    // Text after the last separator becomes a final piece without one.
    if (pos < normal.size()) pieces.push_back(normal.substr(pos));
    return pieces;
}

void OpenURL(const std::string& url) {
    // Failures of earlier launches are logged first, ahead of one from this call.
    ReportFailedBrowserLaunches();
    if (!Platform::OpenWebAddress(url)) GetGameLog()->Error("Couldn't run browser with url: " + url);
}

void ReportFailedBrowserLaunches() {
    for (const Platform::FinishedWebLaunch& launch : Platform::TakeFinishedWebLaunches())
        if (!launch.succeeded) GetGameLog()->Error("Couldn't run browser with url: " + launch.url);
}

std::vector<BezierKey> ComputeBezierKeys(float p0x, float p0y, float p1x, float p1y, float p3x, float p3y,
                                         float p2x, float p2y, int n, float duration, float startTime) {
    std::vector<BezierKey> keys;
    if (n < 0) return keys;
    // n = 0 gives the single key P0 at startTime, without a division by zero.
    const float step = n > 0 ? static_cast<float>(1.0 / n) : 0.0f;
    float t = 0.0f;
    keys.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const float s = 1.0f - t;
        // Bernstein weights, which add up to 1: at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
        // The parameter list has P3 before P2, so w2 belongs to the last point passed in.
        const float w0 = std::pow(s, 3.0f);
        const float w1 = 3.0f * t * s * s;
        const float w2 = 3.0f * t * t * s;
        const float w3 = std::pow(t, 3.0f);
        BezierKey key;
        key.time = t * duration + startTime;
        key.x = w0 * p0x + w1 * p1x + w2 * p2x + w3 * p3x;
        key.y = w0 * p0y + w1 * p1y + w2 * p2y + w3 * p3y;
        keys.push_back(key);
        t += step;
    }
    return keys;
}

bool PixelHitTest(hgeSprite* sprite, float x, float y) {
    if (!sprite) return false;
    float hotX = 0, hotY = 0;
    sprite->GetHotSpot(&hotX, &hotY);
    // From hot-spot to frame coordinates: with the hot spot at 16, x = -4 is frame column 12.
    const float px = x + hotX;
    const float py = y + hotY;
    // Keeps the texel inside the frame, since neighbouring frames may share the texture. Negating
    // the whole test also turns NaN away.
    if (!(px >= 0 && px < sprite->GetWidth() && py >= 0 && py < sprite->GetHeight())) return false;
    HTEXTURE tex = sprite->GetTexture();
    if (!tex) return false;
    float texX = 0, texY = 0, texW = 0, texH = 0;
    sprite->GetTextureRect(&texX, &texY, &texW, &texH);
    HGE* hge = hgeCreate(HGE_VERSION);
    bool hit = false;
    // Locks just the one texel, read-only. The frame's origin is added to get the place in the
    // texture: a frame at column 64 and px = 12 give column 76.
    DWORD* texel = hge->Texture_Lock(tex, true, static_cast<int>(texX + px), static_cast<int>(texY + py), 1, 1);
    if (texel) {
        hit = GETA(*texel) != 0;
        hge->Texture_Unlock(tex);
    }
    hge->Release();
    return hit;
}

// The unit depends on the build, processor ticks or steady_clock ticks, so the values are no
// measure of seconds by themselves.
uint64_t ReadTimeStampCounter() {
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

float PowF(float base, float exponent) { return std::pow(base, exponent); }
