// The developer console: its log of 25 lines, the input line driven through the engine's event
// queue (typing, completion, history, paste), the lines it hands to the scripts, the blocking
// wait in a nested engine loop, its drawing, and the script errors that reach it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Engine/hgeFont.h"
#include "Framework/RefCounter.h"
#include "Framework/ResourceManager.h"
#include "Script/Console.h"
#include "Script/ScriptCall.h"
#include "Support/NullEngine.h"
#include "Support/ScriptHost.h"

namespace {

// Puts text and keys into the event queue of a null engine, runs a frame in which the console's
// Update reads them, and looks at the input line, the log and the history. A submitted line goes
// to the Lua function ProcessConsoleCommand, which stores it in the table `handed` and picks its
// answer by the line's text. The fixture makes a new console for each test, while the first test
// works on the program's own. The two tests of the blocking wait with an engine inject their
// events from the render callback, because the test's own code stands still until the wait ends.
typedef std::vector<std::string> Lines;

// Begin and end come from two calls, so GetLines has to give the same container both times and not
// a copy.
Lines LinesOf(const CConsole& console) { return Lines(console.GetLines().begin(), console.GetLines().end()); }

class ConsoleTest : public TestSupport::ScriptHostTest<ConsoleTest> {
public:
    void RegisterBindings() {
        RegisterConsole(L);
        // Read after RegisterConsole, so it is the listener in place once the console is bound.
        // SetUp puts it back for each test and TearDown takes it off.
        reports = host->GetErrorListener();
    }

protected:
    void SetUp() override {
        // The base comes first: the lines below already use the host.
        TestSupport::ScriptHostTest<ConsoleTest>::SetUp();
        host->SetErrorListener(reports);
        // Records each line it is handed; the answer depends on the line.
        host->DoString(
            "function RegisterConsoleCommands() end\n"
            "handed = {}\n"
            "function ProcessConsoleCommand(console, line)\n"
            "  table.insert(handed, line)\n"
            "  if line == 'number' then return 5 end\n"
            "  if line == 'text' then return 'answer to ' .. line end\n"
            "  if line == 'fail' then error('no such command') end\n"
            "  if line == 'self' then console:Log('logged by the script') return '' end\n"
            "  return ''\n"
            "end\n");
        // Made after the script functions above are defined. "show" is registered ahead of "shout"
        // so that "sh" fits two commands and the order decides.
        console = new CConsole();
        for (const char* name : {"show", "shout", "help"}) console->RegisterCommand(name);
    }
    void TearDown() override {
        // The listener goes first, so an error during the clean-up is not passed on to it. The
        // globals are cleared because the Lua state outlives the test, and one test stores a bare
        // pointer to its console in `Console`.
        host->SetErrorListener(nullptr);
        host->DoString("ProcessConsoleCommand = nil RegisterConsoleCommands = nil Console = nil");
        TestSupport::ScriptHostTest<ConsoleTest>::TearDown();
    }

    // The lines the script was handed, joined by "|".
    std::string Handed() {
        // Joined on the Lua side, so only one string has to cross over.
        host->DoString("handed_text = table.concat(handed, '|')");
        lua_getglobal(L, "handed_text");
        // lua_tostring gives null for a value that is neither string nor number, and a std::string
        // must not be built from null.
        std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return text;
    }

    // One engine frame in which the console reads the events queued for it.
    void Frame(TestSupport::NullEngine& engine) {
        // Update runs on whatever console the member holds at that moment; a test that wants its
        // own console driven has to assign it there first.
        engine.RunFrames(1, [&](int) { console->Update(engine.hge()->Timer_GetDelta()); });
    }
    void Type(TestSupport::NullEngine& engine, const std::string& text) {
        engine.Type(text);
        Frame(engine);
    }
    // Queues the press and the release before the frame runs, so a caller need not release the key
    // itself.
    void Press(TestSupport::NullEngine& engine, int key) {
        engine.KeyDown(key);
        engine.KeyUp(key, 1);
        Frame(engine);
    }

