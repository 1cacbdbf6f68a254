/*
 * Answers the cursor and mouse questions through replaceable callbacks, testing each one before
 * use because calling an empty std::function throws.
 */
#include "Screens/Common/GameAppQueries.h"

#include "Entities/GameAppMouse.h"

namespace {

GameAppQueries& Installed() {
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static GameAppQueries queries;
    return queries;
}

}  // namespace

void SetGameAppQueries(const GameAppQueries& queries) { Installed() = queries; }

bool IsGameCustomCursorVisible() {
    const GameAppQueries& queries = Installed();
    return queries.isCustomCursorVisible ? queries.isCustomCursorVisible() : false;
}

hgeVector GetGameMousePos() {
    const GameAppQueries& queries = Installed();
    return queries.getMousePos ? queries.getMousePos() : GetGameAppMouse()->GetMousePos();
}

hgeVector GetEngineMousePos() { return ReadEngineMousePos(); }
