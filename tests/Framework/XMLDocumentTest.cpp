/*
 * Builds element trees in memory, passes them through Save and Load on real files, and compares
 * the resulting trees, bytes and log rows with literal expectations. The fixture points the
 * process-wide game log at a file in the test's folder before the body runs, so a refused link or
 * a failed Load or Save can be counted as a row there. Trees are held together by reference
 * counts: a parent holds its children, and a RefCountedPtr in a test is one more holder. Raw
 * Element pointers in the tests only borrow from such a holder. The later tests push nesting
 * depth, stack use and file size to their limits.
 */
#include "Framework/XMLDocument.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Framework/GameLog.h"
#include "Framework/Utils.h"

namespace fs = std::filesystem;

typedef XMLDocument::XMLElement Element;
typedef XMLDocument::XMLAttribute Attribute;

namespace {

// Binary mode keeps a '\r' visible to the callers that check line endings. A file that cannot be
// opened yields an empty string, so comparing with a non-empty text also proves that the file
// exists.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces whatever the file held and writes the bytes untouched, including "\r\n" and zero bytes.
// The stream closes on return, so a Load right after it sees the whole file.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Counts matches that do not overlap: "aa" in "aaaa" is found at 0 and 2, giving 2. The search
// string must not be empty, because the position would then never advance and the loop would not
// end.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// An element that says when it is gone.
class ProbeElement : public Element {
public:
    // The flag must outlive the element, since the destructor writes through the pointer. It is
    // only ever set to true, so the caller has to start it at false.
    ProbeElement(const std::string& name, bool* gone) : Element(name), m_gone(gone) {}
    ~ProbeElement() override { *m_gone = true; }

private:
    bool* m_gone;
};

// Each test has its own folder with an empty Log.html that receives the rows.
class XMLDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes that run side by side apart.
        m_dir = (fs::temp_directory_path() / ("xmldoc-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                    .string();
        // A run that was killed never reached TearDown, and a later process may get the same id,
        // so leftovers are cleared first.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        WriteFile(Path("Log.html"), "");
        GetGameLog()->SetPath(Path("Log.html"));
    }
    void TearDown() override {
        // The log object outlives the test, so it is given another path before the folder with its
        // file is deleted.
        GetGameLog()->SetPath("");
        fs::remove_all(m_dir);
    }

    std::string Path(const std::string& name) const { return m_dir + "/" + name; }
    std::string Log() const { return ReadFile(Path("Log.html")); }
    // Counts over the whole log since SetUp, so the numbers in a test are running totals: a second
    // failure is expected as 2, not as another 1.
    size_t ErrorRows() const { return Count(Log(), CGameLog::ErrorLabel()); }
    size_t WarningRows() const { return Count(Log(), CGameLog::WarningLabel()); }

    std::string m_dir;
};

// The document the round trips use: attributes and texts that need escaping, an empty element
// and nesting.
void BuildSample(XMLDocument& document) {
    Element* root = document.GetRootElement();
    root->AddAttribute("title", "Tom & Jerry say \"<hi>\"");
    root->AddAttribute("path", "data\\users.xml");
    root->AddAttribute("player", "\x8A\xE1rka \x9Emolov\xE1");  // Windows-1250 bytes pass through
    RefCountedPtr<Element> level(new Element("Level"));
    level->AddAttribute("id", "1");
    level->AddAttribute("kind", "");
    level->SetText("a < b && c > d, \"quoted\"");
    // Level is linked before it gets its own child further down. The tree holds the node itself
    // and not a copy, so the later addition still shows up under the root.
    root->AddElement(level.get());
    RefCountedPtr<Element> empty(new Element("Empty"));
    root->AddElement(empty.get());
    RefCountedPtr<Element> deep(new Element("Deep"));
    RefCountedPtr<Element> deeper(new Element("Deeper"));
    deeper->AddAttribute("v", "'single' & <angle>");
    deep->AddElement(deeper.get());
    level->AddElement(deep.get());
}

}  // namespace