    // Static because GoogleTest makes a new fixture object for each test, while the listener has
    // to be there for later ones.
    static IScriptErrorListener* reports;
    CPointer<CConsole> console;
};
IScriptErrorListener* ConsoleTest::reports = nullptr;

// The one console of the program: made by its first use, and the host's reports reach it.
TEST_F(ConsoleTest, TheProgramsConsoleIsPublishedBeforeItsCommandsAreRegistered) {
    // The checks below need the very first use of the program's console, which can happen only
    // once in a process.
    if (CConsole::Existing()) GTEST_SKIP() << "the program's console was made by an earlier test of this run (it comes first)";
    // A failure while the commands are registered is reported to the console being made.
    host->DoString(
        "function RegisterConsoleCommands()\n"
        "  Console:RegisterCommand('help')\n"
        "  Console:Log('registering')\n"
        "  error('registration failed')\n"
        "end\n");
    // This first use makes the console, and making it runs RegisterConsoleCommands. "registering"
    // and the error are therefore logged before "first line", and with the newest line in front
    // they end up behind it, at positions 2 and 1.
    LogToConsole("first line");
    CConsole* made = CConsole::GetInstance();
    EXPECT_EQ(CConsole::Existing(), made);
    // The command registered before the error stays: the failure ends the script function but does
    // not undo what it did.
    EXPECT_EQ(made->GetCommands(), Lines{"help"});
    const Lines lines = LinesOf(*made);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "first line");
    EXPECT_NE(lines[1].find("registration failed"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "registering");
    // The script global is that console.
    host->DoString("Console:Log('through the global')");
    EXPECT_EQ(LinesOf(*made).front(), "through the global");

    // A script error shows the console with the message, and the input line is cleared.
    made->SetVisible(false);
    made->SetPaused(true);
    made->SetInput("half typed");
    host->CallFunction("NotDefinedAnywhere");
    EXPECT_NE(LinesOf(*made).front().find("attempt to call a nil value"), std::string::npos);
    EXPECT_TRUE(made->IsVisible());
    EXPECT_FALSE(made->IsPaused());
    EXPECT_EQ(made->GetInput(), "");
    host->DoString("this is not lua");
    // Lua names a chunk loaded from a string [string "..."], and a syntax error starts with that
    // name; the 9 characters compared are its fixed beginning.
    EXPECT_EQ(LinesOf(*made).front().compare(0, 9, "[string \""), 0) << LinesOf(*made).front();
    // One row each for the failed registration, the call of an undefined function and the chunk
    // that does not parse.
    EXPECT_EQ(ErrorRows().size(), 3u);

    made->SetVisible(false);
    ShowConsole();
    EXPECT_TRUE(made->IsVisible());
    EXPECT_EQ(CConsole::GetInstance(), made);
}

TEST_F(ConsoleTest, ANewConsoleIsTheHiddenPausedElementAppConsole) {
    EXPECT_EQ(console->GetName(), "app_console");
    EXPECT_EQ(console->GetZ(), 1000);
    EXPECT_FALSE(console->IsVisible());
    EXPECT_TRUE(console->IsPaused());
    // Given some input first, so that the empty line after Activate is its doing and not the
    // initial state.
    console->SetInput("half typed");
    console->Activate();
    EXPECT_FALSE(console->IsPaused());
    EXPECT_EQ(console->GetInput(), "");
}

TEST_F(ConsoleTest, TheLogKeepsThe25NewestLinesNewestFirst) {
    for (int i = 1; i <= 30; ++i) console->AddLine("line " + std::to_string(i));
    const Lines lines = LinesOf(*console);
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines.front(), "line 30");
    EXPECT_EQ(lines.back(), "line 6");
}

TEST_F(ConsoleTest, CommandsAreKeptOnceInTheOrderOfRegistration) {
    // SetUp has registered "shout" already; the second registration neither adds an entry nor
    // moves the first to the end.
    console->RegisterCommand("shout");
    console->RegisterCommand("quit");
    EXPECT_EQ(console->GetCommands(), (Lines{"show", "shout", "help", "quit"}));
}

// One step of typing, delivered in a frame of its own.
struct Step {
    // KeyWithText sends the key and its character as two events, which lets a case tell a
    // character refused for its code from one refused because of its key.
    enum Kind { Text, Key, CtrlKey, KeyWithText } kind;
    std::string text;
    int key = 0;
};
Step Typed(const std::string& text) { return {Step::Text, text, 0}; }
Step Pressed(int key) { return {Step::Key, "", key}; }
Step WithCtrl(int key) { return {Step::CtrlKey, "", key}; }
// A key whose character the window system reports after it.
Step PressedTyping(int key, const std::string& text) { return {Step::KeyWithText, text, key}; }

struct InputCase {
    const char* title;
    std::string clipboard;
    std::vector<Step> steps;
    std::string expected;
};

