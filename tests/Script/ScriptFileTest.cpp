// Script files and code strings: found through the data-path resolver (any letter case, either
// slash), reported with the path or the code as the chunk name, and every failure reported once
// while the program goes on. Lua's own dofile, loadfile and io.open find files the same way.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Script/ScriptManager.h"
#include "Support/ScriptHost.h"
#include "Support/ScriptLog.h"

namespace {

// The tests write their files below folder and then name them by relative paths, which are looked
// up from there.
class ScriptFileTest : public TestSupport::ScriptFolderTest {};

TEST_F(ScriptFileTest, FilesAreFoundInAnyCaseAndReportWithThePathAsGiven) {
    // The directories and the file are written in one mixture of cases and asked for in another,
    // with backslashes, so the name as given would not open on a file system that tells cases
    // apart.
    TestSupport::WriteWholeFile(folder / "Lua" / "screens" / "menu.lua", "menuLoaded = 'yes'\n");
    host->DoFile("LUA\\Screens\\Menu.LUA");
    EXPECT_EQ(Global("menuLoaded"), "yes");
    EXPECT_TRUE(ErrorRows().empty());

    TestSupport::WriteWholeFile(folder / "Lua" / "broken.lua", "local a = 1\nlocal b = 2\nerror('third line')\n");
    // Kept in a variable because the row must repeat this spelling, not that of the file on disk,
    // followed by the line of the error, 3.
    const std::string path = "lua\\BROKEN.lua";
    host->DoFile(path);
    EXPECT_EQ(ErrorRows(), std::vector<std::string>{"Lua error: " + path + ":3: third line"});
}

TEST_F(ScriptFileTest, EachFailureIsReportedOnceWithFileAndLine) {
    std::string garbage;
    // Fixed bytes from 0 to 250, the same on each run. The first one (i = 0) is a zero byte, so
    // the length has to be passed along: as a C string the text would count as empty.
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) % 251);
    struct Case {
        const char* file;
        const char* text;  // null: no file at all
        // 0 means that the text is measured with strlen. Any other value gives the length and also
        // marks a row of which just the beginning is compared.
        size_t size;
        std::string row;   // the one Error row (its beginning for garbage)
    };
    const std::vector<Case> cases = {
        {"syntax.lua", "x = 1\nfunction broken(\n  = 3\n", 0, "Lua error: syntax.lua:3: <name> or '...' expected near '='"},
        {"later.lua", "\n\nlocal t = nil\nt.field = 1\n", 0, "Lua error: later.lua:4: attempt to index local 't' (a nil value)"},
        {"shell.lua", "#!/usr/bin/lua\nerror('second line')\n", 0, "Lua error: shell.lua:2: second line"},
        {"table.lua", "error({})\n", 0, "Lua error: (error object is a table value)"},
        {"nil.lua", "error()\n", 0, "Lua error: (error object is a nil value)"},
        {"Data\\missing.lua", nullptr, 0, "Lua error: cannot open Data\\missing.lua: No such file or directory"},
        {"garbage.lua", garbage.data(), garbage.size(), "Lua error: garbage.lua:1: unexpected symbol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A null text leaves the file unwritten, which is how the missing file comes about.
        if (c.text) TestSupport::WriteWholeFile(folder / c.file, std::string(c.text, c.size ? c.size : std::strlen(c.text)));
        const size_t before = ErrorRows().size();
        host->DoFile(c.file);
        const std::vector<std::string> errors = ErrorRows();
        ASSERT_EQ(errors.size(), before + 1);
        EXPECT_EQ(errors.back().substr(0, c.row.size()), c.row);
        // The line above compares the beginning; this one also demands equal length, unless the
        // case gave a size, where more text may follow.
        EXPECT_TRUE(errors.back().size() == c.row.size() || c.size) << errors.back();
    }
}

TEST_F(ScriptFileTest, CodeStringsAreTheirOwnChunkName) {
    host->DoString("stringRan = 1 + 1");
    EXPECT_EQ(Global("stringRan"), "2");
    // The first string fails while it is compiled and the second while it runs; both must give a
    // row in the same form, with the line counted inside the string.
    host->DoString("local x = 1\nx = x +");
    host->DoString("error('from a string')");
    const std::vector<std::string> errors = ErrorRows();
    ASSERT_EQ(errors.size(), 2u);
    // Lua names a string chunk by its first line.
    EXPECT_EQ(errors[0], "Lua error: [string \"local x = 1...\"]:2: unexpected symbol near '<eof>'");
    EXPECT_EQ(errors[1], "Lua error: [string \"error('from a string')\"]:1: from a string");
    // Results of a chunk are not left behind (checked in TearDown).
    host->DoString("return 1, 2, 3");
}