TEST_F(XMLDocumentTest, GetStringLaysOutOneElementPerLine) {
    XMLDocument document("Root");
    // An element with neither text nor children collapses to the short form.
    EXPECT_EQ("<Root/>", document.GetRootElement()->GetString(""));

    Element* root = document.GetRootElement();
    root->AddAttribute("a", "1");
    RefCountedPtr<Element> first(new Element("First"));
    RefCountedPtr<Element> second(new Element("Second"));
    second->SetText("hello");
    root->AddElement(first.get());
    root->AddElement(second.get());
    // The argument is the indent of the element itself, and each level below adds four spaces.
    EXPECT_EQ("<Root a=\"1\">\n"
              "    <First/>\n"
              "    <Second>hello</Second>\n"
              "</Root>",
              root->GetString(""));

    // Text and children: the first child follows the text on its line; the closing tag is not
    // indented.
    second->AddElement(first.get());
    // First now has two parents and is laid out by its depth under the one being printed: two
    // spaces passed in plus four for the level give the six before its tag.
    EXPECT_EQ("  <Second>hello      <First/>\n</Second>", second->GetString("  "));
    EXPECT_EQ("a=\"1\"", root->GetAttribute("a")->GetString());
}

TEST_F(XMLDocumentTest, AttributesAreFoundByExactNameAndANameIsHeldOnce) {
    XMLDocument document("r");
    Element* root = document.GetRootElement();
    root->AddAttribute("id", "first");
    root->AddAttribute("Name", "n");
    // The parser refuses a file with one name twice: a second add replaces the value in place.
    root->AddAttribute("id", "second");
    RefCountedPtr<Attribute> inserted(new Attribute("Name", "inserted"));
    // Inserting under a name already present swaps the attribute object but keeps its position, so
    // Name stays second and the lookup returns the very pointer that was inserted.
    root->InsertAttribute(inserted.get());
    // A new node starts with no holders, so it can be handed over without a local pointer; the
    // element becomes its only owner.
    root->InsertAttribute(new Attribute("last", "l"));
    // Five calls with two repeated names leave three attributes.
    ASSERT_EQ(3u, root->GetAttributes().size());
    EXPECT_EQ("second", root->GetAttribute("id")->value);
    EXPECT_EQ("second", root->FindAttribute("id")->value);
    EXPECT_EQ(inserted.get(), root->GetAttribute("Name"));
    EXPECT_TRUE(root->HasAttribute("Name"));
    // Attribute names are matched with regard to case, unlike the file paths tested further down.
    EXPECT_FALSE(root->HasAttribute("name"));
    EXPECT_EQ(nullptr, root->GetAttribute("missing"));
    EXPECT_FALSE(root->FindAttribute("missing"));
    EXPECT_EQ("<r id=\"second\" Name=\"inserted\" last=\"l\"/>", root->GetString(""));

    document.Save(Path("attributes.xml"));
    XMLDocument loaded("other");
    ASSERT_TRUE(loaded.Load(Path("attributes.xml")));
    EXPECT_EQ(root->GetString(""), loaded.GetRootElement()->GetString(""));
    EXPECT_EQ(0u, ErrorRows());
}

TEST_F(XMLDocumentTest, SaveEscapesAndLoadReadsBackTheSameTree) {
    XMLDocument document("Save");
    BuildSample(document);
    const std::string path = Path("round.xml");
    document.Save(path);
    const std::string written = ReadFile(path);
    // Quotes are escaped in attribute values but left alone in text, and single quotes are left
    // alone in both. The bytes above 127 are written as they are.
    EXPECT_EQ("<Save title=\"Tom &amp; Jerry say &quot;&lt;hi&gt;&quot;\" path=\"data\\users.xml\" "
              "player=\"\x8A\xE1rka \x9Emolov\xE1\">\n"
              "    <Level id=\"1\" kind=\"\">a &lt; b &amp;&amp; c &gt; d, \"quoted\""
              "        <Deep>\n"
              "            <Deeper v=\"'single' &amp; &lt;angle&gt;\"/>\n"
              "        </Deep>\n"
              "</Level>\n"
              "    <Empty/>\n"
              "</Save>",
              written);
    EXPECT_EQ(std::string::npos, written.find('\r'));  // text files are written with LF
    // Save writes to the path plus ".tmp" and then renames it over the target, so nothing may be
    // left under that name after a success.
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    XMLDocument loaded("Other");
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_EQ(0, loaded.GetErrorId());
    Element* root = loaded.GetRootElement();
    EXPECT_EQ("Save", root->GetName());
    EXPECT_EQ("Tom & Jerry say \"<hi>\"", root->GetAttribute("title")->value);
    EXPECT_EQ("data\\users.xml", root->GetAttribute("path")->value);
    EXPECT_EQ("\x8A\xE1rka \x9Emolov\xE1", root->GetAttribute("player")->value);
    ASSERT_EQ(2u, root->GetElements().size());
    Element* level = root->GetElements()[0];
    EXPECT_EQ("a < b && c > d, \"quoted\"", level->GetText());
    // The count includes kind, whose value is empty: an empty attribute must survive the round
    // trip and not be dropped.
    EXPECT_EQ(2u, level->GetAttributes().size());
    EXPECT_EQ("'single' & <angle>", level->GetElements()[0]->GetElements()[0]->GetAttribute("v")->value);
    EXPECT_EQ(document.GetRootElement()->GetString(""), root->GetString(""));
    EXPECT_EQ(0u, ErrorRows());
}

