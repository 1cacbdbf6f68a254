// Precompiled Lua 5.1 chunks cannot be checked before they run, and a crafted one writes past its
// memory: every way a script or the program loads code takes text only. The script allocator
// refuses sizes it cannot add its own offset to.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Script/ScriptAllocator.h"
#include "Script/ScriptManager.h"
#include "Support/ScriptHost.h"
#include "Support/ScriptLog.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace {

// Pushes one malformed chunk, and functions dumped by Lua itself, through the host's entry points
// and the loaders scripts can call. Failures that raise are read from the error rows of the log;
// loaders that return nil and a message leave their outcome in script globals. The last two tests
// go around the host: they call the allocator directly, then through a Lua state made for the test
// alone. Hex digits are read in pairs, so "1b4c" gives two bytes and an odd last digit is dropped.
std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// A chunk header that declares a string of 2^64 - 4 bytes, then 64 bytes of it.
std::string CraftedChunk() {
    return FromHex("1b4c75615100010408040800") + FromHex("fcffffffffffffff") + std::string(64, 'A');
}

class BinaryChunkTest : public TestSupport::ScriptFolderTest {};

TEST_F(BinaryChunkTest, TheCraftedChunkIsAReportedErrorFromEveryEntry) {
    const std::string crafted = CraftedChunk();
    // 12 bytes of header, 8 of length and 64 of text. A digit lost in the hex strings would make
    // every entry below refuse some other chunk than the one meant.
    ASSERT_EQ(crafted.size(), 84u);
    TestSupport::WriteWholeFile(folder / "data" / "crafted.lua", crafted);
    TestSupport::WriteWholeFile(folder / "data" / "craftedmodule.lua", crafted);
    // The length is passed along because the chunk holds zero bytes, where a plain C string would
    // end.
    lua_pushlstring(L, crafted.data(), crafted.size());
    lua_setglobal(L, "crafted");

    host->DoString(crafted);
    // Spelled in another case than the file on disk; the report must carry the name as it was
    // asked for.
    host->DoFile("DATA/Crafted.lua");
    // loadstring and loadfile return nil and a message instead of raising, so these two calls add
    // no error row: six entries are tried, four rows are expected.
    host->DoString("local f, message = loadstring(crafted) loadstringMessage = tostring(f) .. ' ' .. message");
    host->DoString("local f, message = loadfile('data/crafted.lua') loadfileMessage = tostring(f) .. ' ' .. message");
    host->DoString("dofile('data/crafted.lua')");
    host->DoString("require('data.craftedmodule')");
    const std::vector<std::string> errors = ErrorRows();
    ASSERT_EQ(errors.size(), 4u) << ::testing::PrintToString(errors);
    for (const std::string& error : errors)
        EXPECT_NE(error.find("binary chunk"), std::string::npos) << error;
    // The rows come in the order of the calls: DoString, DoFile, dofile, require.
    EXPECT_NE(errors[1].find("DATA/Crafted.lua"), std::string::npos) << errors[1];
    EXPECT_NE(errors[3].find("error loading module 'data.craftedmodule'"), std::string::npos) << errors[3];
    // The global holds tostring(f), a blank and the message, so a start of "nil " shows that no
    // function came back.
    EXPECT_EQ(Global("loadstringMessage").compare(0, 4, "nil "), 0);
    EXPECT_NE(Global("loadstringMessage").find("binary chunk"), std::string::npos);
    EXPECT_EQ(Global("loadfileMessage").compare(0, 4, "nil "), 0);
    EXPECT_NE(Global("loadfileMessage").find("binary chunk"), std::string::npos);
}

TEST_F(BinaryChunkTest, DumpedFunctionsDoNotLoadAndTextStillDoes) {
    // The dumped code reaches load in two pieces, the first a single byte, so the refusal cannot
    // depend on seeing the whole chunk at once. The text reader hands over 'return ', then the
    // quoted word, then nil, which ends the input.
    host->DoString(
        "local code = string.dump(function() return 'ran' end)\n"
        "results = {}\n"
        "local function try(title, f, message) results[#results + 1] = title .. '=' .. tostring(f) end\n"
        "try('loadstring', loadstring(code))\n"
        "local pieces = { code:sub(1, 1), code:sub(2) }\n"
        "local i = 0\n"
        "try('load', load(function() i = i + 1 return pieces[i] end))\n"
        "local empty = 0\n"
        "local f = load(function() empty = empty + 1 if empty == 1 then return 'return ' elseif empty == 2 then return \"'text'\" end end)\n"
        "results[#results + 1] = 'text=' .. f()\n"
        "results[#results + 1] = 'loadstring text=' .. loadstring('return 7')()\n"
        "result = table.concat(results, ',')");
    EXPECT_EQ(Global("result"), "loadstring=nil,load=nil,text=text,loadstring text=7");
    EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
}

TEST(ScriptAllocatorTest, SizesThatWouldWrapAreRefused) {
    // Sizes at the very top of the range: with 8 added, SIZE_MAX - 7 becomes 0 and SIZE_MAX - 3
    // becomes 4, so an unchecked sum would ask for a tiny block and report success.
    for (size_t size : {SIZE_MAX, SIZE_MAX - 3, SIZE_MAX - 7}) {
        SCOPED_TRACE(size);
        void* block = ScriptAllocate(nullptr, nullptr, 0, size);
        EXPECT_EQ(block, nullptr);
        // A new size of 0 frees, as Lua expects of its allocators; this runs only when the
        // expectation above has failed.
        if (block) ScriptAllocate(nullptr, block, size, 0);
    }
    // A refused growth leaves the old block as it was.
    char* block = static_cast<char*>(ScriptAllocate(nullptr, nullptr, 0, 16));
    ASSERT_NE(block, nullptr);
    std::fill(block, block + 16, 'x');
    EXPECT_EQ(ScriptAllocate(nullptr, block, 16, SIZE_MAX - 3), nullptr);
    EXPECT_EQ(std::string(block, 16), std::string(16, 'x'));
    ScriptAllocate(nullptr, block, 16, 0);
}

TEST(ScriptAllocatorTest, LuasOwnLoaderMeetsTheCraftedSizeWithNoMemory) {
    lua_State* L = NewScriptState();
    ASSERT_NE(L, nullptr);
    const std::string crafted = CraftedChunk();
    // luaL_loadbuffer is called directly, without the host's text-only rule, so Lua starts to read
    // the chunk and asks for the declared length. LUA_ERRMEM shows that the request was refused; a
    // rejected format would give LUA_ERRSYNTAX.
    EXPECT_EQ(luaL_loadbuffer(L, crafted.data(), crafted.size(), "crafted"), LUA_ERRMEM);
    lua_close(L);
}

}  // namespace
