#pragma once
// Start-up of the skill framework: registers its components, installs the
// skill list on every new unit, connects the skill tables, the skill kinds,
// its modifier targets and the death-skill hook of dying units.
// Lifetime: call once at start-up, after RegisterCombatComponents.
// Threading: main thread only.
namespace qv {
void RegisterSkillComponents();
}  // namespace qv
