/*
 * Feeds XML to the expat-based parser in two ways: straight through XML_Parse, whole or in pieces
 * of a chosen size, and through ParseXMLFile from files written into a NullEngine's folder. Small
 * XMLParser subclasses record what reaches their handlers, and the tests compare those records
 * with the expected events, text and depths. An exception from a handler comes out of XML_Parse
 * itself, but under ParseXMLFile it becomes a false result and log messages. The file tests read
 * error rows back from an HTML page, so the log's path has to be set before a file is parsed.
 */
#include "Framework/XMLParser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Framework/GameLog.h"
#include "Support/LogRows.h"
#include "Support/NullEngine.h"

using TessikFramework::ParseXMLFile;
using TessikFramework::XMLParser;

namespace {

// Records every element with the text the buffer held at its end.
class RecordingParser : public XMLParser {
public:
    // A start is kept as "<name attr=value" without a closing bracket, an end as "/name[text]".
    std::vector<std::string> events;
    // The element whose start makes the handler throw. An element name is never empty, so by
    // default no element does.
    std::string throwAtStart;

    void startElement(const XML_Char* name, const XML_Char** atts) override {
        // Thrown before the base call and before the event is stored, so the failing element
        // leaves no trace in events.
        if (throwAtStart == name) throw std::runtime_error("handler failed");
        XMLParser::startElement(name, atts);
        std::string e = std::string("<") + name;
        // Expat passes attributes as a null-terminated list of alternating names and values, hence
        // the step of two.
        for (int i = 0; atts && atts[i]; i += 2) e += std::string(" ") + atts[i] + "=" + atts[i + 1];
        events.push_back(e);
    }
    void endElement(const XML_Char* name) override {
        // The text has to be read before the base class handles the end tag, since every tag
        // empties the buffer.
        events.push_back(std::string("/") + name + "[" + GetText() + "]");
        XMLParser::endElement(name);
    }
};

// Feeds the text in pieces of at most chunk bytes, none marked final, and then ends the document
// with an empty final call. Ten bytes with a chunk of 4 go in as 4, 4 and 2. The chunk must not be
// 0, or the loop would never advance.
bool ParseAll(expatpp& parser, const std::string& text, size_t chunk) {
    for (size_t at = 0; at < text.size(); at += chunk) {
        size_t n = std::min(chunk, text.size() - at);
        if (parser.XML_Parse(text.data() + at, int(n), 0) == XML_STATUS_ERROR) return false;
    }
    // Errors that show only at the end of the input, such as an element left open, come out of
    // this call.
    return parser.XML_Parse("", 0, 1) != XML_STATUS_ERROR;
}

// Binary mode keeps the bytes as they are on disk, so the size can be compared. A file that can't
// be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

const char kPath[] =
    "<PathMove Velocity=\"120.5\" IsCyclic=\"true\">\n"
    "\t<Point x=\"10\" y=\"20\"/>\n"
    "\t<Name>long\n"
    "text</Name>\n"
    "\t<Empty>\n\t\t\n\t</Empty>\n"
    "</PathMove>\n";

// The break inside Name is dropped, which joins "long" and "text". PathMove ends with no text
// because only a line break follows the last tag inside it.
const std::vector<std::string> kPathEvents = {
    "<PathMove Velocity=120.5 IsCyclic=true", "<Point x=10 y=20", "/Point[]", "<Name", "/Name[longtext]",
    "<Empty",                                 "/Empty[]",         "/PathMove[]"};

}  // namespace

TEST(XMLParserTest, ChunksThatSplitElementsAndTextGiveTheSameEvents) {
    // Size 1 cuts every tag and name at each byte. The size of kPath counts its terminating zero,
    // so the last case passes the whole text in one piece.
    for (size_t chunk : {size_t(1), size_t(2), size_t(3), size_t(7), size_t(64), sizeof(kPath)}) {
        RecordingParser parser;
        ASSERT_TRUE(ParseAll(parser, kPath, chunk)) << "chunk " << chunk;
        EXPECT_EQ(kPathEvents, parser.events) << "chunk " << chunk;
    }
}

