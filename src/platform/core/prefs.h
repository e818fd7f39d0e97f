#pragma once
// The persistent preferences store: small named values kept in
// DataDir()/prefs.json, loaded on first use and written by Save() (the app
// saves when the game quits). Writes go to a temporary file that replaces the
// old one, so a crash never leaves a half-written store.
// Lifetime: process-wide. Threading: main thread only.
#include <optional>
#include <string>
#include <string_view>

namespace qv {

class Prefs {
  public:
    static Prefs& Get();

    bool HasKey(std::string_view key);
    std::string GetString(std::string_view key, std::string_view def = "");
    int GetInt(std::string_view key, int def = 0);
    float GetFloat(std::string_view key, float def = 0);
    void SetString(std::string_view key, std::string_view v);
    void SetInt(std::string_view key, int v);
    void SetFloat(std::string_view key, float v);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes to disk; false (and an error logged) when it cannot.
    bool Save();
    // Forgets what was loaded (the next use reads the file again); for tests
    // and after the data folder changes.
    void Reload();

  private:
    void Load();
    struct Impl;
    Impl* impl();
};

}  // namespace qv