TEST_F(ScriptFileTest, LuasOwnFileFunctionsGoThroughTheResolver) {
    // In the middle of a list "..." stands for one value, so without an argument the file returns
    // 'helper' and 2, joined to "helper2" below. With 'argument' it returns that instead, and the
    // 2 finds no variable and is dropped.
    TestSupport::WriteWholeFile(folder / "data" / "lua" / "helper.lua", "return ... or 'helper', 2\n");
    TestSupport::WriteWholeFile(folder / "data" / "text" / "notes.txt", "first line\n");
    TestSupport::WriteWholeFile(folder / "data" / "lua" / "fails.lua", "error('inside dofile')\n");
    // The code passes through two layers of escapes: four backslashes here are two in the Lua
    // source and one in the path that is opened.
    const std::string script =
        "local base = ...\n"
        "local a, b = dofile(base .. '\\\\DATA\\\\Lua\\\\Helper.lua')\n"
        "doneFile = a .. b\n"
        "local chunk = loadfile(base .. '/Data/LUA/helper.LUA')\n"
        "loaded = chunk('argument')\n"
        "local missing, message = loadfile(base .. '/data/lua/none.lua')\n"
        "missingMessage = tostring(missing) .. ': ' .. message\n"
        "local f = io.open(base .. '\\\\Data\\\\Text\\\\NOTES.txt', 'r')\n"
        "readLine = f:read('*l')\n"
        "f:close()\n"
        "local out = io.open(base .. '/DATA/TEXT/new.txt', 'w')\n"
        "out:write('written')\n"
        "out:close()\n"
        "noFile = tostring(io.open(base .. '/data/none.txt'))\n";
    TestSupport::WriteWholeFile(folder / "use.lua", script);
    // The script is itself loaded by Lua's loadfile, and '.' reaches it as "...", the base to
    // which it adds its paths.
    host->DoString("local chunk = loadfile('use.lua') chunk('.')");
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
    EXPECT_EQ(Global("doneFile"), "helper2");
    EXPECT_EQ(Global("loaded"), "argument");
    // loadfile does not raise an error for a missing file but returns nil and the message, so no
    // row was written and the script went on to its later lines.
    EXPECT_EQ(Global("missingMessage"), "nil: cannot open ./data/lua/none.lua: No such file or directory");
    EXPECT_EQ(Global("readLine"), "first line");
    EXPECT_EQ(Global("noFile"), "nil");
    // The new file went into the folder that exists, in its own letter case.
    EXPECT_EQ(TestSupport::ReadWholeFile(folder / "data" / "text" / "new.txt"), "written");

    // An error inside dofile is the caller's error, reported once with the inner position.
    host->DoString("dofile('DATA/lua/fails.lua')");
    const std::vector<std::string> errors = ErrorRows();
    ASSERT_EQ(errors.size(), 1u);
    // dofile passes the inner error on to its caller. The row keeps the path as the script wrote
    // it, and the string chunk that called dofile adds no position of its own.
    EXPECT_EQ(errors[0], "Lua error: DATA/lua/fails.lua:1: inside dofile");
}

TEST_F(ScriptFileTest, RequireLinesRemoveAndRenameGoThroughTheResolver) {
    // The file counts its own runs and returns the name that require passes to it as "...". The
    // second require gets the stored module and does not run the file again, so the count stays 1
    // and the text is "data.Lua.Sub.Helper 1".
    TestSupport::WriteWholeFile(folder / "data" / "lua" / "sub" / "helper.LUA",
                                "helperRuns = (helperRuns or 0) + 1\nreturn { name = ... }\n");
    TestSupport::WriteWholeFile(folder / "data" / "text" / "lines.txt", "one\ntwo\n");
    TestSupport::WriteWholeFile(folder / "data" / "text" / "old.txt", "moved");
    host->DoString(
        "local helper = require 'data.Lua.Sub.Helper'\n"
        "require 'data.Lua.Sub.Helper'\n"
        "required = helper.name .. ' ' .. helperRuns\n"
        "local lines = {}\n"
        "for line in io.lines('DATA\\\\Text\\\\LINES.txt') do lines[#lines + 1] = line end\n"
        "readLines = table.concat(lines, '+')\n"
        "renamed = tostring(os.rename('Data/TEXT/Old.TXT', 'DATA/Text/new.txt'))\n"
        "removed = tostring(os.remove('data\\\\TEXT\\\\Lines.TXT'))\n");
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
    EXPECT_EQ(Global("required"), "data.Lua.Sub.Helper 1");
    EXPECT_EQ(Global("readLines"), "one+two");
    EXPECT_EQ(Global("renamed"), "true");
    EXPECT_EQ(Global("removed"), "true");
    // The renamed file went into the folder that exists, in its own letter case.
    EXPECT_EQ(TestSupport::ReadWholeFile(folder / "data" / "text" / "new.txt"), "moved");
    // Shows that rename and remove acted on the files in their real spelling and did not merely
    // answer true.
    EXPECT_FALSE(std::filesystem::exists(folder / "data" / "text" / "old.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder / "data" / "text" / "lines.txt"));

    // Failures keep the library's own forms: a module found nowhere lists where it looked.
    host->DoString("require 'data.lua.none'");
    host->DoString("for line in io.lines('data/none.txt') do end");
    // os.remove returns nil and a message instead of raising an error, and select(2, ...) picks
    // the message. That is why three failures give two rows.
    host->DoString("failedRemove = select(2, os.remove('data/none.txt'))");
    const std::vector<std::string> errors = ErrorRows();
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("module 'data.lua.none' not found:"), std::string::npos) << errors[0];
    // The dots of the module name have become slashes in the path that was tried. The message may
    // list more places, so the texts are searched for rather than compared whole.
    EXPECT_NE(errors[0].find("no file './data/lua/none.lua'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("data/none.txt: No such file or directory"), std::string::npos) << errors[1];
    EXPECT_EQ(Global("failedRemove"), "data/none.txt: No such file or directory");
}

}  // namespace
