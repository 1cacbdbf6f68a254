// What every fuzzing target shares: a scratch folder that is the working folder of the run (the
// game's relative data paths land there, never in the source tree), the engine started once on
// the Null video backend with its logs in that folder, and the writing of an input to a file
// for the readers that only take a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class HGE;

namespace FuzzSupport {

// Made on first use (one per process), entered as the working folder and removed at exit.
const std::string& ScratchDir();

// The engine interface on the Null backend, started on first use and shut down at exit.
HGE* Engine();

// Writes the bytes to name (relative to the scratch folder; folders are made) and answers the
// path relative to the working folder, as the game names its data files.
std::string WriteFile(const std::string& name, const uint8_t* data, size_t size);
std::string WriteFile(const std::string& name, const std::string& bytes);

// Call at the end of every input: keeps the engine log from growing over a long run.
void EndInput();

// Stops the process with a message: a property a reader must keep was broken.
[[noreturn]] void Fail(const std::string& message);

}  // namespace FuzzSupport
