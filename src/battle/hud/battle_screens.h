#pragma once
// The battle's screens as the level run drives them: the battle screen and
// its parts (skip-intro button, experience and boss bars, the first-battle
// hint), the settlement, and closing the pop-ups when the run ends. Each
// does nothing when its screen does not exist (a run never stops for a
// missing screen).
// Threading: main thread only.
#include <functional>

namespace qv {

class GameObject;

namespace hud {
// Builds the battle screen, the pause panel and the settlement screen under
// `canvas` (nullptr: the interface canvas of the launcher scene) unless
// they exist; they go first among its children so the shared notices stay
// on top. False when there is no canvas or a template fails.
bool EnsureBattleScreens(GameObject* canvas = nullptr);

void ShowBattleView(bool on);
// Shows the skip-intro button; a click (or a press on its "fse" child)
// calls onSkip.
void ShowSkipIntro(std::function<void()> onSkip);
void HideSkipIntro();
void ShowGuideHint(bool on);
// The settlement (a fall, or the last level cleared).
void ShowSettlement();
// Leaving the battle: the revive dialog and the pause panel close and stop
// their countdowns.
void CloseBattlePopups();
}  // namespace hud

}  // namespace qv