TEST_F(XMLDocumentTest, LoadKeepsTheFirstTextAndDropsCommentsAndDeclarations) {
    const std::string path = Path("comments.xml");
    WriteFile(path,
              "<?xml version=\"1.0\"?>\r\n"
              "<!-- a comment -->\r\n"
              "<Screen name=\"x &amp; y\">\r\n"
              "  <!-- inside -->\r\n"
              "  <ResourceToCache>Menu</ResourceToCache>\r\n"
              "  <Mixed>before<Child/>after</Mixed>\r\n"
              "  <Data><![CDATA[<raw>]]></Data>\r\n"
              "</Screen>\r\n");
    XMLDocument document("r");
    ASSERT_TRUE(document.Load(path));
    Element* root = document.GetRootElement();
    EXPECT_EQ("x & y", root->GetAttribute("name")->value);
    // These pointers are borrowed from the document's tree, so they are good only until the next
    // Load on it replaces the root.
    const std::vector<Element*> children = root->GetElements();
    ASSERT_EQ(3u, children.size());
    EXPECT_EQ("Menu", children[0]->GetText());
    EXPECT_EQ("before", children[1]->GetText());
    // A CDATA section arrives as ordinary text. Its angle brackets must then survive Save and the
    // second Load below without turning into markup.
    EXPECT_EQ("<raw>", children[2]->GetText());

    document.Save(path);
    const std::string saved = ReadFile(path);
    EXPECT_EQ(std::string::npos, saved.find("comment"));
    EXPECT_EQ(std::string::npos, saved.find("after"));
    EXPECT_EQ(std::string::npos, saved.find("<?xml"));
    XMLDocument again("r");
    ASSERT_TRUE(again.Load(path));
    EXPECT_EQ("<raw>", again.GetRootElement()->GetElements()[2]->GetText());
}

TEST_F(XMLDocumentTest, PathsAreResolvedWithoutRegardToCase) {
    fs::create_directories(Path("sub"));
    WriteFile(Path("sub/file.xml"), "<Found/>");
    XMLDocument document("r");
    // Both differences are mixed in one path: a backslash as separator, and letter case in the
    // folder as well as in the file name.
    ASSERT_TRUE(document.Load(m_dir + "/SUB\\File.XML"));
    EXPECT_EQ("Found", document.GetRootElement()->GetName());

    // Saving by another case replaces the existing file rather than making a twin.
    document.GetRootElement()->SetName("Saved");
    document.Save(m_dir + "\\Sub\\FILE.xml");
    EXPECT_EQ("<Saved/>", ReadFile(Path("sub/file.xml")));
    // This tells something only on a file system that distinguishes case; elsewhere "Sub" would
    // find the existing "sub".
    EXPECT_FALSE(fs::exists(Path("Sub")));
}

