#pragma once
namespace qv {
// Registers the perk choice's components (UISkillSel, SkillScroll) and lets
// the hero's defeat close the choice (BattleHooks::hideSkillSel).
// Call once at start-up, before content loads. Threading: main thread.
void RegisterPerksComponents();
}  // namespace qv
