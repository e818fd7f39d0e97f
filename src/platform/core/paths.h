#pragma once
// Where things live: the project folder (plain tables in development mode),
// the resource folders, and the per-app persistent data folder.
// Lifetime: process-wide settings, set once by the app at start-up (tests set
// them in their fixtures). Threading: set on the main thread before other
// threads start; read from any thread afterwards.
#include <string>

namespace qv::paths {

// Project folder holding Assets/ (development mode reads plain tables here).
const std::string& ProjectDir();
void SetProjectDir(std::string dir);

// Folder of built resources (scrambled tables and copied content).
const std::string& ResourceDir();
void SetResourceDir(std::string dir);

// Per-app persistent data folder, ending in '/'. The real backend sets it to
// SDL's pref path; --data-dir overrides; the headless default follows the XDG
// data home.
const std::string& DataDir();
void SetDataDir(std::string dir);

// Development mode ("running in the engine's editor"): --dev.
bool DevMode();
void SetDevMode(bool on);

// The platform identity: true on a phone, false on desktop and in the editor.
bool IsPhone();

}  // namespace qv::paths
