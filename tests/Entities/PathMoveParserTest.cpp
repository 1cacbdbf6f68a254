// Path descriptions read from files: the settings and points they give the effector, the
// defaults for what they leave out, and broken or missing files logged and survived.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Entities/PathMoveEffector.h"
#include "Entities/PathMoveParser.h"
#include "Framework/GameLog.h"
#include "Support/LogRows.h"
#include "Support/NullEngine.h"

namespace {

// Runs the path parser on small XML files written to disk and checks the outcome through a
// PathMoveEffector built from the file's path, or through a parser subclass. The game log is
// shared state, so the fixture points it at its own page before each test and lets go of it
// afterwards. Tests write a description, construct the effector, which has read the file by the
// time its constructor returns, then compare its getters and the logged rows.
class PathMoveParserTest : public ::testing::Test {
protected:
    // The page must exist, even empty, before a row is logged, because rows are added to an
    // existing page.
    void SetUp() override { GetGameLog()->SetPath(engine.WriteFile("Log.html", "")); }
    void TearDown() override { GetGameLog()->SetPath(""); }

    // Reads the whole page again at each call, so the count covers everything logged since SetUp,
    // not just the last step.
    std::vector<std::string> LogRows() const {
        return TestSupport::LogPageRows(TestSupport::ReadWholeFile(engine.Path("Log.html")));
    }
    // Every description goes to the same file name, so a test has one at a time on disk.
    std::string Write(const std::string& xml) { return engine.WriteFile("path.xml", xml); }

    TestSupport::NullEngine engine;
};

// Shared by the cases where a file opens but sets nothing usable and the case where it cannot be
// opened at all.
void ExpectDefaults(const PathMoveEffector& effector, const std::string& where) {
    EXPECT_EQ(PathMoveEffector::PST_STRAIGHT, effector.GetSmoothType()) << where;
    EXPECT_FALSE(effector.IsCyclic()) << where;
    EXPECT_FALSE(effector.IsJoinEnds()) << where;
    EXPECT_EQ(64, effector.GetResolution()) << where;
    EXPECT_EQ(0, effector.GetVelocity()) << where;
    EXPECT_EQ(0, effector.GetAcceleration()) << where;
    EXPECT_EQ(4, effector.GetOrder()) << where;
}

}  // namespace

TEST_F(PathMoveParserTest, DescriptionGivesSettingsAndPointsInOrder) {
    const std::string path = Write(
        "<?xml version=\"1.0\"?>\n"
        "<PathMove PathSmoothType=\"1\" IsCyclic=\"true\" ConcatenateFirstAndLast=\"1\" Resolution=\"32\"\n"
        "          Velocity=\"700.5\" Acceleration=\"-2.25\" PolynomialDegree=\"3\" Colour=\"red\">\n"
        "\t<Point x=\"1\" y=\"2\"/>\n"
        "\t<Point first=\"3.5\" second=\"-4\"/>\n"       // the names do not matter, the order does
        "\t\t<Point\n\t\t\tx=\"5\"\n\t\t\ty=\"6\"\n\t\t/>\n"  // indented over several lines
        "\t<Point y=\"7\" x=\"8\" z=\"9\"/>\n"            // first is x whatever it is called
        "\t<Point x=\"10\"/>\n"                           // one attribute adds nothing
        "\t<Other x=\"11\" y=\"12\"/>\n"
        "</PathMove>\n");
    PathMoveEffector effector(path);
    EXPECT_EQ(PathMoveEffector::PST_BSPLINE, effector.GetSmoothType());
    EXPECT_TRUE(effector.IsCyclic());
    EXPECT_TRUE(effector.IsJoinEnds());
    EXPECT_EQ(32, effector.GetResolution());
    EXPECT_FLOAT_EQ(700.5f, effector.GetVelocity());
    EXPECT_FLOAT_EQ(-2.25f, effector.GetAcceleration());
    EXPECT_EQ(3, effector.GetOrder());
    const std::vector<hgeVector> points = {{1, 2}, {3.5f, -4}, {5, 6}, {7, 8}};
    EXPECT_EQ(points, effector.GetPoints());
    // Parsing only stores the control points. Samples are built later, on an update or a path
    // length query, and the segment stays -1 until a walk begins.
    EXPECT_TRUE(effector.GetSmoothPoints().empty());
    EXPECT_EQ(-1, effector.GetSegment());
    // The unknown attribute, the one-attribute point and the foreign element are passed over
    // without a row.
    EXPECT_TRUE(LogRows().empty());
}

TEST_F(PathMoveParserTest, IndentedElementTextIsKept) {
    std::string seen;
    struct Reader : PathMoveParser {
        std::string* seen;
        void endElement(const XML_Char* name) override {
            if (std::string(name) == "Note") *seen = GetText();
            PathMoveParser::endElement(name);
        }
    } reader;
    // Must be set before parsing, since endElement writes through it when Note closes.
    reader.seen = &seen;
    const std::string path = Write("<PathMove>\n\t<Note>\n\t\tfirst\n\t\tsecond\n\t</Note>\n</PathMove>\n");
    ASSERT_TRUE(TessikFramework::ParseXMLFile(path, reader));
    // Line breaks and tabs around each line are dropped and the pieces joined with no separator.
    EXPECT_EQ("firstsecond", seen);
}

