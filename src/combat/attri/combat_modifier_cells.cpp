/*
 * Turns the parser's zero-for-success result into an optional that keeps only attri and v.f.
 */
#include "combat/attri/combat_modifier_cells.h"

#include "combat/attri/amodifier.h"

namespace qv {

std::optional<EquipSD::MainModifier> CombatModifierCells::Read(std::string_view cell) {
    amodifier am;
    if (amodifier::parser(cell, am) != 0) return std::nullopt;
    return EquipSD::MainModifier{am.attri, am.v.f};
}

}  // namespace qv
