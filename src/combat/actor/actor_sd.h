#pragma once
// Creating units from the "monsters" and "hero" tables.
// ActorSD turns an object carrying an Actor into a unit from a table row, or
// first loads and places the row's model template ("resname": the template
// path, looked up as given and then under "Prefabs/").
// Lifetime: the tables are static holders filled when the tables load
// (RegisterActorTables connects the receivers). Threading: main thread only.
#include <string>
#include <string_view>

#include "shell/tables/sd_table.h"

namespace qv {

class Actor;
class GameObject;
class Transform;

struct ActorSD {
    // Folder tried for a "resname" that is not found as given.
    static constexpr const char* kTemplateRoot = "Prefabs/";

    // ago becomes a unit from datas; nullptr (logged) without an Actor.
    static Actor* createActor(GameObject* ago, const SdRecord& datas, int id, const Transform* tf);
    // Loads the template of table[id], places it at tf and makes it a unit;
    // layer -1 keeps the template's layers. On any failure nothing is left
    // behind and nullptr is returned (logged).
    static Actor* createActor(const SdTable& table, int id, const Transform* tf, int layer);
};

struct MonsterSD {
    static SdTable table;
    static Actor* createActor(int id, const Transform* tf, int team, int layer = -1);
    // The id as text; nullptr when it is not a whole number.
    static Actor* createActor(std::string_view id, const Transform* tf, int team, int layer = -1);
    static const SdRecord* safeget(int id);
};

struct HeroSD {
    static SdTable table;
    // Team 0, hero fire points, every skill but the default one inactive.
    static Actor* createActor(int id, const Transform* tf);
};

// Connects the "hero" and "monsters" tables to their holders.
void RegisterActorTables();

// The profile's hero: created from the hero row under the hero view anchor
// (viewAnchor may be nullptr) and made the global hero. nullptr (logged) when
// the row or its template is missing.
Actor* CreateHeroFromProfile(int heroId, GameObject* viewAnchor);
// Puts the hero away between runs: movement collider off, hidden with his
// pets, standing, kept across scene loads.
void ParkHero(Actor& hero);

}  // namespace qv