TEST_F(XMLDocumentTest, RelativeSavesGoBelowTheWorkingFolderWhereLoadFindsThem) {
    // The working folder belongs to the whole process, so it is put back before the first check.
    // Results go into locals until then, and no ASSERT may stand in between: it would return early
    // and leave the process in a folder that TearDown deletes.
    const fs::path saved = fs::current_path();
    fs::create_directories(Path("Work/Data"));
    fs::current_path(Path("Work"));
    XMLDocument document("Relative");
    document.Save("data/new/folders/out.xml");
    document.GetRootElement()->SetName("Backslashed");
    document.Save("data\\other.xml");
    XMLDocument loaded("r");
    const bool loadedBack = loaded.Load("DATA/New/Folders/OUT.xml");
    // Read before the next Load, which replaces the root this name comes from.
    const std::string name = loaded.GetRootElement()->GetName();
    const bool loadedOther = loaded.Load("data/other.xml");
    fs::current_path(saved);

    EXPECT_TRUE(loadedBack);
    EXPECT_EQ("Relative", name);
    EXPECT_TRUE(loadedOther);
    // The folders were made below the folder that exists, in its own letter case.
    EXPECT_EQ("<Relative/>", ReadFile(Path("Work/Data/new/folders/out.xml")));
    EXPECT_EQ("<Backslashed/>", ReadFile(Path("Work/Data/other.xml")));
    EXPECT_FALSE(fs::exists(Path("Work/data")));
    EXPECT_EQ(0u, ErrorRows());
}

TEST_F(XMLDocumentTest, FailedSavesAreReportedAndLeaveWhatWasThere) {
    // A folder in the path is a file.
    WriteFile(Path("blocker"), "not a folder");
    XMLDocument document("Doc");
    // The missing folder "inner" cannot be made below a file, so Save fails before there is
    // anything to rename. One failed save gives one error row.
    document.Save(Path("blocker/inner/out.xml"));
    EXPECT_EQ(1u, ErrorRows());
    EXPECT_EQ("not a folder", ReadFile(Path("blocker")));

    // The target is a folder with something in it: the rename fails.
    fs::create_directories(Path("taken/keep"));
    document.Save(Path("taken"));
    EXPECT_EQ(2u, ErrorRows());
    EXPECT_TRUE(fs::is_directory(Path("taken/keep")));
    // A save that fails by itself clears away its temporary file; only one killed midway leaves it
    // behind, as in the next test.
    EXPECT_FALSE(fs::exists(Path("taken.tmp")));
}

