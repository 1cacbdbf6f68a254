// The machine description at the top of each run in the HTML log.
#pragma once

#include <string>

#include "Framework/GameLog.h"
#include "Platform/Video/SdlGl/GlAdapter.h"

// The host name (at most 255 characters).
std::string GetComputerNameString();
// Kernel name, release and version, e.g. "Linux 6.1.0-18-amd64 #1 SMP ..."; "Unknown" when the
// system does not say.
std::string GetOSVersionString();
// Full English name of the user's locale language.
std::string GetLocaleString();
// vendor + ", " + model + ", ~" + MHz + " Mhz".
std::string GetProcessorString();
// "physical %.1f mb (available %.1f mb), virtual %.1f mb (available %.1f mb)" in MiB.
std::string GetMemoryStatusString();
// "%s, D3D Driver: %s, Version: %d.%d.%d.%d, MaxSimultaneousTextures: %d" from OpenGL: the
// renderer, the vendor, the driver's version from GL_VERSION and the texture units; empty when no
// GL context can be had.
std::string GetVideoString();
std::string FormatVideoString(const Video::GlAdapter& adapter);

// All six at once, as the log's run block wants them.
MachineDescription DescribeMachine();
