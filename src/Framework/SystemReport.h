// The machine description at the top of each run in the HTML log.
#pragma once

#include <string>

#include "Framework/GameLog.h"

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
// The renderer of the engine's open GL context; empty while there is none.
std::string GetVideoString();

// All six at once, as the log's run block wants them.
MachineDescription DescribeMachine();
