// The developer console: the latest 25 messages, an input line with command completion, history
// and clipboard paste, and a way for a script to halt until the developer answers "y". It is an
// element, but nothing puts it in a tree: it reads the keyboard only while a script waits in
// BlockExecution. Scripts reach the one instance as the global "Console"; a typed line goes to
// the script function "ProcessConsoleCommand".
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Framework/Element.h"

struct lua_State;

class CConsole : public CElement {
public:
    enum : uint32_t { kBlocked = 1u << 0 };
    static constexpr size_t kMaxLines = 25;

    // The one console, made on the first call: it is the script global "Console" before
    // "RegisterConsoleCommands" runs, so whatever that call reports finds this console.
    static CConsole* GetInstance();
    // Null until the first GetInstance.
    static CConsole* Existing();

    // The program's console comes from GetInstance; tests make their own.
    CConsole();
    ~CConsole() override;

    void Update(float dt) override;
    void Render(int frame) override;
    // Unpauses and clears the input line.
    virtual void Activate();

    // Inserts the text as the newest line; beyond 25 lines the oldest goes.
    void AddLine(const std::string& text);
    // Appends the name to the completion list unless it is there.
    void RegisterCommand(const std::string& name);
    // Halts the calling script in a nested engine loop until "y" is submitted (or that loop
    // ends otherwise, as when the window closes). L is the calling script's state, for the
    // position named in the message; null takes the host's.
    void BlockExecution(lua_State* L = nullptr);
    // Hands a submitted line to the scripts, or while blocked takes "y" as the answer. True
    // when the line was taken.
    bool Submit(const std::string& line);

    // The key handling of Update, for one key-down event: true when the key was consumed.
    bool OnKeyDown(int key, int flags);
    void OnChar(int chr);
    void AutoComplete();

    bool IsBlocked() const { return (m_consoleFlags & kBlocked) != 0; }
    const std::string& GetInput() const { return m_input; }
    void SetInput(const std::string& input) { m_input = input; }
    const std::vector<std::string>& GetHistory() const { return m_history; }
    int GetHistoryIndex() const { return m_historyIndex; }
    // Newest first.
    const std::list<std::string>& GetLines() const { return m_log; }
    const std::vector<std::string>& GetCommands() const { return m_commands; }

private:
    uint32_t m_consoleFlags = 0;
    std::string m_input;
    std::vector<std::string> m_history;
    std::list<std::string> m_log;
    std::vector<std::string> m_commands;
    int32_t m_historyIndex = 0;
};

// AddLine on the one console (made if need be).
void LogToConsole(const std::string& text);
// Makes the one console visible and activates it.
void ShowConsole();

// The frame function while a script is blocked: runs the console's keyboard; true (ending the
// nested loop, with the frame function given back) once the answer has come.
bool ConsoleModalFrame();

// The script class "Console"; also sends the script host's error reports to the console.
void RegisterConsole(lua_State* L);
