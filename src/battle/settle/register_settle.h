#pragma once
namespace qv {
// Registers the settlement screen and the pause panel with the registry.
void RegisterSettleComponents();
}  // namespace qv
