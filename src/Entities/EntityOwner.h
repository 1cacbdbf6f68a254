// The entity manager that owns what the entity factories make.
#pragma once

class EntityManager;
namespace TessikFramework {
class CEntity;
}

// The live engine's entity manager; null before the engine has made one.
EntityManager* CurrentEntityManager();

// As CurrentEntityManager, but a missing manager is logged as a Warning row naming the factory:
// what it would make could never be owned or deleted.
EntityManager* OwningEntityManager(const char* factory);

// Whether the entity still lives: held by the live engine's entity manager (when there is one)
// and not destroyed. The pointer is only followed once the manager is known to hold it, so one
// deleted meanwhile may be asked.
bool IsLiveEntity(const TessikFramework::CEntity* entity);