// Each case runs on its own engine and console, so no text, history or held key carries over. The
// grave accent has code 96, inside the accepted range of 32 to 125, so its case passes only if the
// key itself suppresses the character. The "%s" in the clipboard must arrive unchanged, as text
// and not as a format.
TEST_F(ConsoleTest, KeysAndTypedCharactersEditTheInputLine) {
    const std::vector<InputCase> cases = {
        {"characters from 32 to 125 are appended", "", {Typed("a Z}"), Typed("0{")}, "a Z}0{"},
        {"'~', DEL and characters above 127 are ignored", "", {Typed("~"), Typed("\x7f"), Typed("\xc3\xa9")}, ""},
        {"backspace removes the last character", "", {Pressed(HGEK_BACKSPACE), Typed("ab"), Pressed(HGEK_BACKSPACE)}, "a"},
        {"the grave-accent key types nothing", "", {Typed("x"), PressedTyping(HGEK_GRAVE, "`")}, "x"},
        {"Tab completes to the first command registered, with a blank", "", {Typed("sh"), Pressed(HGEK_TAB)}, "show "},
        {"Tab keeps an input that begins no command", "", {Typed("x"), Pressed(HGEK_TAB)}, "x"},
        {"Tab on an empty input does nothing", "", {Pressed(HGEK_TAB)}, ""},
        {"Ctrl+V appends the clipboard's text", "pasted %s text", {Typed("ab"), WithCtrl(HGEK_V)}, "abpasted %s text"},
        {"Ctrl+V with an empty clipboard does nothing", "", {Typed("ab"), WithCtrl(HGEK_V)}, "ab"},
        {"V without Ctrl types its character", "unused", {PressedTyping(HGEK_V, "v")}, "v"},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.title);
        TestSupport::NullEngine engine;
        engine.backend().InjectClipboardText(c.clipboard);
        CPointer<CConsole> fresh(new CConsole());
        for (const char* name : {"show", "shout"}) fresh->RegisterCommand(name);
        // Frame updates the console in the member, so the new one has to be put there before the
        // steps are played.
        console = fresh;
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case Step::Text: engine.Type(step.text); break;
            case Step::Key: engine.KeyDown(step.key); break;
            case Step::CtrlKey:
                // Ctrl is queued ahead of the key, so it is already down when the key's event is
                // read.
                engine.KeyDown(HGEK_CTRL);
                engine.KeyDown(step.key);
                engine.KeyUp(HGEK_CTRL, 1);
                break;
            case Step::KeyWithText:
                engine.KeyDown(step.key);
                // The character follows its key within the same frame, the order in which a window
                // system delivers them.
                engine.Type(step.text);
                break;
            }
            Frame(engine);
            Frame(engine);  // the releases
        }
        EXPECT_EQ(console->GetInput(), c.expected);
    }
}

// "Once" holds for neighbours only. The second "help me" is handed on but not stored again, while
// the one after "show" is stored, so four lines reach the script and three entries remain. The
// index then stands at 3, one past the last entry.
TEST_F(ConsoleTest, EnterHandsTheTrimmedLineToTheScriptsAndKeepsItInTheHistoryOnce) {
    TestSupport::NullEngine engine;
    Type(engine, "  help me  ");
    Press(engine, HGEK_ENTER);
    EXPECT_EQ(console->GetInput(), "");
    Type(engine, "help me");
    Press(engine, HGEK_ENTER);
    Type(engine, "   ");
    Press(engine, HGEK_ENTER);  // nothing but blanks: not a line
    Type(engine, "show");
    Press(engine, HGEK_ENTER);
    Type(engine, "help me");
    Press(engine, HGEK_ENTER);
    EXPECT_EQ(Handed(), "help me|help me|show|help me");
    EXPECT_EQ(console->GetHistory(), (Lines{"help me", "show", "help me"}));
    EXPECT_EQ(console->GetHistoryIndex(), 3);
}

