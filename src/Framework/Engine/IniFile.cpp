/*
 * Looks up and changes single settings in an INI file and converts their texts to numbers and
 * back. Read and Write each load the whole file and split it into lines; a line is tried as a
 * section header first and as key=value second. Write edits that list of lines, joins it again and
 * replaces the file by a rename. Neither keeps anything between calls, so a change made elsewhere
 * is seen by the next one.
 */
#include "Framework/Engine/IniFile.h"

#include <unistd.h>

#include <charconv>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <climits>
#include <cstdio>
#include <strings.h>
#include <vector>

#include "Platform/System/DataPath.h"

namespace {

// Compares with fixed characters, so the locale has no say and bytes above 0x7F, negative where
// char is signed, count as text.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

// One line of the file with its own line ending, so untouched lines are written back as read.
struct Line {
    std::string text;
    std::string ending;
};

// Joining text and ending of the result gives the input byte for byte: "a\r\nb" becomes {"a",
// "\r\n"} and {"b", ""}. A file that ends in a line break gets no extra empty line, and a '\r' not
// followed by '\n' stays in the text.
std::vector<Line> SplitLines(const std::vector<char>& data) {
    std::vector<Line> lines;
    std::string cur;
    for (size_t i = 0; i < data.size(); ++i) {
        char c = data[i];
        if (c == '\n') {
            Line l;
            if (!cur.empty() && cur.back() == '\r') {
                cur.pop_back();
                l.ending = "\r\n";
            } else {
                l.ending = "\n";
            }
            l.text = cur;
            lines.push_back(l);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) lines.push_back({cur, ""});
    return lines;
}

// "[name]" gives true and the trimmed name.
bool SectionName(const std::string& line, std::string& name) {
    std::string t = Trim(line);
    if (t.size() < 2 || t[0] != '[') return false;
    size_t close = t.find(']');
    if (close == std::string::npos) return false;
    name = Trim(t.substr(1, close - 1));
    return true;
}

// "key=value" gives true with both trimmed; comments and lines without '=' give false.
bool KeyValue(const std::string& line, std::string& key, std::string& value) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';') return false;
    // The first '=' splits, so "a=b=c" gives "b=c"; a ';' further along the line stays in the
    // value.
    size_t eq = t.find('=');
    if (eq == std::string::npos) return false;
    key = Trim(t.substr(0, eq));
    value = Trim(t.substr(eq + 1));
    return !key.empty();
}

std::string Unquote(const std::string& v) {
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) return v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

// On false, value is left as the caller set it, so it can hold a default beforehand.
bool IniFile::Read(const std::string& path, const std::string& section, const std::string& key,
                   std::string& value) {
    if (path.empty()) return false;
    std::vector<char> data;
    if (!Platform::ReadDataFile(path, data)) return false;
    bool inSection = false;
    for (const Line& l : SplitLines(data)) {
        std::string name, k, v;
        if (SectionName(l.text, name)) {
            if (inSection) return false;  // only the first section of that name counts
            inSection = SameName(name, section);
        } else if (inSection && KeyValue(l.text, k, v) && SameName(k, key)) {
            value = Unquote(v);
            return true;
        }
    }
    return false;
}

bool IniFile::Write(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value) {
    if (path.empty() || section.empty() || key.empty()) return false;
    const std::string target = Platform::ResolvePathOrNormalize(path);
    std::vector<char> data;
    Platform::ReadDataFile(target, data);  // a missing file is an empty one
    std::vector<Line> lines = SplitLines(data);
    const std::string eol = (!lines.empty() && lines[0].ending == "\r\n") ? "\r\n" : "\n";

    // Find the first section of that name, the key in it and its last non-blank line.
    long sectionLine = -1, keyLine = -1, lastInSection = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string name, k, v;
        if (SectionName(lines[i].text, name)) {
            if (sectionLine >= 0) break;
            if (SameName(name, section)) sectionLine = lastInSection = long(i);
        } else if (sectionLine >= 0) {
            // Blank lines at the section's end are not counted: for "[A]", "x=1", "", "[B]" this
            // stops at index 1, and a new key goes in before the blank line.
            if (!Trim(lines[i].text).empty()) lastInSection = long(i);
            if (keyLine < 0 && KeyValue(lines[i].text, k, v) && SameName(k, key)) keyLine = long(i);
        }
    }

    if (keyLine >= 0) {
        std::string k, v;
        KeyValue(lines[keyLine].text, k, v);
        // The key keeps the file's spelling, while blanks around '=' and quotes around the old
        // value are dropped.
        lines[keyLine].text = k + "=" + value;
        if (lines[keyLine].ending.empty()) lines[keyLine].ending = eol;
    } else if (sectionLine >= 0) {
        // Without an ending here, the inserted key would run on in the same line as the last one.
        if (lines[lastInSection].ending.empty()) lines[lastInSection].ending = eol;
        lines.insert(lines.begin() + lastInSection + 1, Line{key + "=" + value, eol});
    } else {
        if (!lines.empty() && lines.back().ending.empty()) lines.back().ending = eol;
        lines.push_back(Line{"[" + section + "]", eol});
        lines.push_back(Line{key + "=" + value, eol});
    }

    std::string out;
    for (const Line& l : lines) out += l.text + l.ending;

    // A crash while writing must never leave a truncated settings file.
    const std::string temp = target + ".tmp" + std::to_string(getpid());
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fflush and fclose stand left of && so that they run even after a short write. The rename
    // waits for all three results, because a full disk may show only when the buffer is flushed.
    ok = (std::fflush(f) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

int IniFile::ToInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // One past INT_MAX is kept so that "-2147483648" still comes out exact; "2147483648" is
        // cut to INT_MAX below.
        if (v > (long long)INT_MAX + 1) v = (long long)INT_MAX + 1;  // saturate, no overflow
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return int(v);
}

float IniFile::ToFloat(const std::string& text) {
    // strtod in a private C locale: the process locale stays untouched and never changes the
    // decimal point.
    static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", (locale_t)0);
    double d = cLocale ? strtod_l(text.c_str(), nullptr, cLocale) : 0.0;
    if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
    // Texts out of range end at the float limits: "1e39" and "inf" both give FLT_MAX.
    if (d > FLT_MAX) return FLT_MAX;
    if (d < -FLT_MAX) return -FLT_MAX;
    return float(d);
}

std::string IniFile::FromFloat(float value) {
    char buf[64];
    // Six decimals of -FLT_MAX take 47 characters (sign, 39 digits, point, 6 digits), so the
    // buffer holds any finite value.
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    if (r.ec != std::errc()) return "0.000000";
    return std::string(buf, r.ptr);
}
