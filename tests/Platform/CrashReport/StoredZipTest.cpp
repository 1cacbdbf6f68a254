/*
 * Checks the CRC, the calendar conversion and the archive writer behind the crash reports. The
 * first two are compared with fixed values, while the writer is judged by the external unzip
 * program, which has to be on the machine: it tests the archive, extracts the entry and lists its
 * date. The last test gives the writer a descriptor that cannot take data and expects false.
 */
#include "Platform/CrashReport/StoredZip.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "Support/RunProgram.h"

namespace fs = std::filesystem;
using TestSupport::RunProgram;

TEST(StoredZipTest, Crc32MatchesTheStandardCheckValue) {
    EXPECT_EQ(CrashReport::Crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(CrashReport::Crc32("", 0), 0u);
    // Running over two pieces gives the CRC of the whole.
    EXPECT_EQ(CrashReport::Crc32("6789", 4, CrashReport::Crc32("12345", 5)), 0xCBF43926u);
}

// 951782400 is 11016 whole days, which lands on 29 February 2000, a leap day in a century year.
// 1700000000 leaves 80000 seconds after its whole days, that is 22:13:20.
TEST(StoredZipTest, CalendarOfUnixSeconds) {
    struct Case {
        int64_t seconds;
        int year, month, day, hour, minute, second;
    } cases[] = {
        {0, 1970, 1, 1, 0, 0, 0},
        {951782400, 2000, 2, 29, 0, 0, 0},
        {1700000000, 2023, 11, 14, 22, 13, 20},
        {4102444799, 2099, 12, 31, 23, 59, 59},
    };
    for (const Case& c : cases) {
        CrashReport::ZipTime t = CrashReport::ZipTimeFromUnix(c.seconds);
        EXPECT_EQ(t.year, c.year) << c.seconds;
        EXPECT_EQ(t.month, c.month) << c.seconds;
        EXPECT_EQ(t.day, c.day) << c.seconds;
        EXPECT_EQ(t.hour, c.hour) << c.seconds;
        EXPECT_EQ(t.minute, c.minute) << c.seconds;
        EXPECT_EQ(t.second, c.second) << c.seconds;
    }
}

TEST(StoredZipTest, UnzipAcceptsTheArchiveAndGivesBackTheBytes) {
    fs::path dir = fs::temp_directory_path() / ("storedzip-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i) + "\n";
    // The explicit length of 14 keeps the leading NUL, where a plain C string would end at once.
    text += std::string("\0\xFF binary tail", 14);
    // The empty string makes an entry of zero bytes. Both rounds use the same path, so O_TRUNC has
    // to clear the first archive.
    for (const std::string& content : {std::string(), text}) {
        std::string path = (dir / "a.zip").string();
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        CrashReport::ZipTime time;
        time.year = 2011;
        time.month = 3;
        time.day = 7;
        time.hour = 9;
        time.minute = 5;
        ASSERT_TRUE(CrashReport::WriteStoredZip(fd, "report.txt", content.data(), content.size(), time));
        ::close(fd);

        EXPECT_EQ(RunProgram({"unzip", "-t", path}), 0) << content.size();
        std::string out;
        EXPECT_EQ(RunProgram({"unzip", "-p", path, "report.txt"}, &out), 0);
        EXPECT_EQ(out, content);
        std::string listing;
        EXPECT_EQ(RunProgram({"unzip", "-l", path}, &listing), 0);
        // unzip prints the date in the order of its build.
        EXPECT_TRUE(listing.find("2011-03-07 09:05") != std::string::npos ||
                    listing.find("03-07-2011 09:05") != std::string::npos)
            << listing;
    }
    fs::remove_all(dir);
}

TEST(StoredZipTest, FailedWriteIsReported) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    // Writing to a pipe without a reader raises SIGPIPE, which by default ends the process.
    // Ignored, it lets the write fail with an error that the function can report.
    signal(SIGPIPE, SIG_IGN);
    EXPECT_FALSE(CrashReport::WriteStoredZip(fds[1], "x", "abc", 3, CrashReport::ZipTime()));
    ::close(fds[1]);
    signal(SIGPIPE, SIG_DFL);
}
