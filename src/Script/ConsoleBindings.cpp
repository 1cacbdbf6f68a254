// The script class "Console" and the console's place in the script host's error reports.
#include "Script/TrackedHolder.h"

#include "Script/Console.h"
#include "Script/ScriptManager.h"

namespace {

// Luabind hands the calling script's state to the bound function.
void BlockFromScript(CConsole& console, lua_State* L) { console.BlockExecution(L); }

// Every script error becomes a console line and shows the console, which is made on first use.
class ConsoleErrorReports : public IScriptErrorListener {
public:
    void OnScriptError(const std::string& message) override {
        CConsole* console = CConsole::GetInstance();
        console->AddLine(message);
        console->SetVisible(true);
        console->Activate();
    }
};

}  // namespace

void RegisterConsole(lua_State* L) {
    using namespace luabind;
    module(L)[class_<CConsole>("Console")
                  .def("Log", &CConsole::AddLine)
                  .def("BlockExecution", &BlockFromScript)
                  .def("RegisterCommand", &CConsole::RegisterCommand)];
    // Never freed: reports may come until the host itself goes, last of all at exit.
    static ConsoleErrorReports* const reports = new ConsoleErrorReports();
    CScriptManager::GetInstance()->SetErrorListener(reports);
}
