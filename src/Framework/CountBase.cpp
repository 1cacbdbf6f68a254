/*
 * Both constructors raise one process-wide tally and the destructor lowers it, so a copy counts
 * too.
 */
#include "Framework/CountBase.h"

namespace TessikFramework {

namespace {
int32_t g_liveCount = 0;
}

CCountBase::CCountBase() { ++g_liveCount; }

CCountBase::CCountBase(const CCountBase&) { ++g_liveCount; }

CCountBase::~CCountBase() { --g_liveCount; }

int32_t CCountBase::GetCount() { return g_liveCount; }

}  // namespace TessikFramework
