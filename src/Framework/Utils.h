// Small free operations shared by the framework, the script functions and the game: file-name
// splitting, number and text conversion, text splitting, opening a web address, Bezier keys for
// animation effectors and a texel hit test.
#pragma once

#include <cstdint>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

class hgeSprite;

// File names. Both "/" and "\" separate folders.
std::string GetFileExtension(const std::string& path);
std::string GetFileBaseName(const std::string& path);
std::string GetFileDirectory(const std::string& path);
// True when the data path names an existing entry that is not a folder.
bool FileExists(const std::string& path);
// Puts the executable's folder in front of a relative path, then turns every "/" into "\".
// Paths with a drive ("C:") or beginning with a separator are absolute and only converted.
void MakeAbsolutePath(std::string& path);
// The folder of the running executable with a trailing "\", empty when it cannot be found.
std::string GetExecutableFolder();

// The default formatted-output text of a value (six significant digits for floating point).
template <class T>
std::string ToString(const T& value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

// "0x" followed by exactly eight upper-case hexadecimal digits.
std::string UIntToHexString(uint32_t value);
std::string ToHexString(uint32_t value);
// Hexadecimal digits of either case to a number; letters past "f" count as 15. Only the last
// eight digits survive; the result is the 32-bit pattern as an int.
int ASCIItoHEX(const char* text);
bool StrEqual(const char* a, const char* b);

// Trims blanks at both ends and turns every inner run of blanks into one (tabs are kept).
std::string NormalizeSpaces(const std::string& text);
// Pieces between any of the delimiter characters, empty pieces kept.
std::vector<std::string> ExplodeString(const std::string& text, const std::string& delimiters);
// Pieces that each end with (and keep) one of the separators; the longest wins at one position.
std::vector<std::string> SplitString(const std::string& text, const std::vector<std::string>& separators);

// Opens the address in the user's browser; a failure is only logged. An opener that starts but
// then fails (no handler, a bad address) is logged by ReportFailedBrowserLaunches.
void OpenURL(const std::string& url);
// Writes the Error row of every launch whose opener has failed since the last call. On the game's
// thread (the frame calls it), since the HTML log has no lock.
void ReportFailedBrowserLaunches();

// One sample of a cubic Bezier curve: the key time and the point.
struct BezierKey {
    float time;
    float x;
    float y;
};
// n + 1 samples from P0 to P3 with the controls P1 and P2 (note the argument order), at the
// times start .. start + duration.
std::vector<BezierKey> ComputeBezierKeys(float p0x, float p0y, float p1x, float p1y, float p3x, float p3y,
                                         float p2x, float p2y, int n, float duration, float startTime);

// Adds the n + 1 key pairs to an animation effector: track 1 takes x, track 2 takes y. Any
// effector with SetKey(int track, float time, float value) and any point with x and y will do.
template <class Effector, class Point>
void AddBezierKeys(Effector* effector, const Point& p0, const Point& p1, const Point& p3, const Point& p2, int n,
                   float duration, float startTime) {
    if (!effector) return;
    for (const BezierKey& key :
         ComputeBezierKeys(p0.x, p0.y, p1.x, p1.y, p3.x, p3.y, p2.x, p2.y, n, duration, startTime)) {
        effector->SetKey(1, key.time, key.x);
        effector->SetKey(2, key.time, key.y);
    }
}

// True when the point (relative to the sprite's hot spot) lies on a texel of the sprite's frame
// whose alpha is not 0.
bool PixelHitTest(hgeSprite* sprite, float x, float y);

// The processor's time-stamp counter (a monotonic tick count where there is none).
uint64_t ReadTimeStampCounter();
float PowF(float base, float exponent);
