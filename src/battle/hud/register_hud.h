#pragma once
// The battle screen's place in the game: its components in the registry,
// and the seams of the level run, the combat rules, the skills and the
// profile that it answers.
// Threading: main thread, at start-up before content loads.
namespace qv {

class GameObject;

// Registers BattleView, the stick components and the pass-zone listener,
// then installs the hooks (InstallHudHooks).
void RegisterHudComponents();
// Fills the seams: the revive dialog, joystick enable and pass zones for the
// combat rules; the red flash on every hit of the hero; the experience bar
// and level text from the profile; the level run's battle-screen entries
// (screen shown, skip button, bars, tutorial hint, settlement, closing the
// pop-ups). Safe to call again.
void InstallHudHooks();

namespace hud {
// Builds the battle screen, the pause panel and the settlement screen under
// `canvas` (nullptr: the interface canvas of the launcher scene) unless
// they exist; they go first among its children so the shared notices stay
// on top. False when there is no canvas or a template fails.
bool EnsureBattleScreens(GameObject* canvas = nullptr);
}  // namespace hud

}  // namespace qv