TEST(XMLParserTest, TextBufferDropsBreaksAndIndentationChunks) {
    struct Case {
        const char* xml;
        const char* text;
    } cases[] = {
        {"<v>12\n34</v>", "1234"},          // line feeds come as chunks of their own
        {"<v>\r\n\t\t</v>", ""},            // nothing but indentation
        {"<v>a b</v>", "a b"},              // inner blanks stay
        {"<v>\tx</v>", "x"},                // the tabs that begin a chunk are indentation
        {"<v>\n\t\tlong\n\t\ttext\n\t</v>", "longtext"},  // indented lines keep their text
        {"<v>\t\t\t</v>", ""},
        {"<v>a<b/>c</v>", "c"},             // every tag empties the buffer
        {"<v>&lt;&amp;</v>", "<&"},
    };
    for (const Case& c : cases) {
        RecordingParser parser;
        ASSERT_TRUE(ParseAll(parser, c.xml, 1000)) << c.xml;
        // The root closes last, so the last event is always the end of v, even in the case with an
        // inner element.
        EXPECT_EQ(std::string("/v[") + c.text + "]", parser.events.back()) << c.xml;
    }
}

TEST(XMLParserTest, LongElementTextIsCutToTheBuffer) {
    // 1 MB of text in one element, fed in several chunks.
    std::string text(1 << 20, 'x');
    std::string xml = "<v>" + text + "</v>";
    RecordingParser parser;
    // The 1048583 bytes make 257 pieces, so the buffer is already full long before the end tag
    // arrives.
    ASSERT_TRUE(ParseAll(parser, xml, 4096));
    // The text that is kept is one character shorter than kTextSize; the rest is dropped without
    // failing the parse.
    EXPECT_EQ("/v[" + std::string(XMLParser::kTextSize - 1, 'x') + "]", parser.events.back());
}

namespace {

// Shared by all tests in the process, so each test that makes children must bring it back to 0.
int g_childrenAlive = 0;

// Sees only what lies inside the group: the group's own start and end tags go to the parent. Its
// log belongs to the parent, which puts both handlers' entries in one sequence.
class ChildHandler : public expatppNesting {
public:
    ChildHandler(expatppNesting* parent, std::vector<std::string>* log) : expatppNesting(parent), log(log) {
        ++g_childrenAlive;
    }
    ~ChildHandler() override { --g_childrenAlive; }
    void startElement(const XML_Char* name, const XML_Char**) override {
        if (std::string(name) == "fail") throw std::logic_error("child failed");
        log->push_back(std::string("child <") + name);
    }
    void endElement(const XML_Char* name) override { log->push_back(std::string("child /") + name); }
    std::vector<std::string>* log;
};

// Hands every "group" element's content to a child handler.
class GroupParser : public XMLParser {
public:
    std::vector<std::string> log;
    void startElement(const XML_Char* name, const XML_Char** atts) override {
        XMLParser::startElement(name, atts);
        log.push_back(std::string("<") + name);
        // No pointer is kept here: the child is deleted once its group ends, or together with this
        // parser if that end never comes.
        if (std::string(name) == "group") new ChildHandler(this, &log);
    }
    void endElement(const XML_Char* name) override {
        // Read before the base call, so the depth still counts the element that is ending: 1 for
        // root, 2 for group.
        log.push_back(std::string("/") + name + " depth " + std::to_string(GetDepth()));
        XMLParser::endElement(name);
    }
};

}  // namespace

TEST(XMLParserTest, NestedHandlerTakesASubtreeAndHandsControlBack) {
    GroupParser parser;
    const std::string xml = "<root><group><a>1</a><b><c/></b></group><after/><group><x/></group></root>";
    ASSERT_TRUE(ParseAll(parser, xml, 5));
    const std::vector<std::string> expected = {
        "<root",    "<group",         "child <a", "child /a",       "child <b", "child <c",
        "child /c", "child /b",       "/group depth 2", "<after", "/after depth 2", "<group",
        "child <x", "child /x",       "/group depth 2", "/root depth 1"};
    EXPECT_EQ(expected, parser.log);
    // The parser is still in scope here, so both children must have been deleted during the parse.
    EXPECT_EQ(0, g_childrenAlive);
    // The parent's parser outlived both children.
    EXPECT_EQ(0, parser.GetDepth());
    EXPECT_EQ(XML_ERROR_NONE, parser.XML_GetErrorCode());
}

