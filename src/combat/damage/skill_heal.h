#pragma once
// Connects the rhp modifier (an instant heal) to the skill-heal rule.
// Lifetime: call once at start-up (RegisterCombatComponents does).
// Threading: main thread only.
namespace qv {
void ConnectSkillHeal();
}  // namespace qv
