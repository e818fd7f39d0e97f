#pragma once
// EquipWear: puts a worn piece of equipment onto a unit and takes it off
// again, exactly. A piece's row gives the unit its granted skill, then by
// type its costume (cloth), its weapon model, bullet and sounds (gun) or a
// pet made from a monster row (pet), then the row's modifiers and flat
// attributes (on the pet for a pet piece). The strengthening bonus raises the
// main attribute by level x "sfactor".
//
// Every piece is known by its object (dbEquip::uid): a granted skill is
// counted per piece, so two pieces granting one skill keep it until both are
// off; a pet remembers the piece that made it, so of two pets of one id the
// right one goes.
//
// HeroWearer answers the bag's EquipWearer for the global hero.
// Lifetime: stateless functions; what a unit wears is kept on the unit
// (WornEquips) and on its pets (PetOfPiece). Threading: main thread only.
#include <cstdint>
#include <map>

#include "persist/equip/equip_wearer.h"
#include "platform/core/field_visitor.h"

namespace qv {

class Actor;
class dbEquip;

// What a unit wears that must be taken back exactly: how many worn pieces
// grant each skill.
class WornEquips : public Component {
  public:
    QV_COMPONENT(WornEquips)
    std::map<int, int> skillGrants;
};

// On a pet made from a worn piece: which piece. A pet left far behind its
// master (a wall or a closed gate between them after the master walked into
// the next level) joins him at its place beside him.
class PetOfPiece : public Component {
  public:
    QV_COMPONENT(PetOfPiece)
    uint64_t piece = 0;
    // Farther than this (metres) from the master, the pet is put at its place.
    float catchUpDistance = 8;
    void Update() override;
};

struct EquipWear {
    // Object name of a weapon model under the weapon anchor.
    static std::string WeaponName(int32_t sdId) { return "w" + std::to_string(sdId); }

    // The row, then the bonus of e.level (dbEquip::attach order).
    static void Attach(Actor& a, const dbEquip& e);
    // The bonus, then the row.
    static void Detach(Actor& a, const dbEquip& e);

    // The row's effects on a (see above). A third pet piece while two pets
    // exist, or a pet that cannot be made, adds nothing.
    static void AttachRow(Actor& a, const dbEquip& e);
    static void DetachRow(Actor& a, const dbEquip& e);
    // Raises (inv false) or lowers the main attribute of the target (the
    // piece's pet for a pet piece) by slvl x "sfactor"; nothing without such
    // an attribute, with a factor below 0.0001, or for a pet piece whose pet
    // is not there. A missing "sfactor" is logged.
    static void LevelBonus(Actor& a, const dbEquip& e, int32_t slvl, bool inv);
    // The pet made from that piece, or nullptr.
    static Actor* PetOf(Actor& a, const dbEquip& e);
};

class HeroWearer : public EquipWearer {
  public:
    void Attach(const dbEquip& e) override;
    void Detach(const dbEquip& e) override;
    void ChangeLevel(const dbEquip& e, int32_t oldLvl, int32_t newLvl) override;
};

}  // namespace qv
