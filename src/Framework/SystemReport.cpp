#include "Framework/SystemReport.h"

#include <cstdio>

#include "Framework/Engine/HGE_Impl.h"
#include "Platform/System/CodePage.h"
#include "Platform/System/SystemInfo.h"

namespace {

const double kMegabyte = 1048576.0;

}  // namespace

std::string GetComputerNameString() {
    std::string name = Platform::Utf8ToCp1250(Platform::GetHostName());
    if (name.size() > 255) name.resize(255);
    return name;
}

std::string GetOSVersionString() {
    Platform::OsVersion os = Platform::GetOsVersion();
    std::string text;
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
    std::snprintf(buf, sizeof buf, "physical %.1f mb (available %.1f mb), virtual %.1f mb (available %.1f mb)",
                  mem.physicalTotal / kMegabyte, mem.physicalAvailable / kMegabyte, mem.virtualTotal / kMegabyte,
                  mem.virtualAvailable / kMegabyte);
    return buf;
}

std::string GetVideoString() {
    // The renderer is known only once the engine has its window and context.
    HGE_Impl* engine = HGE_Impl::Instance();
    Video::Backend* backend = engine ? engine->GetBackend() : nullptr;
    return backend && backend->IsOpen() ? backend->RendererName() : std::string();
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
