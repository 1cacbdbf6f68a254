// What the log's machine description is made of.
#pragma once

#include <cstdint>
#include <string>

namespace Platform {

std::string GetHostName();

struct OsVersion {
    std::string name;     // kernel name, "Linux"
    std::string release;  // kernel release
    std::string version;  // kernel version text
    std::string pretty;   // PRETTY_NAME of os-release, may be empty
};
OsVersion GetOsVersion();

// Full English name of the user's locale language, e.g. "English (United States)"; read from the
// environment (LC_ALL, LC_MESSAGES, LANG), never through setlocale.
std::string GetLocaleLanguageName();

struct ProcessorInfo {
    std::string vendor;      // e.g. "GenuineIntel"
    std::string identifier;  // model name
    unsigned mhz = 0;
};
ProcessorInfo GetProcessorInfo();

struct MemoryInfo {
    uint64_t physicalTotal = 0, physicalAvailable = 0;  // bytes
    uint64_t virtualTotal = 0, virtualAvailable = 0;    // bytes: RAM plus swap
};
MemoryInfo GetMemoryInfo();

}  // namespace Platform
