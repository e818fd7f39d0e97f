/*
 * Adds the perk panel's component and its spinning strip's to the shared ComponentRegistry.
 */
#include "battle/perks/register_perks.h"

#include "battle/perks/skill_scroll.h"
#include "battle/perks/ui_skill_sel.h"
#include "platform/core/component_registry.h"

namespace qv {

void RegisterPerksComponents() {
    auto& r = ComponentRegistry::Get();
    r.Add<UISkillSel>();
    r.Add<SkillScroll>();
}

}  // namespace qv