TEST_F(PathMoveParserTest, LeftOutOrUnreadableSettingsKeepTheDefaults) {
    const struct {
        const char* name;
        const char* xml;
    } cases[] = {
        {"no PathMove element", "<Path><Point x=\"1\" y=\"1\"/></Path>"},
        {"no attributes", "<PathMove/>"},
        {"texts that do not convert",
         "<PathMove PathSmoothType=\"smooth\" IsCyclic=\"yes\" ConcatenateFirstAndLast=\"\" Resolution=\"many\""
         " Velocity=\"fast\" Acceleration=\"-\" PolynomialDegree=\"x4\"/>"},
    };
    for (const auto& c : cases) {
        PathMoveEffector effector(Write(c.xml));
        ExpectDefaults(effector, c.name);
    }
}

// Words match by exact case. Other text is read as a number, so " 1" gives true past its leading
// space, while "TRUE" holds no number and gives false.
TEST_F(PathMoveParserTest, ParseBoolReadsWordsThenNumbers) {
    const struct {
        const char* text;
        bool value;
    } cases[] = {{"true", true}, {"false", false}, {"1", true}, {"0", false},
                 {"TRUE", false}, {"yes", false}, {"", false}, {" 1", true}};
    for (const auto& c : cases) EXPECT_EQ(c.value, PathMoveParser::ParseBool(c.text)) << '"' << c.text << '"';
}

TEST_F(PathMoveParserTest, SettingsPastWhatAPathCanUseAreLoggedAndReplaced) {
    PathMoveEffector effector(Write("<PathMove PathSmoothType=\"1\" Resolution=\"2000000000\" PolynomialDegree=\"5000\">"
                                    "<Point x=\"0\" y=\"0\"/><Point x=\"10\" y=\"0\"/></PathMove>"));
    EXPECT_EQ(64, effector.GetResolution());
    EXPECT_EQ(4, effector.GetOrder());
    // One row for each replaced setting.
    EXPECT_EQ(2u, LogRows().size());
    TessikFramework::CEntity target;
    effector.AttachTo(&target);
    effector.Update(0.1f);
    EXPECT_EQ(2u, effector.GetSmoothPoints().size());  // two points are too few for a cubic
    // The target is declared after the effector and so destroyed first; detaching cuts the link
    // while both still exist.
    effector.Detach();

    // Too small is the constructor's case: the last point alone, without a row.
    PathMoveEffector single(Write("<PathMove PathSmoothType=\"1\" Resolution=\"-3\"><Point x=\"1\" y=\"2\"/>"
                                  "<Point x=\"3\" y=\"4\"/></PathMove>"));
    EXPECT_EQ(1, single.GetResolution());
    // Still the two rows from above: raising -3 to 1 added none.
    EXPECT_EQ(2u, LogRows().size());
}

TEST_F(PathMoveParserTest, BrokenOrMissingFilesAreLoggedAndSurvived) {
    TessikFramework::CEntity target;
    {
        // A broken file keeps what was read before the error.
        const std::string path = Write("<PathMove Velocity=\"5\">\n<Point x=\"1\" y=\"2\"/>\n<Point x=\"3\"\n");
        PathMoveEffector effector(path);
        EXPECT_EQ(5, effector.GetVelocity());
        EXPECT_EQ(std::vector<hgeVector>{hgeVector(1, 2)}, effector.GetPoints());
        const std::vector<std::string> rows = LogRows();
        ASSERT_EQ(1u, rows.size());
        // Position 0 means the row starts with this text; the parser's own wording after it is
        // left open.
        EXPECT_EQ(0u, rows[0].find("Error: XML Error (" + path + "): ")) << rows[0];
        effector.AttachTo(&target);
        effector.Update(1);
        // The one point that was read is also the last, so the first update ends the path.
        EXPECT_TRUE(effector.IsPaused());
        effector.Detach();
    }
    // The first effector left the target on (1, 2). Back at 0, the check below shows that an
    // effector without points does not move it.
    target.SetXY(0, 0);
    {
        const std::string path = engine.Path("missing.xml");
        PathMoveEffector effector(path);
        // This message is looked for in the engine's log, not among the game log's rows.
        EXPECT_TRUE(engine.LogContains("ERROR: Can't open XML file (" + path + ")"));
        ExpectDefaults(effector, "missing file");
        EXPECT_TRUE(effector.GetPoints().empty());
        effector.AttachTo(&target);
        effector.Update(1);
        EXPECT_EQ(0, target.GetX());
        effector.Detach();
    }
}
