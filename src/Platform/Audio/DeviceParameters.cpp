/*
 * Splits the text at its commas, then each item at its first "=", and lets a key that matches
 * overwrite the default in the struct. Case and outer blanks are removed before comparing, so "
 * Global = FALSE " reads as global=false.
 */
#include "Platform/Audio/DeviceParameters.h"

#include <cctype>
#include <string>

namespace audiere {

namespace {

std::string Trim(const std::string& s) {
    size_t begin = 0, end = s.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(s[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(s[end - 1]))) --end;
    return s.substr(begin, end - begin);
}

std::string Lower(std::string s) {
    // The inner cast is needed because tolower is undefined for negative char values.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// 1 true, 0 false, -1 neither.
int TruthValue(const std::string& value) {
    const std::string v = Lower(value);
    if (v == "true" || v == "1") return 1;
    if (v == "false" || v == "0") return 0;
    return -1;
}

}  // namespace

DeviceParameters ParseDeviceParameters(const char* text) {
    DeviceParameters result;
    if (!text) return result;
    const std::string all = text;
    size_t start = 0;
    // With <=, an empty item after a last comma gets its own pass and is skipped. The loop still
    // ends: for "global=0" comma becomes 8, start 9, and 9 <= 8 fails.
    while (start <= all.size()) {
        size_t comma = all.find(',', start);
        if (comma == std::string::npos) comma = all.size();
        const std::string item = all.substr(start, comma - start);
        start = comma + 1;
        const size_t equals = item.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = Lower(Trim(item.substr(0, equals)));
        const int truth = TruthValue(Trim(item.substr(equals + 1)));
        if (key == "global" && truth >= 0) result.global = truth == 1;
    }
    return result;
}

}  // namespace audiere
