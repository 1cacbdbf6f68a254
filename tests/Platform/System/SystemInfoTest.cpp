/*
 * Queries the host name, system version, locale language, processor and memory of the running
 * machine. Values that differ between machines are checked against the system's own answer or for
 * plausible relations, while the locale tests set the environment themselves and expect exact
 * names.
 */
#include "Platform/System/SystemInfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "Support/ScopedEnv.h"

TEST(SystemInfoTest, HostAndOsDescribeThisMachine) {
    // gethostname may leave out the terminator when it cuts a long name. The zeroed buffer and the
    // length of one less keep a NUL at the end.
    char name[256] = {};
    ASSERT_EQ(::gethostname(name, sizeof(name) - 1), 0);
    EXPECT_EQ(Platform::GetHostName(), name);

    Platform::OsVersion os = Platform::GetOsVersion();
    EXPECT_EQ(os.name, "Linux");
    EXPECT_FALSE(os.release.empty());
    EXPECT_FALSE(os.version.empty());
    EXPECT_EQ(os.pretty.find('"'), std::string::npos);  // quotes of os-release are taken off
}

TEST(SystemInfoTest, LocaleBecomesAnEnglishLanguageName) {
    // The codeset after '.' and the modifier after '@' are dropped before the lookup, so
    // "de_AT@euro" is read as de and AT. Codes without a known name appear as they are:
    // "xx_YY.UTF-8" gives "xx (YY)".
    struct Case {
        const char* locale;
        const char* expected;
    } cases[] = {
        {"cs_CZ.UTF-8", "Czech (Czech Republic)"},
        {"en_US.UTF-8", "English (United States)"},
        {"de_AT@euro", "German (Austria)"},
        {"sk_SK.ISO-8859-2@latin", "Slovak (Slovakia)"},
        {"fr", "French"},
        {"en_GB", "English (United Kingdom)"},
        {"xx_YY.UTF-8", "xx (YY)"},
        {"C", "C"},
        {"C.UTF-8", "C"},
        {"POSIX", "C"},
    };
    for (const Case& c : cases) {
        ScopedEnv env;
        env.Set("LC_ALL", nullptr);
        env.Set("LC_MESSAGES", nullptr);
        env.Set("LANG", c.locale);
        EXPECT_EQ(Platform::GetLocaleLanguageName(), c.expected) << c.locale;
    }
}

TEST(SystemInfoTest, LocaleVariablesTakeTheirUsualPrecedence) {
    // The variables are changed step by step to show the order LC_ALL, LC_MESSAGES, LANG. With all
    // three missing, the result is "C".
    ScopedEnv env;
    env.Set("LANG", "de_DE.UTF-8");
    env.Set("LC_MESSAGES", "pl_PL.UTF-8");
    env.Set("LC_ALL", "");  // empty counts as unset
    EXPECT_EQ(Platform::GetLocaleLanguageName(), "Polish (Poland)");
    env.Set("LC_ALL", "hu_HU.UTF-8");
    EXPECT_EQ(Platform::GetLocaleLanguageName(), "Hungarian (Hungary)");
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", nullptr);
    EXPECT_EQ(Platform::GetLocaleLanguageName(), "German (Germany)");
    env.Set("LANG", nullptr);
    EXPECT_EQ(Platform::GetLocaleLanguageName(), "C");
}

TEST(SystemInfoTest, ProcessorAndMemoryAreSane) {
    Platform::ProcessorInfo cpu = Platform::GetProcessorInfo();
    EXPECT_FALSE(cpu.identifier.empty());
#if defined(__x86_64__) || defined(__i386__)
    EXPECT_FALSE(cpu.vendor.empty());
#endif

    Platform::MemoryInfo mem = Platform::GetMemoryInfo();
    // The lower bound is 16 MiB, which would expose a total given in kilobytes on a machine with
    // less than 16 GiB.
    EXPECT_GT(mem.physicalTotal, 16u * 1024 * 1024);
    EXPECT_GT(mem.physicalAvailable, 0u);
    EXPECT_LE(mem.physicalAvailable, mem.physicalTotal);
    // Equality is allowed, so the virtual figures may match the physical ones but never fall below
    // them.
    EXPECT_GE(mem.virtualTotal, mem.physicalTotal);
    EXPECT_LE(mem.virtualAvailable, mem.virtualTotal);
    EXPECT_GE(mem.virtualAvailable, mem.physicalAvailable);
}
