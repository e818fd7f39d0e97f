#pragma once
// The hero as the chapter run changes him: perk rows
// attached to him (the boosted start's skill 3001, the skills his equipment
// grants), whether he already took one, dropping them all and his buffs
// when the run ends, and forcing his default skill's target.
// Threading: main thread only. Each does nothing without a hero.
namespace qv {

class Actor;

namespace heroskills {
bool Attach(int sid, int whichAM);
bool Has(int sid);
void DetachAll();
void ClearBuffs();
void ForceTarget(Actor* target);
// The hero's bars and his "me" marker: hidden between levels, shown in a
// fight. His bar anchor follows barsShown, for bars made later too.
void ShowMarks(Actor& hero, bool on);
}  // namespace heroskills

}  // namespace qv
