/*
 * Gathers the machine facts for the log from system calls, the environment and the text files
 * under /etc, /proc and /sys. Each public function works alone and reads its sources afresh on
 * each call; the only shared data are two constant name tables. A source that cannot be read
 * raises no error: its field stays empty or zero, or a second source fills it. The helpers at the
 * top trim and split the lines that the functions below pick values from.
 */
#include "Platform/System/SystemInfo.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace Platform {

namespace {

// A string of nothing but blanks gives an empty one; past that check the second search must find
// something too.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The value of an os-release line: shell-style, optionally quoted, with backslash escapes.
std::string OsReleaseValue(const std::string& raw) {
    std::string v = Trim(raw);
    // The size test keeps a lone quote character from counting as both the opening and the closing
    // one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        char quote = v.front();
        std::string out;
        for (size_t i = 1; i + 1 < v.size(); ++i) {
            // Inside double quotes a backslash is dropped and the character after it is kept, so
            // "a\"b" gives a"b. The bound leaves a backslash just before the closing quote as it
            // is, so the quote itself is never copied. Single quotes keep their backslashes.
            if (quote == '"' && v[i] == '\\' && i + 2 < v.size()) ++i;
            out += v[i];
        }
        return out;
    }
    return v;
}

std::string ReadPrettyName() {
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(path);
        if (!in) continue;
        std::string line;
        while (std::getline(in, line)) {
            if (line.compare(0, 12, "PRETTY_NAME=") == 0) return OsReleaseValue(line.substr(12));
        }
        // The first file that opens decides, even when it has no PRETTY_NAME line; the second is
        // read only when the first cannot be opened.
        return std::string();
    }
    return std::string();
}

struct CodeName {
    const char* code;
    const char* name;
};

// Language codes are looked up in lower case exactly as written here. A code that is not listed is
// no error: the caller then shows the code itself.
const CodeName kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"}, {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"bs", "Bosnian"}, {"ca", "Catalan"}, {"cs", "Czech"}, {"cy", "Welsh"}, {"da", "Danish"},
    {"de", "German"}, {"el", "Greek"}, {"en", "English"}, {"eo", "Esperanto"}, {"es", "Spanish"},
    {"et", "Estonian"}, {"eu", "Basque"}, {"fa", "Persian"}, {"fi", "Finnish"},
    {"fr", "French"}, {"ga", "Irish"}, {"gl", "Galician"}, {"he", "Hebrew"}, {"hi", "Hindi"},
    {"hr", "Croatian"}, {"hu", "Hungarian"}, {"hy", "Armenian"}, {"id", "Indonesian"},
    {"is", "Icelandic"}, {"it", "Italian"}, {"ja", "Japanese"}, {"ka", "Georgian"},
    {"kk", "Kazakh"}, {"ko", "Korean"}, {"lt", "Lithuanian"}, {"lv", "Latvian"},
    {"mk", "Macedonian"}, {"ms", "Malay"}, {"mt", "Maltese"}, {"nb", "Norwegian Bokmal"},
    {"nl", "Dutch"}, {"nn", "Norwegian Nynorsk"}, {"no", "Norwegian"}, {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"}, {"ru", "Russian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"}, {"sq", "Albanian"}, {"sr", "Serbian"}, {"sv", "Swedish"},
    {"th", "Thai"}, {"tr", "Turkish"}, {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
    {"zh", "Chinese"},
};

const CodeName kCountries[] = {
    {"AR", "Argentina"}, {"AT", "Austria"}, {"AU", "Australia"}, {"BA", "Bosnia and Herzegovina"},
    {"BE", "Belgium"}, {"BG", "Bulgaria"}, {"BR", "Brazil"}, {"BY", "Belarus"},
    {"CA", "Canada"}, {"CH", "Switzerland"}, {"CL", "Chile"}, {"CN", "China"},
    {"CO", "Colombia"}, {"CY", "Cyprus"}, {"CZ", "Czech Republic"}, {"DE", "Germany"},
    {"DK", "Denmark"}, {"EE", "Estonia"}, {"EG", "Egypt"}, {"ES", "Spain"}, {"FI", "Finland"},
    {"FR", "France"}, {"GB", "United Kingdom"}, {"GE", "Georgia"}, {"GR", "Greece"},
    {"HK", "Hong Kong"}, {"HR", "Croatia"}, {"HU", "Hungary"}, {"ID", "Indonesia"},
    {"IE", "Ireland"}, {"IL", "Israel"}, {"IN", "India"}, {"IR", "Iran"}, {"IS", "Iceland"},
    {"IT", "Italy"}, {"JP", "Japan"}, {"KR", "Korea"}, {"KZ", "Kazakhstan"},
    {"LT", "Lithuania"}, {"LU", "Luxembourg"}, {"LV", "Latvia"}, {"MK", "North Macedonia"},
    {"MT", "Malta"}, {"MX", "Mexico"}, {"MY", "Malaysia"}, {"NL", "Netherlands"},
    {"NO", "Norway"}, {"NZ", "New Zealand"}, {"PE", "Peru"}, {"PH", "Philippines"},
    {"PL", "Poland"}, {"PT", "Portugal"}, {"RO", "Romania"}, {"RS", "Serbia"},
    {"RU", "Russia"}, {"SA", "Saudi Arabia"}, {"SE", "Sweden"}, {"SG", "Singapore"},
    {"SI", "Slovenia"}, {"SK", "Slovakia"}, {"TH", "Thailand"}, {"TR", "Turkey"},
    {"TW", "Taiwan"}, {"UA", "Ukraine"}, {"US", "United States"}, {"VE", "Venezuela"},
    {"VN", "Vietnam"}, {"ZA", "South Africa"},
};

// Walks the table in order and compares with case; N comes from the array, so a new row needs no
// count changed. Null means not listed.
template <size_t N>
const char* Lookup(const CodeName (&table)[N], const std::string& code) {
    for (const CodeName& e : table)
        if (code == e.code) return e.name;
    return nullptr;
}

// Empty when the file cannot be opened, which atof later turns into 0.
std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return Trim(line);
}