TEST_F(XMLDocumentTest, ASaveInterruptedBeforeTheRenameLeavesTheOldFileWhole) {
    const std::string path = Path("players.xml");
    XMLDocument old("Players");
    old.GetRootElement()->AddAttribute("count", "1");
    old.Save(path);
    const std::string before = ReadFile(path);
    ASSERT_FALSE(before.empty());

    XMLDocument bigger("Players");
    // Each player takes at least 37 bytes on its line, so the document exceeds 7,000 bytes and is
    // sure to hit the 512-byte limit set in the child.
    for (int i = 0; i < 200; ++i) {
        RefCountedPtr<Element> player(new Element("Player"));
        player->AddAttribute("name", "player number " + std::to_string(i));
        bigger.GetRootElement()->AddElement(player.get());
    }
    // The child dies in the middle of writing: the file-size limit kills it with SIGXFSZ.
    pid_t child = ::fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
        // Limits set after the fork apply to the child alone. This one keeps the fatal signal from
        // leaving a core file.
        struct rlimit none = {0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        struct rlimit small = {512, 512};
        ::setrlimit(RLIMIT_FSIZE, &small);
        // An ignored signal is inherited across fork. The write would then merely return an error
        // and Save could carry on, so the default action is restored to make the limit fatal.
        std::signal(SIGXFSZ, SIG_DFL);
        // Should Save return, the child leaves through _exit, without running the rest of the test
        // or the parent's exit handlers. The parent then sees a normal exit and fails at
        // WIFSIGNALED.
        bigger.Save(path);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not interrupted";
    EXPECT_EQ(SIGXFSZ, WTERMSIG(status));
    // The old bytes are intact because the child was still writing under the temporary name.
    EXPECT_EQ(before, ReadFile(path));

    // The next save goes through, over the leftover temporary file.
    bigger.Save(path);
    EXPECT_EQ(bigger.GetRootElement()->GetString(""), ReadFile(path));
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(XMLDocumentTest, AnElementCannotGoIntoItselfOrItsDescendants) {
    XMLDocument document("Root");
    Element* root = document.GetRootElement();
    RefCountedPtr<Element> child(new Element("Child"));
    RefCountedPtr<Element> grandchild(new Element("Grandchild"));
    root->AddElement(child.get());
    child->AddElement(grandchild.get());
    const std::string before = root->GetString("");

    root->AddElement(root);
    // Root is above child, so this link would close a ring. Reference counts in a ring never reach
    // zero, and a walk down the tree would never end.
    child->AddElement(root);
    grandchild->AddElement(child.get());
    grandchild->AddElement(grandchild.get());
    EXPECT_EQ(4u, ErrorRows());
    EXPECT_EQ(before, root->GetString(""));
    EXPECT_TRUE(grandchild->GetElements().empty());

    // Sharing a node between two parents is no loop.
    RefCountedPtr<Element> other(new Element("Other"));
    // Grandchild keeps its place under child and gains a second parent. Only an ancestor, or the
    // node itself, is refused as a child.
    other->AddElement(grandchild.get());
    root->AddElement(other.get());
    EXPECT_EQ(4u, ErrorRows());
    EXPECT_EQ(2u, root->GetElements().size());
}

TEST_F(XMLDocumentTest, NodesLiveWhileAnyHolderKeepsThem) {
    bool childGone = false, rootGone = false;
    RefCountedPtr<Element> kept(new ProbeElement("Kept", &childGone));
    {
        XMLDocument document("Doc");
        document.GetRootElement()->AddElement(kept.get());
        // One count for the local pointer and one for the document's root.
        EXPECT_EQ(2, kept->GetRefCount());
        // Load replaces the root: the old one and all it holds are released.
        RefCountedPtr<Element> oldRoot(new ProbeElement("Old", &rootGone));
        oldRoot->AddElement(kept.get());
        WriteFile(Path("new.xml"), "<New/>");
        ASSERT_TRUE(document.Load(Path("new.xml")));
        // Adding to oldRoot made it three; Load then dropped the document's former root and its
        // hold, which leaves the local pointer and oldRoot.
        EXPECT_EQ(2, kept->GetRefCount());
        oldRoot.reset();
        EXPECT_TRUE(rootGone);
    }
    EXPECT_FALSE(childGone);
    // The document and oldRoot are both gone, so only the local pointer still keeps the node.
    EXPECT_EQ(1, kept->GetRefCount());
    kept.reset();
    EXPECT_TRUE(childGone);
}

TEST_F(XMLDocumentTest, BadFilesAreReportedAndLeaveTheTreeAsItWas) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    struct Case {
        const char* name;
        // A std::string, because the binary case contains zero bytes. Its explicit length of 16
        // carries them along, while a bare literal would stop at the first one, after 8 bytes.
        std::string bytes;
        // False leaves the path without a file, which separates a missing file from an empty one.
        bool create;
    } cases[] = {
        {"missing", "", false},
        {"empty", "", true},
        {"blank", "  \n\t\n", true},
        {"not XML", "this is plain text, not markup", true},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), true},
        {"only a comment", "<!-- nothing else -->", true},
        {"unclosed", "<Root><Child a=\"1\"></Root>", true},
        {"truncated", "<Root><Child>text", true},
        {"nested too deep", deep, true},
        // In UTF-8 a lead byte announces more bytes than the file still has, or swallows markup.
        {"a lead byte at the end", "<?xml version=\"1.0\"?><r>\xF0", true},
        {"a lead byte at the end after a byte-order mark", "\xEF\xBB\xBF<r>>r\xE5", true},
        // The same in longer files, whose buffers end right after the text.
        {"a lead byte at the end of a longer file", "<?xml version=\"1.0\"?>" + std::string(40, ' ') + "<r>\xF0", true},
        {"a lead byte at the end of a longer file after a byte-order mark",
         "\xEF\xBB\xBF" + std::string(40, ' ') + "<r>>r\xE5", true},
        {"a lead byte before a comment opening, then deep nesting",
         "<?xml version=\"1.0\"?><r>\xF0<!--" + deep, true},
        // A tag that is no element ends at its '>', whatever quotes it holds.
        {"a quote in a tag that is no element, then deep nesting", "<r><1 \">" + deep, true},
        {"a quoted '>' in the declaration, then deep nesting", "<?xml version=\"x> <1 \"?><r>" + deep, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The subtraction gives the index of the case, and it works only because c is a reference
        // into the array. Each case thus gets a file of its own.
        const std::string path = Path(std::string("bad-") + std::to_string(&c - cases) + ".xml");
        if (c.create) WriteFile(path, c.bytes);
        XMLDocument document("Kept");
        document.GetRootElement()->AddAttribute("a", "1");
        // Errors and warnings are added up because a case may be logged as either; what matters is
        // exactly one new row per failed load.
        const size_t rowsBefore = ErrorRows() + WarningRows();
        EXPECT_FALSE(document.Load(path));
        EXPECT_NE(0, document.GetErrorId());
        EXPECT_EQ("<Kept a=\"1\"/>", document.GetRootElement()->GetString(""));
        EXPECT_EQ(rowsBefore + 1, ErrorRows() + WarningRows());
    }
}

