#pragma once
namespace qv {
// Fills the run's entries that the battle library answers itself (drops,
// perk choice, the hero's skills and buffs). Called by RegisterRunComponents.
void WireRunDefaults();
}  // namespace qv
