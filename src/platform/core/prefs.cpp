/*
 * Keeps the preferences as one JSON object in memory, shared process-wide. Each getter, setter and
 * delete calls Load() first, which reads the file on first use and does nothing afterwards.
 * Changes stay in memory until Save() writes the whole object out. Reload() only marks the store
 * as not loaded, so changes not yet saved are lost at the next use.
 */
#include "platform/core/prefs.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/resources.h"

namespace qv {

struct Prefs::Impl {
    bool loaded = false;
    bool dirty = false;
    Json data = Json::object();
};

Prefs& Prefs::Get() {
    static Prefs p;
    return p;
}

Prefs::Impl* Prefs::impl() {
    static Impl i;
    return &i;
}

void Prefs::Load() {
    Impl* m = impl();
    if (m->loaded) return;
    // Set before the file is read, so a missing or damaged file gives an empty store once instead
    // of a new attempt on each access.
    m->loaded = true;
    m->data = Json::object();
    std::string file = paths::DataDir() + "prefs.json";
    auto bytes = ReadFileBytes(file);
    if (!bytes) return;
    try {
        Json j = Json::parse(bytes->begin(), bytes->end());
        if (j.is_object())
            m->data = std::move(j);
        else
            log::Error("preferences file " + file + " is not an object; starting empty");
    } catch (const std::exception& e) {
        // Keep the damaged file aside rather than overwrite it silently.
        log::Error("preferences file " + file + " is damaged (" + e.what() +
                   "); kept as prefs.json.bad");
        std::error_code ec;
        std::filesystem::rename(file, file + ".bad", ec);
    }
}

bool Prefs::HasKey(std::string_view key) {
    Load();
    return impl()->data.contains(std::string(key));
}

// A value of another type counts as missing: a key holding the number 5 gives `def`, not "5".
std::string Prefs::GetString(std::string_view key, std::string_view def) {
    Load();
    auto& d = impl()->data;
    auto it = d.find(std::string(key));
    if (it == d.end() || !it->is_string()) return std::string(def);
    return it->get<std::string>();
}

int Prefs::GetInt(std::string_view key, int def) {
    Load();
    auto& d = impl()->data;
    auto it = d.find(std::string(key));
    // A number stored as floating point, even 2.0, is no integer here and gives `def`, while
    // GetFloat() accepts both kinds.
    if (it == d.end() || !it->is_number_integer()) return def;
    return it->get<int>();
}

float Prefs::GetFloat(std::string_view key, float def) {
    Load();
    auto& d = impl()->data;
    auto it = d.find(std::string(key));
    if (it == d.end() || !it->is_number()) return def;
    return it->get<float>();
}

void Prefs::SetString(std::string_view key, std::string_view v) {
    Load();
    impl()->data[std::string(key)] = std::string(v);
    impl()->dirty = true;
}
void Prefs::SetInt(std::string_view key, int v) {
    Load();
    impl()->data[std::string(key)] = v;
    impl()->dirty = true;
}
void Prefs::SetFloat(std::string_view key, float v) {
    Load();
    impl()->data[std::string(key)] = v;
    impl()->dirty = true;
}
void Prefs::DeleteKey(std::string_view key) {
    Load();
    impl()->data.erase(std::string(key));
    impl()->dirty = true;
}
void Prefs::DeleteAll() {
    Load();
    impl()->data = Json::object();
    impl()->dirty = true;
}

bool Prefs::Save() {
    // Without this, saving before any other use would replace the stored file with an empty
    // object.
    Load();
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(paths::DataDir(), ec);
    std::string file = paths::DataDir() + "prefs.json";
    std::string tmp = file + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            log::Error("cannot write preferences to " + tmp);
            return false;
        }
        out << impl()->data.dump(2);
        // Pushes buffered data out now, so that a failed write, such as on a full disk, shows in
        // the stream state before the old file is replaced.
        out.flush();
        if (!out) {
            log::Error("cannot write preferences to " + tmp);
            return false;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        log::Error("cannot replace " + file + ": " + ec.message());
        return false;
    }
    impl()->dirty = false;
    return true;
}

void Prefs::Reload() {
    impl()->loaded = false;
    impl()->dirty = false;
}

}  // namespace qv
