#include "Entities/EntityOwner.h"

#include <string>

#include "Framework/CEngine.h"
#include "Framework/Entity.h"
#include "Framework/EntityManager.h"
#include "Framework/GameLog.h"

EntityManager* CurrentEntityManager() {
    TessikFramework::CEngine* engine = TessikFramework::GetEngine();
    return engine ? engine->GetEntityManager() : nullptr;
}

EntityManager* OwningEntityManager(const char* factory) {
    EntityManager* manager = CurrentEntityManager();
    if (!manager) GetGameLog()->Warning(std::string(factory) + ": there is no entity manager yet");
    return manager;
}