// "key<tabs>: value" of a /proc/cpuinfo line, when the key matches.
bool CpuInfoValue(const std::string& line, const char* key, std::string& value) {
    // Splits at the first colon, so later colons stay in the value. The key must match whole and
    // in case: "processor" does not match "Processor". On a mismatch value keeps its old content.
    size_t colon = line.find(':');
    if (colon == std::string::npos || Trim(line.substr(0, colon)) != key) return false;
    value = Trim(line.substr(colon + 1));
    return true;
}

}  // namespace

std::string GetHostName() {
    char name[256] = {};
    // The last byte is held back and stays zero, so the name is terminated even if it was cut
    // short.
    if (gethostname(name, sizeof(name) - 1) != 0) return std::string();
    return name;
}

OsVersion GetOsVersion() {
    OsVersion v;
    struct utsname u;
    if (uname(&u) == 0) {
        v.name = u.sysname;
        v.release = u.release;
        v.version = u.version;
    }
    v.pretty = ReadPrettyName();
    return v;
}

std::string GetLocaleLanguageName() {
    // The first non-empty of these wins, as the C library itself decides for messages.
    std::string locale;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            locale = v;
            break;
        }
    }
    // "C.UTF-8" counts as plain C as well, through the "C." prefix.
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.compare(0, 2, "C.") == 0)
        return "C";
    // language[_territory][.codeset][@modifier]
    std::string base = locale.substr(0, locale.find_first_of(".@"));
    // "pt_BR.UTF-8" has been cut to "pt_BR" here, giving "pt" and "BR" and so "Portuguese
    // (Brazil)". Without an underscore, as in "de", the whole string is the language and no
    // brackets follow. Codes missing from the tables pass through: "xx_YY" gives "xx (YY)".
    size_t underscore = base.find('_');
    std::string language = base.substr(0, underscore);
    std::string country = underscore == std::string::npos ? std::string() : base.substr(underscore + 1);
    const char* languageName = Lookup(kLanguages, language);
    std::string out = languageName ? languageName : language;
    if (!country.empty()) {
        const char* countryName = Lookup(kCountries, country);
        out += " (" + std::string(countryName ? countryName : country) + ")";
    }
    return out;
}

ProcessorInfo GetProcessorInfo() {
    ProcessorInfo info;
    std::ifstream in("/proc/cpuinfo");
    std::string line, value;
    double mhz = 0;
    while (std::getline(in, line)) {
        // Only the first processor's block; a blank line ends it.
        if (Trim(line).empty()) {
            // Blank lines before any vendor or model was found are skipped instead of ending the
            // search.
            if (!info.vendor.empty() || !info.identifier.empty()) break;
            continue;
        }
        // Each field takes its first match only. Once it is filled its test fails at once and the
        // line falls through to the next branch.
        if (info.vendor.empty() && (CpuInfoValue(line, "vendor_id", value) ||
                                    CpuInfoValue(line, "CPU implementer", value)))
            info.vendor = value;
        else if (info.identifier.empty() && (CpuInfoValue(line, "model name", value) ||
                                             CpuInfoValue(line, "Processor", value)))
            info.identifier = value;
        else if (mhz == 0 && CpuInfoValue(line, "cpu MHz", value))
            mhz = std::atof(value.c_str());
    }
    if (mhz <= 0) {
        // Processors whose cpuinfo has no clock (ARM) tell it through cpufreq, in kHz.
        std::string khz = FirstLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
        // For example "2400000" becomes 2400 MHz; a missing file gives 0 and leaves info.mhz at 0.
        mhz = std::atof(khz.c_str()) / 1000.0;
    }
    // Adding a half rounds to the nearest whole number: 2399.6 gives 2400.
    if (mhz > 0) info.mhz = unsigned(mhz + 0.5);
    // With no model name in cpuinfo, the machine type from uname stands in, such as "aarch64".
    if (info.identifier.empty()) {
        struct utsname u;
        if (uname(&u) == 0) info.identifier = u.machine;
    }
    return info;
}

MemoryInfo GetMemoryInfo() {
    MemoryInfo m;
    struct sysinfo si;
    if (sysinfo(&si) == 0) {
        // The sysinfo counts are in units of mem_unit bytes; a zero unit is taken as 1 so the
        // sizes do not vanish. The products are formed in 64 bits.
        uint64_t unit = si.mem_unit ? si.mem_unit : 1;
        m.physicalTotal = uint64_t(si.totalram) * unit;
        m.physicalAvailable = uint64_t(si.freeram + si.bufferram) * unit;
        m.virtualTotal = m.physicalTotal + uint64_t(si.totalswap) * unit;
        // Only the free swap for now; the available RAM is added at the end, once its final figure
        // is known.
        m.virtualAvailable = uint64_t(si.freeswap) * unit;
    }
    // MemAvailable counts the page cache the kernel can give back, as "available" means to a user.
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, 13, "MemAvailable:") == 0) {
            // strtoull skips the padding and stops before " kB", so 6291456 kB becomes 6442450944
            // bytes. Without this line the free and buffer memory from sysinfo stands.
            m.physicalAvailable = std::strtoull(line.c_str() + 13, nullptr, 10) * 1024;
            break;
        }
    }
    // Must follow the loop, or the swap sum would use the rougher figure. With 2 GiB of free swap
    // and 6 GiB available this gives 8 GiB.
    m.virtualAvailable += m.physicalAvailable;
    return m;
}

}  // namespace Platform
