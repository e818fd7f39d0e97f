#pragma once
// Connects the modifier targets the skill framework owns: hita, hitda (hit
// effects added to a unit's hits and kills), askill (switches skills on) and
// fa (the multi-shot's second volley). hitb and spds belong to the buffs.
// Lifetime: call once at start-up. Threading: main thread only.
namespace qv {
void ConnectSkillModifiers();
}  // namespace qv
