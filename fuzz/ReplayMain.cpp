// Runs a fuzzing target once over every file in the folders (or files) named on the command
// line, without libFuzzer: the normal test build replays the corpora and the regression inputs
// this way. A file whose name ends in ".gen" is not an input itself but a short recipe for a
// large one (see the README).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

bool ReadFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    bytes = ss.str();
    return true;
}

bool HexBytes(const std::string& hex, std::string& out) {
    std::string digits;
    for (char c : hex)
        if (c != ' ' && c != '\t' && c != '\r') digits += c;
    if (digits.size() % 2) return false;
    for (size_t i = 0; i < digits.size(); i += 2) {
        char* end = nullptr;
        const std::string pair = digits.substr(i, 2);
        const long v = std::strtol(pair.c_str(), &end, 16);
        if (*end) return false;
        out += char(v);
    }
    return true;
}

// Recipe lines: "text <rest of the line>", "hex <digits>", "repeat <count> text|hex <...>",
// "newline"; "#" starts a comment line.
bool Expand(const std::string& recipe, std::string& out, std::string& error) {
    std::istringstream lines(recipe);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t count = 1;
        std::string rest = line;
        if (rest.compare(0, 7, "repeat ") == 0) {
            char* end = nullptr;
            count = std::strtoul(rest.c_str() + 7, &end, 10);
            if (!end || *end != ' ' || count > (size_t(64) << 20)) {
                error = "bad count on line " + std::to_string(number);
                return false;
            }
            rest = end + 1;
        }
        std::string piece;
        if (rest.compare(0, 5, "text ") == 0) {
            piece = rest.substr(5);
        } else if (rest == "newline") {
            piece = "\n";
        } else if (rest.compare(0, 4, "hex ") == 0) {
            if (!HexBytes(rest.substr(4), piece)) {
                error = "bad hex on line " + std::to_string(number);
                return false;
            }
        } else {
            error = "unknown recipe line " + std::to_string(number);
            return false;
        }
        for (size_t i = 0; i < count; ++i) out += piece;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Absolute paths: the targets change the working folder.
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        const std::filesystem::path arg = std::filesystem::absolute(argv[i], ec);
        if (std::filesystem::is_directory(arg, ec)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg, ec))
                if (entry.is_regular_file()) files.push_back(entry.path().string());
        } else if (std::filesystem::is_regular_file(arg, ec)) {
            files.push_back(arg.string());
        } else {
            // A target with no regression inputs yet has no folder for them.
            std::fprintf(stderr, "replay: %s does not exist, skipped\n", argv[i]);
        }
    }
    std::sort(files.begin(), files.end());
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    if (files.empty()) {
        std::fprintf(stderr, "replay: no inputs\n");
        return 1;
    }
    for (const std::string& path : files) {
        std::string bytes;
        if (!ReadFile(path, bytes)) {
            std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
            return 1;
        }
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ".gen") == 0) {
            std::string expanded, error;
            if (!Expand(bytes, expanded, error)) {
                std::fprintf(stderr, "replay: %s: %s\n", path.c_str(), error.c_str());
                return 1;
            }
            bytes.swap(expanded);
        }
        std::fprintf(stderr, "replay: %s (%zu bytes)\n", path.c_str(), bytes.size());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::fprintf(stderr, "replay: %zu inputs, all survived\n", files.size());
    return 0;
}
