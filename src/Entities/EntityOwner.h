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
