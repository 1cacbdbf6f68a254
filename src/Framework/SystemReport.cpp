/*
 * Builds the texts that describe the machine, each from a Platform or Video query, with the
 * system's UTF-8 strings turned into code page 1250. DescribeMachine calls the six getters in
 * turn; nothing is cached, so every call asks the system again. The wording of the video text
 * lives in FormatVideoString, which also serves a caller that already has an adapter description.
 */
#include "Framework/SystemReport.h"

#include <cstdio>

#include "Platform/System/CodePage.h"
#include "Platform/System/SystemInfo.h"

namespace {

const double kMegabyte = 1048576.0;

}  // namespace

std::string GetComputerNameString() {
    std::string name = Platform::Utf8ToCp1250(Platform::GetHostName());
    // Cut after the conversion: code page 1250 has one byte per character, so no character is
    // split as it could be in UTF-8.
    if (name.size() > 255) name.resize(255);
    return name;
}

std::string GetOSVersionString() {
    Platform::OsVersion os = Platform::GetOsVersion();
    std::string text;
    // An empty part is skipped together with its blank: "Linux", "" and "#1" give "Linux #1".
    for (const std::string* part : {&os.name, &os.release, &os.version}) {
        if (part->empty()) continue;
        if (!text.empty()) text += ' ';
        text += *part;
    }
    return text.empty() ? "Unknown" : Platform::Utf8ToCp1250(text);
}

std::string GetLocaleString() { return Platform::Utf8ToCp1250(Platform::GetLocaleLanguageName()); }

std::string GetProcessorString() {
    Platform::ProcessorInfo cpu = Platform::GetProcessorInfo();
    return Platform::Utf8ToCp1250(cpu.vendor + ", " + cpu.identifier + ", ~" + std::to_string(cpu.mhz) + " Mhz");
}

std::string GetMemoryStatusString() {
    Platform::MemoryInfo mem = Platform::GetMemoryInfo();
    char buf[256];
    // Dividing by a double keeps the fraction, so 1572864 bytes print as 1.5.
    std::snprintf(buf, sizeof buf, "physical %.1f mb (available %.1f mb), virtual %.1f mb (available %.1f mb)",
                  mem.physicalTotal / kMegabyte, mem.physicalAvailable / kMegabyte, mem.virtualTotal / kMegabyte,
                  mem.virtualAvailable / kMegabyte);
    return buf;
}

std::string FormatVideoString(const Video::GlAdapter& adapter) {
    int version[4];
    Video::ParseDriverVersion(adapter.version, version);
    const std::string renderer = Platform::Utf8ToCp1250(adapter.renderer);
    const std::string driver = Platform::Utf8ToCp1250(adapter.vendor);
    // The driver's texts are arguments, never the format.
    static const char kFormat[] = "%s, D3D Driver: %s, Version: %d.%d.%d.%d, MaxSimultaneousTextures: %d";
    // The first pass has no buffer and only returns the length, without the terminator, so driver
    // texts of any length fit uncut.
    const int length = std::snprintf(nullptr, 0, kFormat, renderer.c_str(), driver.c_str(), version[0], version[1],
                                     version[2], version[3], adapter.textureUnits);
    if (length < 0) return std::string();
    // One byte more for the terminator that snprintf writes; the resize below drops it again. The
    // second call must get the same arguments as the first.
    std::string text(size_t(length) + 1, '\0');
    std::snprintf(&text[0], text.size(), kFormat, renderer.c_str(), driver.c_str(), version[0], version[1], version[2],
                  version[3], adapter.textureUnits);
    text.resize(size_t(length));
    return text;
}

std::string GetVideoString() {
    // The log's run block comes before the engine's window, so the driver is usually asked
    // through a context of its own.
    Video::GlAdapter adapter;
    return Video::DescribeGlAdapter(adapter) ? FormatVideoString(adapter) : std::string();
}

MachineDescription DescribeMachine() {
    MachineDescription m;
    m.computerName = GetComputerNameString();
    m.os = GetOSVersionString();
    m.language = GetLocaleString();
    m.processor = GetProcessorString();
    m.video = GetVideoString();
    m.memory = GetMemoryStatusString();
    return m;
}
