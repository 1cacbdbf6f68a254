/*
 * Checks the HTML game log by comparing whole pages or exact pieces of them with expected text.
 * The fixture gives each test an empty folder and a page path, and Configure fixes the clock and
 * the machine data, so that a page can be predicted byte for byte. The usual order is clock,
 * machine, path, then WriteHeader, then rows. The page on disk is the state that passes from one
 * log object to the next, which is how the tests play several program starts. The later tests
 * cover rows logged before there is a path, a damaged page, and places that cannot be written.
 */
#include "Framework/GameLog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Support/LogRows.h"

namespace fs = std::filesystem;

using TestSupport::CountOf;
using TestSupport::ReadWholeFile;

namespace {

// Takes calendar values and shifts them to what std::tm stores: years since 1900 and months from
// 0, so 2011, 3 becomes 111 and 2. The weekday and day of the year stay 0, as nothing here
// normalises the structure.
std::tm MakeTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

MachineDescription Machine(const std::string& name) {
    MachineDescription m;
    m.computerName = name;
    m.os = "TestOS 1.0";
    m.language = "English (United States)";
    m.processor = "GenuineTest, Model 7, ~1000 Mhz";
    // An empty value still gets its row: the run block test expects "Video: " with nothing after
    // it.
    m.video = "";
    m.memory = "physical 1.0 mb (available 0.5 mb), virtual 2.0 mb (available 1.5 mb)";
    return m;
}

// The size is tested first because the subtraction is unsigned: with a text shorter than the tail
// it would wrap to a huge offset and compare would throw.
bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Spelled out here and not taken from CGameLog::Footer(), so a change to the log's own markup
// makes the page comparisons fail.
const std::string kFooter = "</TBODY></TABLE></FONT><FONT color=\"#999999\"></P></FONT></body></html>";
const std::string kHead =
    "<html>\n<head>\n<title>Game log</title></head>\n<body>\n\t\t<P><FONT face=\"Arial\" color=\"#999999\">\n"
    "\t\t\t<TABLE id=\"Table1\" cellSpacing=\"0\" cellPadding=\"0\" border=\"0\">\n\t\t\t\t<TBODY>\n";

class GameLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run side by side out of each other's
        // folder.
        folder = fs::temp_directory_path() /
                 ("gamelog-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A test process that died earlier may have left a folder of the same name, and an old
        // page in it would be taken for a previous run.
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = folder / "Log.html";
    }
    void TearDown() override { fs::remove_all(folder); }

    // A log with a fixed clock and machine; each run gets its own computer name and minute.
    void Configure(CGameLog& log, const std::string& computer, int minute = 5) {
        // Both lambdas capture by value because the log calls them after Configure has returned.
        log.SetClock([minute] { return MakeTime(2011, 3, 7, 9, minute, 3); });
        log.SetMachineDescriber([computer] { return Machine(computer); });
        log.SetPath(path.string());
    }

    // Plays one start of the program: header, one row, and then the log object goes away. The next
    // call begins with a fresh object, so whatever it knows of earlier runs it has read from the
    // page.
    void Run(const std::string& computer, int minute) {
        CGameLog log;
        Configure(log, computer, minute);
        log.WriteHeader();
        log.Info("row of " + computer);
    }

    fs::path folder, path;
};

TEST_F(GameLogTest, RowHasTheFixedShape) {
    // Hour, minute and second are padded to two digits: 9, 5, 7 gives 09:05:07.
    std::string row = CGameLog::BuildRow(CGameLog::InfoLabel() + "Hello", MakeTime(2011, 3, 7, 9, 5, 7));
    EXPECT_EQ(row,
              "<TR>\n\t<TD width=\"12\" height=\"8\" valign=\"TOP\"><FONT color=\"#999999\" size=\"2\">\n"
              "09:05:07:  \t\t</FONT></TD>\t<TD width=\"1800\" height=\"8\"><FONT size=\"2\">\n"
              "\t<FONT color=\"black\" size=\"2\">\n"
              "\t\t<STRONG><FONT color=\"black\">Info:</FONT>\n\t\t</STRONG></FONT>Hello"
              "\t</FONT></TD>\n</TR>\n");
    // A label ends with a </FONT> that it does not open itself. It closes the black FONT tag that
    // BuildRow puts before the text, so a row built without a label would leave that tag open.
    EXPECT_EQ(CGameLog::DebugLabel(), "\t\t<STRONG><FONT color=\"green\">Debug:</FONT>\n\t\t</STRONG></FONT>");
    EXPECT_EQ(CGameLog::ErrorLabel(), "\t\t<STRONG><FONT color=\"red\">Error:</FONT>\n\t\t</STRONG></FONT>");
    EXPECT_EQ(CGameLog::WarningLabel(), "\t\t<STRONG><FONT color=\"blue\">Warning:</FONT>\n\t\t</STRONG></FONT>");
    // The length matters to the truncation test below, which cuts 20 characters and so must stay
    // within the footer.
    EXPECT_EQ(CGameLog::Footer().size(), 70u);
}

