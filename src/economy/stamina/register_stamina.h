#pragma once
// Registers the stamina timer and the buy-stamina screen.
namespace qv {
void RegisterStaminaComponents();
}
