#pragma once
// WireEquip: connects the equipment, the bag screens and the talents to the
// rest of the game: the hero wears the bag's pieces (IEquipWearer), the
// combat side reads equipment modifiers (IEquipModifierReader), the hero is
// dressed in his worn pieces and talents when he is built, and the screens'
// components and the "inborn" table are registered.
// Call once from RegisterAllComponents, after the hero builder is set.
// Threading: main thread only.

namespace qv {
void WireEquip();
}  // namespace qv