TEST(XMLParserTest, HandlerExceptionStopsTheParseAndIsThrownAfterExpatReturns) {
    RecordingParser parser;
    parser.throwAtStart = "boom";
    const std::string xml = "<r><a/><boom/><c/></r>";
    EXPECT_THROW(parser.XML_Parse(xml.data(), int(xml.size()), 1), std::runtime_error);
    const std::vector<std::string> expected = {"<r", "<a", "/a[]"};
    EXPECT_EQ(expected, parser.events);
    // The parser stays stopped.
    EXPECT_EQ(XML_STATUS_ERROR, parser.XML_Parse("", 0, 1));
}

TEST(XMLParserTest, ChildLeftInChargeByAFailedParseIsDeletedWithItsOwner) {
    {
        GroupParser parser;
        const std::string xml = "<root><group><b><fail/></b></group></root>";
        EXPECT_THROW(parser.XML_Parse(xml.data(), int(xml.size()), 1), std::logic_error);
        // The group's end tag was never reached, so the child is still in charge until the
        // parser's destructor runs.
        EXPECT_EQ(1, g_childrenAlive);
    }
    EXPECT_EQ(0, g_childrenAlive);
}

class ParseXMLFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Rows are added to an existing page.
        GetGameLog()->SetPath(engine.WriteFile("Log.html", ""));
    }
    // The log object outlives the test, so it must stop pointing into this test's folder.
    void TearDown() override { GetGameLog()->SetPath(""); }

    std::string HtmlLog() const { return ReadFile(engine.Path("Log.html")); }

    TestSupport::NullEngine engine;
};

TEST_F(ParseXMLFileTest, WholeFileInChunksOfAKilobyte) {
    // Sizes around the chunk: the last full chunk is not final, an empty read follows. The
    // larger ones end where the growing chunks end.
    for (size_t size : {size_t(1023), size_t(1024), size_t(2048), size_t(3000), size_t(65536), size_t(131072)}) {
        std::string xml = "<r>";
        std::string tail = "</r>";
        // The two tags take 7 bytes, so size 1024 needs 1017 blanks. A size below 7 would wrap
        // around.
        std::string filler(size - xml.size() - tail.size(), ' ');
        std::string path = engine.WriteFile("size" + std::to_string(size) + ".xml", xml + filler + tail);
        ASSERT_EQ(size, ReadFile(path).size());
        RecordingParser parser;
        EXPECT_TRUE(ParseXMLFile(path, parser)) << size;
        EXPECT_EQ(std::vector<std::string>({"<r", "/r[]"}), parser.events);
    }
}

// Counts the pieces of character data and keeps the length of each attribute value.
class CountingParser : public XMLParser {
public:
    size_t textPieces = 0;
    std::vector<size_t> valueLengths;
    void startElement(const XML_Char* name, const XML_Char** atts) override {
        XMLParser::startElement(name, atts);
        for (int i = 0; atts && atts[i]; i += 2) valueLengths.push_back(std::strlen(atts[i + 1]));
    }
    void charData(const XML_Char* s, int len) override {
        ++textPieces;
        XMLParser::charData(s, len);
    }
};

