#pragma once
// Registers the events screen's component with the component registry.
// Threading: main thread, at start-up.
namespace qv {
void RegisterEventsComponents();
}