TEST_F(GameLogTest, RunBlockHasTheFixedShape) {
    // The same line of 224 dashes stands three times in the block: above the date, above the
    // machine data and below it.
    const std::string sep(224, '-');
    const std::string expected =
        "\t\t\t\t\t<TR>\n\t\t\t\t\t\t<TD colSpan=\"2\" height=\"19\"><FONT color=\"#999999\" size=\"2\">" + sep +
        "</FONT>\n\t\t\t</TD></TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" height=\"1\">\n"
        "\t\t\t\t\t<P><STRONG><FONT color=\"black\" size=\"2\">07.03.2011, 09:05"
        "</FONT></STRONG></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t\t\t<TR>\n"
        "\t\t\t\t\t\t<TD colSpan=\"2\" height=\"19\"><FONT color=\"#999999\" size=\"2\">" + sep +
        "</FONT>\n\t\t\t</TD></TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" height=\"1\">\n"
        "\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Computername: HOST"
        "</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" height=\"1\">\n"
        "\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">OS: TestOS 1.0"
        "</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" height=\"1\">\n"
        "\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Language: English (United States)"
        "</FONT></P>\n\t\t\t\t</TD>\n</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" height=\"1\">\n"
        "\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Processor: GenuineTest, Model 7, ~1000 Mhz"
        "</FONT></P>\n\t\t\t\t</TD>\n</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" height=\"1\">\n"
        "\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Video: "
        "</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD colSpan=\"2\" height=\"1\">\n"
        "\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Memory status: "
        "physical 1.0 mb (available 0.5 mb), virtual 2.0 mb (available 1.5 mb)"
        "\t\t\t\t\t</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n"
        "\t\t\t\t<TD colSpan=\"2\" height=\"17\"><FONT color=\"#999999\" size=\"2\">" + sep +
        "</FONT>\n\t\t\t\t</TD>\n\t\t\t</TR>\n";
    // 7 March 2011 at 9:05: leading zeros on day, month, hour and minute.
    EXPECT_EQ(CGameLog::BuildRunBlock(MakeTime(2011, 3, 7, 9, 5, 0), Machine("HOST")), expected);
}

TEST_F(GameLogTest, FirstRunHoldsHeadBlockRowsAndFooter) {
    CGameLog log;
    Configure(log, "HOST");
    log.WriteHeader();
    // The date row shows no seconds, so the 3 here has no effect on the block; it does matter for
    // the rows, which print them.
    const std::string block = CGameLog::BuildRunBlock(MakeTime(2011, 3, 7, 9, 5, 3), Machine("HOST"));
    EXPECT_EQ(ReadWholeFile(path), kHead + block + kFooter);

    log.Info("first");
    // The page is complete after each row, not just at the end: a new row goes in front of the
    // footer, which stays last.
    EXPECT_TRUE(EndsWith(ReadWholeFile(path), kFooter));
    log.Error("second");
    const std::string text = ReadWholeFile(path);
    const std::tm t = MakeTime(2011, 3, 7, 9, 5, 3);
    EXPECT_EQ(text, kHead + block + CGameLog::BuildRow(CGameLog::InfoLabel() + "first", t) +
                        CGameLog::BuildRow(CGameLog::ErrorLabel() + "second", t) + kFooter);
    // The page is rewritten through a temporary file with this name, which must be gone once the
    // header is written.
    EXPECT_FALSE(fs::exists(folder / "Log.html.tmp"));
}

TEST_F(GameLogTest, MessagesAreWrittenAsTheyStand) {
    CGameLog log;
    Configure(log, "HOST");
    log.WriteHeader();
    // A message is neither a format string nor escaped: the percent signs stay, and the markup
    // reaches the page as markup. The expected text runs up to the tab that follows the message,
    // so nothing may be added at its end either.
    log.Warning("100%d %s <b>bold</b> & more");
    log.Debug("%n%n%n");
    const std::string text = ReadWholeFile(path);
    EXPECT_NE(text.find(CGameLog::WarningLabel() + "100%d %s <b>bold</b> & more\t</FONT>"), std::string::npos);
    EXPECT_NE(text.find(CGameLog::DebugLabel() + "%n%n%n\t</FONT>"), std::string::npos);
}

