#pragma once
// WireEquip: connects the equipment, the bag screens and the talents to the
// rest of the game: the hero wears the bag's pieces (EquipWearer), item
// slots elsewhere are drawn by the bag's drawing (ItemIcons), the hero is
// dressed in his worn pieces and talents when he is built (HeroBuilder,
// wrapping the one provided before), and the screens' components and the
// "inborn" table are registered.
// Call once from the composition root, after its seams are provided.
// Threading: main thread only.

namespace qv {
void WireEquip();
}  // namespace qv
