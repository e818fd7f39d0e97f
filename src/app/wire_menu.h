#pragma once
// Wires the main menu, the chapter map, stamina, the store and the shop into
// start-up and into the screens below them.
namespace qv {
void WireMenu();
}
