#pragma once
// Registers the touch components with the template registry.
namespace qv {
void RegisterTouchComponents();
}
