#pragma once
// Wires the main menu, the chapter map, stamina, the store and the shop into
// the game: their components and tables, the seams the lower subsystems ask
// them through, and their start-up steps (which the composition root's
// start-up calls in start-up's order).
namespace qv {

class GameObject;

void WireMenu();

// The start-up steps these subsystems own.
struct MenuStartup {
    static void HideMainView();
    static void AddChannel(GameObject* root);
    static void StoreInit();
    static void ActivityPayInit();
    static void ShowMenus();
    static void StaminaInit();
};

}  // namespace qv
