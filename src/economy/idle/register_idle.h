#pragma once
// Registers the idle-reward screen's component with the component registry.
// Threading: main thread, at start-up.
namespace qv {
void RegisterIdleComponents();
}
