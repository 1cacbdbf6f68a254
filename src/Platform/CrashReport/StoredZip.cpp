#include "Platform/CrashReport/StoredZip.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace CrashReport {

namespace {

struct CrcTable {
    uint32_t entry[256];
    constexpr CrcTable() : entry() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entry[i] = c;
        }
    }
};

// Built by the compiler: nothing to initialise at run time, nothing to race on in a handler.
constexpr CrcTable kCrcTable;

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

// Little-endian fields into a header buffer.
class Header {
public:
    void U16(uint32_t v) {
        m_bytes[m_size++] = uint8_t(v);
        m_bytes[m_size++] = uint8_t(v >> 8);
    }
    void U32(uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    const uint8_t* Data() const { return m_bytes; }
    size_t Size() const { return m_size; }

private:
    uint8_t m_bytes[64] = {};
    size_t m_size = 0;
};

}  // namespace

uint32_t Crc32(const void* data, size_t size, uint32_t crc) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = kCrcTable.entry[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

ZipTime ZipTimeFromUnix(int64_t seconds) {
    ZipTime t;
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    t.hour = int(rest / 3600);
    t.minute = int(rest / 60 % 60);
    t.second = int(rest % 60);
    // Days to civil date (proleptic Gregorian), after H. Hinnant's algorithm.
    days += 719468;
    int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    int64_t doe = days - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    t.day = int(doy - (153 * mp + 2) / 5 + 1);
    t.month = int(mp < 10 ? mp + 3 : mp - 9);
    t.year = int(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
    return t;
}

bool WriteStoredZip(int fd, const char* entryName, const void* data, size_t size, const ZipTime& time) {
    if (size >= 0xFFFFFFFFu) return false;
    const size_t nameLength = std::strlen(entryName);
    if (nameLength > 0xFFFF) return false;
    const uint32_t crc = Crc32(data, size);
    // DOS time has two-second steps and starts in 1980.
    int year = time.year < 1980 ? 1980 : (time.year > 2107 ? 2107 : time.year);
    const uint32_t dosTime = uint32_t(time.hour << 11 | time.minute << 5 | time.second / 2);
    const uint32_t dosDate = uint32_t((year - 1980) << 9 | time.month << 5 | time.day);
    const uint32_t sizeField = uint32_t(size);

    Header local;
    local.U32(0x04034B50);  // local file header
    local.U16(10);          // version needed: 1.0, stored
    local.U16(0);           // flags
    local.U16(0);           // method: stored
    local.U16(dosTime);
    local.U16(dosDate);
    local.U32(crc);
    local.U32(sizeField);
    local.U32(sizeField);
    local.U16(uint32_t(nameLength));
    local.U16(0);  // extra length

    Header central;
    central.U32(0x02014B50);  // central directory header
    central.U16(0x0300 | 10); // made by: Unix, 1.0
    central.U16(10);
    central.U16(0);
    central.U16(0);
    central.U16(dosTime);
    central.U16(dosDate);
    central.U32(crc);
    central.U32(sizeField);
    central.U32(sizeField);
    central.U16(uint32_t(nameLength));
    central.U16(0);                   // extra length
    central.U16(0);                   // comment length
    central.U16(0);                   // disk number
    central.U16(0);                   // internal attributes: binary
    central.U32(0100644u << 16);      // external attributes: a regular file, rw-r--r--
    central.U32(0);                   // offset of the local header

    const uint64_t centralOffset = local.Size() + nameLength + size;
    if (centralOffset >= 0xFFFFFFFFu) return false;
    Header end;
    end.U32(0x06054B50);  // end of central directory
    end.U16(0);
    end.U16(0);
    end.U16(1);
    end.U16(1);
    end.U32(uint32_t(central.Size() + nameLength));
    end.U32(uint32_t(centralOffset));
    end.U16(0);  // comment length

    return WriteAll(fd, local.Data(), local.Size()) && WriteAll(fd, entryName, nameLength) &&
           WriteAll(fd, data, size) && WriteAll(fd, central.Data(), central.Size()) &&
           WriteAll(fd, entryName, nameLength) && WriteAll(fd, end.Data(), end.Size());
}

}  // namespace CrashReport
