// Counts the live entities so that the engine can report leaks at shut-down.
#pragma once

#include <cstdint>

namespace TessikFramework {

class CCountBase {
public:
    CCountBase();
    CCountBase(const CCountBase&);
    CCountBase& operator=(const CCountBase&) = default;
    virtual ~CCountBase();

    // Live instances in the whole process.
    static int32_t GetCount();
};

}  // namespace TessikFramework
