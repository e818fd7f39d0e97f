#pragma once
// Registers the bounty screen's component with the component registry.
// Threading: main thread, at start-up.
namespace qv {
void RegisterWantedComponents();
}
