#pragma once
// Connects the modifier targets that give buffs or change battle-wide
// settings: buff, hitb (hit buffs), rollos (skill roll at a chapter's start)
// and spds (monster projectile speed).
// Lifetime: call once at start-up (RegisterCombatComponents does).
// Threading: main thread only.
namespace qv {
void ConnectBuffModifiers();
}  // namespace qv
