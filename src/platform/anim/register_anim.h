#pragma once
// Registers the animation component with the component registry.
// Lifetime: call once at start-up, on the main thread, before content loads.
namespace qv {
void RegisterAnimComponents();
}  // namespace qv