// Expat hands the text of each chunk over as it comes, so the pieces show how the file was fed:
// kilobyte chunks for ordinary files, far fewer and larger ones for a huge file, where kilobyte
// chunks would make expat scan an unfinished token again with each one.
TEST_F(ParseXMLFileTest, OrdinaryFilesGoInKilobytesAndHugeTokensInGrowingChunks) {
    const std::string text(60 * 1024, 't');
    std::string path = engine.WriteFile("ordinary.xml", "<r>" + text + "</r>");
    CountingParser ordinary;
    EXPECT_TRUE(ParseXMLFile(path, ordinary));
    // 61440 characters in kilobyte chunks need at least 60 pieces; larger chunks could stay below
    // that.
    EXPECT_GE(ordinary.textPieces, text.size() / 1024);

    const size_t huge = 4u << 20;
    path = engine.WriteFile("hugetext.xml", "<r>" + std::string(huge, 't') + "</r>");
    CountingParser hugeText;
    EXPECT_TRUE(ParseXMLFile(path, hugeText));
    // Kilobyte chunks would give at least 4096 pieces here, far above the limit.
    EXPECT_LT(hugeText.textPieces, 200u);

    // One attribute of 4 MiB: a single token across the whole file.
    path = engine.WriteFile("hugeattr.xml", "<r a=\"" + std::string(huge, 'x') + "\"/>");
    CountingParser hugeAttribute;
    EXPECT_TRUE(ParseXMLFile(path, hugeAttribute));
    EXPECT_EQ(std::vector<size_t>{huge}, hugeAttribute.valueLengths);
}

TEST_F(ParseXMLFileTest, MissingFileWritesOnlyTheEngineLog) {
    RecordingParser parser;
    std::string path = engine.Path("nothing.xml");
    EXPECT_FALSE(ParseXMLFile(path, parser));
    EXPECT_TRUE(engine.LogContains("ERROR: Can't open XML file (" + path + ")"));
    EXPECT_EQ(std::string::npos, HtmlLog().find("nothing.xml"));
}

TEST_F(ParseXMLFileTest, MalformedFileIsReportedToBothLogsWithTheLine) {
    std::string path = engine.WriteFile("bad.xml", "<r>\n  <a>\n  </b>\n</r>\n");
    RecordingParser parser;
    EXPECT_FALSE(ParseXMLFile(path, parser));
    // The stray end tag stands on the third line of the file, and expat counts lines from 1.
    const std::string message = "XML Error (" + path + "): mismatched tag at line 3";
    EXPECT_TRUE(engine.LogContains("ERROR: " + message + "\n")) << engine.LogText();
    const std::vector<std::string> rows = TestSupport::LogPageRows(HtmlLog());
    EXPECT_EQ(std::vector<std::string>{"Error: " + message}, rows);
}

TEST_F(ParseXMLFileTest, HandlerExceptionIsAnUnknownErrorInBothLogs) {
    std::string path = engine.WriteFile("throws.xml", "<r><boom/></r>");
    RecordingParser parser;
    parser.throwAtStart = "boom";
    // Unlike XML_Parse, ParseXMLFile lets no handler exception through to its caller.
    EXPECT_FALSE(ParseXMLFile(path, parser));
    const std::string message = "ERROR: Unknown XML error (" + path + ")";
    EXPECT_TRUE(engine.LogContains(message));
    EXPECT_NE(std::string::npos, HtmlLog().find(message));
}

TEST_F(ParseXMLFileTest, BadInputIsReportedAndSurvived) {
    struct Case {
        const char* name;
        // A std::string with an explicit length, because the binary case starts with a zero byte
        // that would end a C string.
        std::string bytes;
        bool ok;
    } cases[] = {
        {"empty.xml", "", false},
        {"text.xml", "this is not XML at all", false},
        {"truncated.xml", "<r><a x=\"1\">some te", false},
        {"binary.xml", std::string("\0\xff\xfe<r>", 6), false},
        {"external.xml", "<!DOCTYPE r SYSTEM \"r.dtd\"><r/>", false},  // not self-contained
        {"deep.xml", "", true},
        {"bigtext.xml", "<r>" + std::string(1 << 20, 't') + "</r>", true},
    };
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<e>";
    for (int i = 0; i < 100000; ++i) deep += "</e>";
    // The index must follow the table: entry 5 is deep.xml, with 100000 nested elements.
    cases[5].bytes = deep;
    for (const Case& c : cases) {
        std::string path = engine.WriteFile(c.name, c.bytes);
        RecordingParser parser;
        EXPECT_EQ(c.ok, ParseXMLFile(path, parser)) << c.name;
        if (!c.ok) {
            EXPECT_TRUE(engine.LogContains("ERROR: XML Error (" + path + "): ")) << c.name;
        }
    }
}