TEST_F(GameLogTest, SevenRunsKeepTheCurrentAndFiveEarlier) {
    // Runs 1 to 7 get the minutes 11 to 17, so a date row can be traced to its run: 09:12 belongs
    // to host2.
    for (int run = 1; run <= 7; ++run) Run("host" + std::to_string(run), 10 + run);
    const std::string text = ReadWholeFile(path);

    EXPECT_EQ(text.compare(0, kHead.size(), kHead), 0);
    EXPECT_TRUE(EndsWith(text, kFooter));
    EXPECT_EQ(CountOf(text, kFooter), 1u);
    // Six names are the current run, host7, and the five before it, host2 to host6.
    EXPECT_EQ(CountOf(text, "Computername:"), 6u);
    // The < that follows the name in the page ends the match, so that a longer name starting with
    // host1 would not count.
    EXPECT_EQ(CountOf(text, "Computername: host1<"), 0u);
    EXPECT_EQ(CountOf(text, "row of host1"), 0u);
    for (int run = 2; run <= 7; ++run) {
        EXPECT_EQ(CountOf(text, "Computername: host" + std::to_string(run) + "<"), 1u) << run;
        EXPECT_EQ(CountOf(text, "row of host" + std::to_string(run)), 1u) << run;
    }
    // The oldest kept run starts at its computer-name row: its date row and the separators
    // above it are gone; the four others keep theirs.
    EXPECT_EQ(CountOf(text, "07.03.2011, 09:12"), 0u);
    // Covers the current run 7 and the kept runs 3 to 6, whose blocks are still whole.
    for (int run = 3; run <= 7; ++run)
        EXPECT_EQ(CountOf(text, "07.03.2011, 09:" + std::to_string(10 + run)), 1u) << run;
    const std::string afterHead = text.substr(kHead.size());
    // Tells a cut block from a whole one. A whole block starts with five tabs, while the row with
    // the computer name starts with three tabs and then <TR>.
    EXPECT_EQ(afterHead.compare(0, 5, "\t\t\t<T"), 0);
    // Runs stand in the order they happened, oldest at the top.
    EXPECT_LT(afterHead.find("Computername: host2"), afterHead.find("Computername: host3"));
}

// Old runs are found by searching the page for "Computername:", so a message with that word uses
// up one of the five places. Without it host1 would be the fifth earlier run and would stay; with
// it the fifth mark is already host2.
TEST_F(GameLogTest, RowMentioningComputernameCountsAsARunAtTheNextStart) {
    for (int run = 1; run <= 4; ++run) Run("host" + std::to_string(run), 10 + run);
    {
        CGameLog log;
        Configure(log, "host5", 15);
        log.WriteHeader();
        log.Info("Computername: is just a word here");
    }
    Run("host6", 16);
    const std::string text = ReadWholeFile(path);
    // Five marks from the bottom of the old page: host5's row, host5, host4, host3, host2.
    EXPECT_EQ(CountOf(text, "Computername: host1<"), 0u);
    EXPECT_EQ(CountOf(text, "Computername: host2<"), 1u);
}

TEST_F(GameLogTest, PreviousFileWithoutARunIsNotKept) {
    // There is no "Computername:" in this text, so there is no run to keep and the result equals
    // the page of a first start.
    std::ofstream(path) << "<html>\nsomething\nelse\n1\n2\n3\n4\n5\n6\n7\n8\n9\n</html>";
    CGameLog log;
    Configure(log, "HOST");
    log.WriteHeader();
    EXPECT_EQ(ReadWholeFile(path),
              kHead + CGameLog::BuildRunBlock(MakeTime(2011, 3, 7, 9, 5, 3), Machine("HOST")) + kFooter);
}

