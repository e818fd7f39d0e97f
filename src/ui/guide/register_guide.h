#pragma once
// Registers the guide's components (the overlay and the marks) by type name.
namespace qv {
void RegisterGuideComponents();
}
