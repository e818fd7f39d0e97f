#pragma once
// Registers every widget and world-widget component with the component
// registry, so screens load as templates.
// Threading: main thread, at start-up before content loads.
namespace qv {
void RegisterUiComponents();
}