TEST_F(ConsoleTest, UpStopsAtTheOldestEntryAndDownPastTheNewestClearsTheInput) {
    TestSupport::NullEngine engine;
    for (const char* line : {"first", "second"}) {
        Type(engine, line);
        Press(engine, HGEK_ENTER);
    }
    // With two entries the index starts at 2, past the newest. The moves take it to 1, 0, 0, 1, 2,
    // 2 and 1; at 2 there is no entry and the input is empty. The first and last positions are
    // each tried twice, to show that the index stays within 0 to 2.
    const std::vector<std::pair<int, std::string>> moves = {
        {HGEK_UP, "second"}, {HGEK_UP, "first"}, {HGEK_UP, "first"}, {HGEK_DOWN, "second"},
        {HGEK_DOWN, ""},     {HGEK_DOWN, ""},    {HGEK_UP, "second"},
    };
    for (size_t i = 0; i < moves.size(); ++i) {
        Press(engine, moves[i].first);
        EXPECT_EQ(console->GetInput(), moves[i].second) << "move " << i;
        EXPECT_GE(console->GetHistoryIndex(), 0);
        EXPECT_LE(console->GetHistoryIndex(), 2);
    }
}

TEST_F(ConsoleTest, OnlyATextAnswerOfTheScriptIsLogged) {
    // "number" is here because Lua readily converts numbers to strings: the answer 5 must still
    // not be logged. "self" writes through the console object passed to the function, which shows
    // that the script gets the console that submitted the line.
    const std::vector<std::pair<std::string, Lines>> cases = {
        {"number", {}},
        {"text", {"answer to text"}},
        {"empty", {}},
        {"self", {"logged by the script"}},
        {"fail", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        CPointer<CConsole> fresh(new CConsole());
        // Submit answers true even for "fail": the return value says that a line was handled, not
        // that the command succeeded. The error text does not appear in the submitting console.
        EXPECT_TRUE(fresh->Submit(c.first));
        EXPECT_EQ(LinesOf(*fresh), c.second);
    }
    EXPECT_EQ(Handed(), "number|text|empty|self|fail");
    // The failing command is one script error, reported by the host.
    ASSERT_EQ(ErrorRows().size(), 1u);
    EXPECT_NE(ErrorRows()[0].find("no such command"), std::string::npos);
    EXPECT_FALSE(console->Submit(""));
}

// A script that blocks: the waiting frames, what "n" and "y" do, and the frame function after.
TEST_F(ConsoleTest, ABlockedScriptWaitsInANestedLoopUntilYIsTyped) {
    TestSupport::NullEngine engine;
    // The script below reaches the fixture's console through this global, which TearDown clears
    // again.
    host->SetGlobal("Console", console.get());
    const std::string script = (folder / "block.lua").string();
    // The blocking call stands on the second line, the number the logged message must give.
    // `after` is set only if the script resumes behind the call.
    TestSupport::WriteWholeFile(script, "before = true\nConsole:BlockExecution()\nafter = true\n");

    int renders = 0;
    bool blockedWhileWaiting = false;
    bool modalWhileWaiting = false;
    // Runs at each drawn frame and plays the user. The first frame injects "n" and Enter; the
    // second leaves time for that answer to be read; the third finds the script still blocked and
    // injects "y" and Enter. The fourth call belongs to the outer frame, once the script has
    // finished.
    engine.OnRender([&] {
        ++renders;
        Video::BackendEvent text;
        text.type = Video::BackendEvent::Text;
        Video::BackendEvent enter;
        enter.type = Video::BackendEvent::KeyDown;
        enter.key = HGEK_ENTER;
        if (renders == 1) {
            text.text = "n";
            engine.backend().InjectEvent(text);
            engine.backend().InjectEvent(enter);
        } else if (renders == 3) {
            blockedWhileWaiting = console->IsBlocked();
            // The wait swaps the engine's frame function for ConsoleModalFrame; this is read in
            // the middle of the wait because the function is put back afterwards.
            modalWhileWaiting = engine.hge()->System_GetState(HGE_FRAMEFUNC) == &ConsoleModalFrame;
            text.text = "y";
            engine.backend().InjectEvent(text);
            engine.backend().InjectEvent(enter);
        } else if (renders > 50) {
            // A wait that ignored "y" would hang the whole run; the limit turns it into a failed
            // check on the number of frames.
            engine.CloseWindow();  // never wait for ever
        }
    });
    hgeCallback during = nullptr;
    hgeCallback after = nullptr;
    engine.RunFrames(1, [&](int) {
        // Taken inside the running frame, just before the script starts, so the comparison with
        // `after` covers the whole wait.
        during = engine.hge()->System_GetState(HGE_FRAMEFUNC);
        host->DoFile(script);
        after = engine.hge()->System_GetState(HGE_FRAMEFUNC);
    });
    // The callback refers to local variables that are destroyed before the engine, so it is
    // removed while they still exist.
    engine.OnRender({});

    EXPECT_TRUE(blockedWhileWaiting);
    EXPECT_TRUE(modalWhileWaiting);
    // Three waiting frames (the one that reads the answer draws nothing), then the frame that
    // ran the script is drawn.
    EXPECT_EQ(renders, 4);
    EXPECT_FALSE(console->IsBlocked());
    EXPECT_EQ(after, during);
    // True only if the chunk went on past BlockExecution; an aborted script would leave the global
    // unset.
    lua_getglobal(L, "after");
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_pop(L, 1);
    // "n" was neither handed on nor kept; the message names the script and the line.
    EXPECT_EQ(Handed(), "");
    EXPECT_TRUE(console->GetHistory().empty());
    // The "@" is Lua's own mark for a chunk that came from a file. Equality with a list of one
    // line also shows that neither answer was logged.
    EXPECT_EQ(LinesOf(*console), Lines{"Script execution blocked at @" + script + " line: 2. Continue?"});
    EXPECT_TRUE(console->IsVisible());
    EXPECT_FALSE(console->IsPaused());
    EXPECT_TRUE(ErrorRows().empty());
}

TEST_F(ConsoleTest, AWaitEndedByClosingTheWindowGivesTheFrameFunctionBack) {
    TestSupport::NullEngine engine;
    int renders = 0;
    // Asks for the window to close from within the first waiting frame, so the wait must end
    // without any answer typed.
    engine.OnRender([&] {
        ++renders;
        Video::BackendEvent close;
        close.type = Video::BackendEvent::CloseRequested;
        engine.backend().InjectEvent(close);
    });
    hgeCallback during = nullptr;
    hgeCallback after = nullptr;
    engine.RunFrames(1, [&](int) {
        during = engine.hge()->System_GetState(HGE_FRAMEFUNC);
        // Called by the program, not by a script: no script position to name.
        console->BlockExecution();
        after = engine.hge()->System_GetState(HGE_FRAMEFUNC);
    });
    engine.OnRender({});
    EXPECT_EQ(renders, 2) << "one waiting frame and the frame that blocked";
    EXPECT_EQ(after, during);
    EXPECT_FALSE(console->IsBlocked());
    EXPECT_EQ(LinesOf(*console), Lines{"Script execution blocked at ? line: ?. Continue?"});
}

TEST_F(ConsoleTest, WithoutAnEngineABlockReturnsAtOnce) {
    // No NullEngine is made in this test, so there is no loop to wait in. The message is still
    // logged, hence the one line.
    console->BlockExecution();
    EXPECT_FALSE(console->IsBlocked());
    EXPECT_EQ(console->GetLines().size(), 1u);
}

TEST_F(ConsoleTest, LinesAndThePromptAreDrawnAsTheyStand) {
    TestSupport::NullEngine engine;
    hgeFont* font = CResourceManager::Instance()->GetFont("SystemFont").Get();
    ASSERT_NE(font, nullptr);
    // Scale and colour belong to the font object, which other code also draws with; the last
    // checks show that Render leaves both as it found them.
    const float scale = font->GetScale();
    const DWORD color = font->GetColor();
    // Clears the recorded quads before drawing, so the count covers this one scene only.
    auto quadsOf = [&](const std::function<void()>& draw) {
        engine.ClearRecords();
        engine.DrawScene(draw);
        return engine.Quads().size();
    };
    // A console holding the line, with the input typed, draws its backdrop, the line and the
    // prompt as the font draws those texts literally.
    for (const std::string& text : {std::string("plain text"), std::string("%s%n%d%% 100%")}) {
        SCOPED_TRACE(text);
        CPointer<CConsole> drawn(new CConsole());
        drawn->AddLine(text);
        drawn->SetInput(text);
        // The reference count: the logged line, then the prompt built as "> ", the input and "_"
        // for the cursor.
        const size_t literal = quadsOf([&] {
            font->Render(0, 0, HGETEXT_LEFT, text.c_str());
            font->Render(0, 0, HGETEXT_LEFT, ("> " + text + "_").c_str());
        });
        // Without this, a font that draws nothing would make the comparison below hold for no
        // reason.
        EXPECT_GT(literal, 0u);
        // The added 1 is the backdrop, a single quad.
        EXPECT_EQ(quadsOf([&] { drawn->Render(1); }), 1 + literal);
    }
    EXPECT_EQ(font->GetScale(), scale);
    EXPECT_EQ(font->GetColor(), color);
}

}  // namespace
