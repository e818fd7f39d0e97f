#pragma once
// Registers the settings screen's component by type name.
namespace qv {
void RegisterSettingsComponents();
}