TEST_F(XMLDocumentTest, DeepButReasonableNestingLoads) {
    std::string xml;
    // The limit is inclusive and the root counts as level one: with a limit of 3, "<a><a><a>"
    // would still load.
    for (int i = 0; i < XMLDocument::kMaxDepth; ++i) xml += "<a>";
    for (int i = 0; i < XMLDocument::kMaxDepth; ++i) xml += "</a>";
    WriteFile(Path("deep.xml"), xml);
    XMLDocument document("r");
    ASSERT_TRUE(document.Load(Path("deep.xml")));
    int depth = 0;
    for (Element* e = document.GetRootElement(); e; e = e->GetElements().empty() ? nullptr : e->GetElements()[0])
        ++depth;
    EXPECT_EQ(XMLDocument::kMaxDepth, depth);

    // Markup inside comments, CDATA and attribute values does not count as nesting.
    std::string tricky = "<r q=\"<a><a><a>\">";
    // Counting the tags in the comments and CDATA sections would give two per round, twice the
    // limit in all, while the real depth is two: r and the empty elements in it.
    for (int i = 0; i < XMLDocument::kMaxDepth; ++i) tricky += "<!-- <a> --><![CDATA[<a>]]>";
    tricky += "<empty/><empty/></r>";
    WriteFile(Path("tricky.xml"), tricky);
    EXPECT_TRUE(document.Load(Path("tricky.xml")));
}

TEST_F(XMLDocumentTest, IncompleteUtf8IsReplacedWhereTheParserReadsUtf8) {
    // With no encoding named, a declaration alone makes the parser read UTF-8, and so does a
    // byte-order mark.
    const std::string declaration = "<?xml version=\"1.0\"?>";
    const std::string bom = "\xEF\xBB\xBF";
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        const char* title;
        std::string file;
        std::string value;  // of attribute a
        // Only the lead byte is replaced and what follows it is kept. In "x\xE1y" the E1 announces
        // two more bytes but y is not one of them, so the result is x, the replacement, y. In
        // "\xE1\xBF<" the BF stays behind the replacement.
        std::string text;
    } cases[] = {
        {"complete sequences pass", declaration + "<r a=\"\xC3\xA9\">\xE2\x82\xAC</r>", "\xC3\xA9", "\xE2\x82\xAC"},
        {"a lead byte before a letter", declaration + "<r a=\"x\xE1y\">t</r>", "x" + replacement + "y", "t"},
        {"a lead byte before the closing tag", bom + "<r a=\"\xF0\">\xF0</r>", replacement, replacement},
        {"declared UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r a=\"\xC5\">\xE1\xBF</r>", replacement,
         replacement + "\xBF"},
        // Without a declaration, or with another encoding, each byte is a character of its own.
        {"no declaration", "<r a=\"\xE1rka\">\xF0</r>", "\xE1rka", "\xF0"},
        {"another encoding", "<?xml version=\"1.0\" encoding=\"windows-1250\"?><r a=\"\xE1rka\">\x9E</r>",
         "\xE1rka", "\x9E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        WriteFile(Path("utf8.xml"), c.file);
        XMLDocument document("Kept");
        ASSERT_TRUE(document.Load(Path("utf8.xml")));
        Element* root = document.GetRootElement();
        ASSERT_TRUE(root->HasAttribute("a"));
        EXPECT_EQ(c.value, root->GetAttribute("a")->value);
        EXPECT_EQ(c.text, root->GetText());
    }
    // Replacing bytes is not a failure: the file loads and no error row is written.
    EXPECT_EQ(0u, ErrorRows());
}