TEST_F(GameLogTest, PreviousPageWithCarriageReturnsIsKeptWithLineFeeds) {
    Run("old", 1);
    std::string lf = ReadWholeFile(path);
    std::string crlf;
    for (char c : lf) {
        // Turns each line feed into a carriage return and line feed, as if the page had been saved
        // with the other kind of line ends.
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    std::ofstream(path, std::ios::binary) << crlf;
    Run("new", 2);
    const std::string text = ReadWholeFile(path);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(CountOf(text, "Computername: old<"), 1u);
    EXPECT_EQ(CountOf(text, "row of old"), 1u);
    // With a single earlier run nothing is cut: the old page stays from its first character, date
    // row included, up to where its footer stood. The new block takes the footer's place.
    EXPECT_EQ(text.compare(0, lf.size() - kFooter.size(), lf, 0, lf.size() - kFooter.size()), 0);
}

TEST_F(GameLogTest, RowsBeforeThePathAreWrittenAfterTheRunBlock) {
    CGameLog log;
    log.SetClock([] { return MakeTime(2011, 3, 7, 9, 5, 3); });
    log.SetMachineDescriber([] { return Machine("HOST"); });
    log.Error("Lua error: early");
    log.Info("early info");
    // Without a path the rows wait in memory, in the order they were logged.
    EXPECT_EQ(log.GetPendingRowCount(), 2u);
    EXPECT_FALSE(fs::exists(path));

    log.SetPath(path.string());
    log.WriteHeader();
    log.Info("late");
    const std::tm t = MakeTime(2011, 3, 7, 9, 5, 3);
    // The waiting rows come after the run block, so they are counted to the run that logged them
    // and not to the one above it.
    EXPECT_EQ(ReadWholeFile(path), kHead + CGameLog::BuildRunBlock(t, Machine("HOST")) +
                                  CGameLog::BuildRow(CGameLog::ErrorLabel() + "Lua error: early", t) +
                                  CGameLog::BuildRow(CGameLog::InfoLabel() + "early info", t) +
                                  CGameLog::BuildRow(CGameLog::InfoLabel() + "late", t) + kFooter);
    EXPECT_EQ(log.GetPendingRowCount(), 0u);
}

TEST_F(GameLogTest, EarlyRowsAreBounded) {
    CGameLog log;
    Configure(log, "HOST");
    // Takes back the path that Configure has just set, so that the following rows have to wait.
    log.SetPath("");
    for (size_t i = 0; i < CGameLog::kMaxPendingRows + 50; ++i) log.Info("early " + std::to_string(i));
    EXPECT_EQ(log.GetPendingRowCount(), CGameLog::kMaxPendingRows);
    log.SetPath(path.string());
    log.WriteHeader();
    const std::string text = ReadWholeFile(path);
    EXPECT_EQ(CountOf(text, "early "), CGameLog::kMaxPendingRows);
    // The first row is still there, so a full queue refuses later rows and does not drop the
    // oldest to make room. The tab is the character that follows the message in a row.
    EXPECT_EQ(CountOf(text, "early 0\t"), 1u);
}

TEST_F(GameLogTest, RowAfterATruncatedPageIsAppendedWithAFooter) {
    CGameLog log;
    Configure(log, "HOST");
    log.WriteHeader();
    log.Info("one");
    // A crash (or another program) left the page without its footer.
    std::string text = ReadWholeFile(path);
    // Removes 20 of the footer's 70 characters, which leaves a piece of 50 at the end of the page.
    std::string cut = text.substr(0, text.size() - 20);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << cut;

    log.Info("two");
    const std::string after = ReadWholeFile(path);
    // The log does not find its footer at the end, so it must not overwrite anything there: all
    // bytes of the cut page stay, and the row with a whole footer goes behind them.
    EXPECT_EQ(after.compare(0, cut.size(), cut), 0);
    EXPECT_TRUE(EndsWith(after, CGameLog::BuildRow(CGameLog::InfoLabel() + "two", MakeTime(2011, 3, 7, 9, 5, 3)) +
                                    kFooter));
    log.Info("three");
    const std::string third = ReadWholeFile(path);
    // The page is in order again, so the next row replaces the footer and writes it anew; the file
    // grows by just the length of the row.
    EXPECT_EQ(third.size(), after.size() + CGameLog::BuildRow(CGameLog::InfoLabel() + "three", MakeTime(2011, 3, 7, 9, 5, 3)).size());
    EXPECT_EQ(CountOf(third, kFooter), 1u);
}

TEST_F(GameLogTest, FailedRewriteLeavesThePreviousPage) {
    Run("old", 1);
    const std::string before = ReadWholeFile(path);
    // The temporary file cannot be created: a folder has its name.
    fs::create_directory(folder / "Log.html.tmp");
    Run("new", 2);
    // The footer is left out because the new run also logs a row, which may go in where the old
    // footer stood.
    EXPECT_EQ(ReadWholeFile(path).substr(0, before.size() - kFooter.size()),
              before.substr(0, before.size() - kFooter.size()));
    EXPECT_EQ(CountOf(ReadWholeFile(path), "Computername: new"), 0u);
}

TEST_F(GameLogTest, MissingFolderDropsEverythingQuietly) {
    CGameLog log;
    Configure(log, "HOST");
    log.SetPath((folder / "no" / "such" / "Log.html").string());
    log.WriteHeader();
    log.Info("dropped");
    // The log does not create folders on the way to its page.
    EXPECT_FALSE(fs::exists(folder / "no"));
    // The text can still be had from GetPage although none of it reached the disk.
    EXPECT_FALSE(log.GetPage().empty());
}

TEST(GameLogSingleton, IsOneObject) { EXPECT_EQ(GetGameLog(), GetGameLog()); }

}  // namespace
