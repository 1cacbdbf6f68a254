// A zip archive of one stored (uncompressed) entry, written with nothing but write(2), so that
// a crash handler can produce it without allocating.
#pragma once

#include <cstddef>
#include <cstdint>

namespace CrashReport {

// Date and time of the entry as the zip format keeps it (local fields, no zone).
struct ZipTime {
    int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// The standard CRC-32 (the one zip uses), table driven. Async-signal-safe.
uint32_t Crc32(const void* data, size_t size, uint32_t crc = 0);

// Writes the whole archive to fd. False when a write fails or the entry is too large for the
// classic (non-64) format. Async-signal-safe.
bool WriteStoredZip(int fd, const char* entryName, const void* data, size_t size, const ZipTime& time);

// UTC calendar time of seconds since 1970, without the C library (gmtime is not signal-safe).
ZipTime ZipTimeFromUnix(int64_t seconds);

}  // namespace CrashReport