// Scripts build trees one link at a time: no link may make a tree deeper than Load reads.
TEST_F(XMLDocumentTest, LinksThatWouldNestDeeperThanLoadReadsAreRefused) {
    const int kMax = XMLDocument::kMaxDepth;
    // Follows first children only, which is enough for the chains here, where an element has at
    // most one child.
    auto depthOf = [](const Element* e) {
        int depth = 0;
        for (; e; e = e->GetElementList().empty() ? nullptr : e->GetElementList()[0].get()) ++depth;
        return depth;
    };
    // Returns a chain of exactly that many elements, the top included: chain(3) makes two links.
    // Each new element is kept alive by its parent once the local pointer goes, so the count must
    // stay within the limit or a refused element would leave bottom dangling.
    auto chain = [](int levels) {
        RefCountedPtr<Element> top(new Element("c"));
        Element* bottom = top.get();
        for (int i = 1; i < levels; ++i) {
            RefCountedPtr<Element> next(new Element("c"));
            bottom->AddElement(next.get());
            bottom = next.get();
        }
        return top;
    };

    // Downwards from a document's root.
    XMLDocument document("c");
    Element* bottom = document.GetRootElement();
    for (int i = 1; i < kMax + 5; ++i) {
        RefCountedPtr<Element> next(new Element("c"));
        bottom->AddElement(next.get());
        // A refused element dies at the end of the round, so bottom moves down only when the link
        // was made.
        if (!bottom->GetElementList().empty()) bottom = next.get();
    }
    EXPECT_EQ(kMax, depthOf(document.GetRootElement()));
    // With a limit of 10, the loop tries 14 links: 9 bring the chain to depth 10 and the other 5
    // are refused, one row each.
    EXPECT_EQ(5u, ErrorRows());

    // Upwards: a new top over a chain already as deep as allowed.
    RefCountedPtr<Element> full = chain(kMax);
    RefCountedPtr<Element> over(new Element("c"));
    // The new parent is itself at the top, so the check has to measure how deep the child already
    // reaches below it.
    over->AddElement(full.get());
    EXPECT_TRUE(over->GetElementList().empty());
    EXPECT_EQ(6u, ErrorRows());

    // Joining two chains, also where the lower one is shared by a deeper parent.
    RefCountedPtr<Element> upper = chain(kMax / 2), lower = chain(kMax / 2), deeper = chain(kMax / 2 + 1);
    Element* upperBottom = upper.get();
    while (!upperBottom->GetElementList().empty()) upperBottom = upperBottom->GetElementList()[0].get();
    upperBottom->AddElement(lower.get());
    EXPECT_EQ(kMax, depthOf(upper.get()));
    Element* deeperBottom = deeper.get();
    while (!deeperBottom->GetElementList().empty()) deeperBottom = deeperBottom->GetElementList()[0].get();
    deeperBottom->AddElement(lower.get());
    EXPECT_TRUE(deeperBottom->GetElementList().empty());
    // The shared lower chain cannot grow either: one of its parents is as deep as allowed.
    Element* lowerBottom = lower.get();
    while (!lowerBottom->GetElementList().empty()) lowerBottom = lowerBottom->GetElementList()[0].get();
    RefCountedPtr<Element> extra(new Element("c"));
    // Seen from lower alone there is plenty of room, but through upper the new element would be
    // one level too deep. The longest way up through the parents decides.
    lowerBottom->AddElement(extra.get());
    EXPECT_TRUE(lowerBottom->GetElementList().empty());
    EXPECT_EQ(8u, ErrorRows());
    // Once the deep parent is gone, it can.
    upper.reset();
    lowerBottom->AddElement(extra.get());
    EXPECT_EQ(1u, lowerBottom->GetElementList().size());
    EXPECT_EQ(8u, ErrorRows());

    // The deepest tree allowed saves to a file that loads back.
    document.Save(Path("deepest.xml"));
    XMLDocument loaded("r");
    ASSERT_TRUE(loaded.Load(Path("deepest.xml")));
    EXPECT_EQ(kMax, depthOf(loaded.GetRootElement()));
}

