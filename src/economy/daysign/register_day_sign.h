#pragma once
// Registers the sign-in calendar's component with the component registry.
// Threading: main thread, at start-up.
namespace qv {
void RegisterDaySignComponents();
}
