// The HTML log's scan of the previous runs: the input is the Log.html an earlier run left,
// which a new run reads to keep the last five runs before it writes its own block.
#include <cstdint>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "Framework/GameLog.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = FuzzSupport::WriteFile("Log.html", data, size);
    CGameLog log;
    log.SetPath(path);
    log.SetClock([] {
        std::tm t{};
        t.tm_year = 126;
        t.tm_mday = 1;
        return t;
    });
    log.SetMachineDescriber([] {
        MachineDescription m;
        m.computerName = "fuzz";
        return m;
    });
    log.WriteHeader();
    log.Info("after the header");
    // The page on disk starts with the fixed head whatever the old file held.
    std::ifstream in(path, std::ios::binary);
    std::stringstream page;
    page << in.rdbuf();
    if (page.str().compare(0, CGameLog::Head().size(), CGameLog::Head()) != 0)
        FuzzSupport::Fail("the new page does not start with the log's head");
    return 0;
}
