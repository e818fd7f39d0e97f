/*
 * Keeps the program's folders and development switch in plain globals without a lock.
 */
#include "platform/core/paths.h"

#include <cstdlib>

namespace qv::paths {
namespace {
std::string g_project =
#ifdef QV_SOURCE_DIR
    QV_SOURCE_DIR;
#else
    ".";
#endif
std::string g_res;
std::string g_data;
bool g_dev = false;

// An empty folder stays empty, since a lone slash would mean the file system root.
std::string WithSlash(std::string d) {
    if (!d.empty() && d.back() != '/') d += '/';
    return d;
}
}  // namespace

const std::string& ProjectDir() {
    return g_project;
}
// Stored as given, without the closing slash that the other two folder setters add.
void SetProjectDir(std::string dir) {
    g_project = std::move(dir);
}
const std::string& ResourceDir() {
    return g_res;
}
void SetResourceDir(std::string dir) {
    g_res = WithSlash(std::move(dir));
}

const std::string& DataDir() {
    // Worked out on the first call and kept, so later changes to the environment do not count.
    // SetDataDir("") makes the next call work it out again.
    if (g_data.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg)
            g_data = WithSlash(std::string(xdg) + "/quivra");
        else if (home && *home)
            g_data = WithSlash(std::string(home) + "/.local/share/quivra");
        else
            g_data = "./quivra-data/";
    }
    return g_data;
}
void SetDataDir(std::string dir) {
    g_data = WithSlash(std::move(dir));
}

bool DevMode() {
    return g_dev;
}
void SetDevMode(bool on) {
    g_dev = on;
}
bool IsPhone() {
    return false;
}

}  // namespace qv::paths