// Destroying a tree takes no stack per level: a thread with a small stack frees the deepest one.
TEST_F(XMLDocumentTest, TreesAreDestroyedWithoutRecursion) {
    struct Job {
        RefCountedPtr<Element> top;
        bool* gone;
    };
    bool gone = false;
    // The job must be the only holder of the top, or the reset in the thread would merely lower a
    // count and the tree would be destroyed elsewhere.
    Job job{RefCountedPtr<Element>(new Element("c")), &gone};
    Element* bottom = job.top.get();
    // Starts at 2 to leave room for the top and the probe: with a limit of 10 there is the top, 8
    // elements from the loop and the probe.
    for (int i = 2; i < XMLDocument::kMaxDepth; ++i) {
        RefCountedPtr<Element> next(new Element("c"));
        bottom->AddElement(next.get());
        bottom = next.get();
    }
    // The probe sits at the very bottom and its parent is the only holder, so the flag turns true
    // only if the destruction gets all the way down.
    bottom->AddElement(new ProbeElement("last", &gone));
    ASSERT_FALSE(gone);

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // Destroying one level inside another would need stack for each level, and 64 KiB is meant to
    // run out long before the bottom is reached.
    pthread_attr_setstacksize(&attributes, 64 * 1024);
    pthread_t thread;
    ASSERT_EQ(0, pthread_create(&thread, &attributes, [](void* data) -> void* {
        static_cast<Job*>(data)->top.reset();
        return nullptr;
    }, &job));
    pthread_attr_destroy(&attributes);
    // The thread works on job and gone, which live on this stack, so it must have ended before
    // they are read or go out of scope.
    pthread_join(thread, nullptr);
    EXPECT_TRUE(gone);
}

TEST_F(XMLDocumentTest, FiftyMegabyteFiles) {
    const size_t kSize = 50u << 20;
    {
        // Well formed: large texts in a flat list.
        std::string xml = "<Big>\n";
        // At about 10,025 bytes an item, some 5,200 items fill the 50 MiB.
        const std::string text(10000, 'x');
        int items = 0;
        while (xml.size() < kSize) {
            xml += "  <Item n=\"" + std::to_string(items++) + "\">" + text + "</Item>\n";
        }
        xml += "</Big>\n";
        WriteFile(Path("big.xml"), xml);
        XMLDocument document("r");
        ASSERT_TRUE(document.Load(Path("big.xml")));
        ASSERT_EQ(static_cast<size_t>(items), document.GetRootElement()->GetElementList().size());
        // The last item shows that the end of the file was read, and not just its beginning.
        EXPECT_EQ(text, document.GetRootElement()->GetElementList().back()->GetText());
    }
    {
        // Nested all the way down.
        std::string xml;
        xml.reserve(kSize);
        while (xml.size() < kSize) xml += "<n>";
        WriteFile(Path("deep.xml"), xml);
        XMLDocument document("Kept");
        // More than 17 million levels. Load has to give up on the depth without using stack for
        // each of them.
        EXPECT_FALSE(document.Load(Path("deep.xml")));
        EXPECT_EQ("Kept", document.GetRootElement()->GetName());
    }
    {
        // Garbage.
        std::string junk(kSize, '\0');
        // Fixed arithmetic gives the same junk on each run. The values lie between 1 and 251,
        // starting with 1 and 139, so no zero byte can end the text early.
        for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 7919u) % 251u + 1u);
        WriteFile(Path("junk.xml"), junk);
        XMLDocument document("Kept");
        EXPECT_FALSE(document.Load(Path("junk.xml")));
        EXPECT_EQ("Kept", document.GetRootElement()->GetName());
    }
    // The nested and the junk file must each have left an error row.
    EXPECT_GE(ErrorRows(), 2u);
}
