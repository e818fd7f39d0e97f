#pragma once
// Registers the battle screen's components (BattleView, the stick, the
// pass-zone listener) and the pass-through modifier target.
// Threading: main thread, at start-up before content loads.
namespace qv {
void RegisterHudComponents();
}  // namespace qv
