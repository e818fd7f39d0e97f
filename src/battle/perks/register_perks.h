#pragma once
namespace qv {
// Registers the perk choice's components (UISkillSel, SkillScroll).
// Call once at start-up, before content loads. Threading: main thread.
void RegisterPerksComponents();
}  // namespace qv
