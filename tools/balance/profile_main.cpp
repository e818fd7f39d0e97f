// quivra-profile: writes a balance profile into a data folder.
//
//   quivra-profile --data-dir DIR [--db DIR] [--account-level N]
//                  [--cleared N] [--hard-cleared N] [--wear ID[@LEVEL],...]
//                  [--talents L,L,...] [--idle-hours H]
//
// The profile is made as the game makes a new one (the "borth" row of the
// tables in --db, default the repository's English tables), then raised to
// account level N (the cumulative experience of "levelup_a" row N - 1), with
// the normal (hard) chapters 1..N cleared, the listed pieces worn and the
// talent levels set, the idle-reward clock started H hours ago (--idle-hours),
// and saved by the game's own save thread. Exit 0 when the
// profile is written, 1 when a table or value is bad, 2 on bad arguments.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "persist/equip/equip_sd.h"
#include "persist/profile/install_profile.h"
#include "persist/profile/level_tables.h"
#include "persist/profile/role.h"
#include "persist/storage/storage.h"
#include "platform/core/charconv.h"
#include "platform/core/paths.h"
#include "profile_build.h"
#include "shell/static_data_mgr.h"
#include "shell/tables/csv_reader.h"

namespace fs = std::filesystem;
using namespace qv;

namespace {

bool ReadTable(const fs::path& dir, const std::string& name, SdTable& t) {
    std::ifstream f(dir / (name + ".csv"), std::ios::binary);
    if (!f) {
        std::cerr << "cannot read " << (dir / (name + ".csv")).string() << "\n";
        return false;
    }
    std::stringstream s;
    s << f.rdbuf();
    try {
        t = CSVReader::ExplainString(s.str(), nullptr, name);
    } catch (const std::exception& e) {
        std::cerr << name << ": " << e.what() << "\n";
        return false;
    }
    return true;
}

template <class T>
bool Num(const std::string& s, T& out) {
    auto r = num::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

template <class T>
bool NumList(const std::string& s, std::vector<T>& out) {
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, ',')) {
        T v{};
        if (!Num(part, v)) return false;
        out.push_back(v);
    }
    return true;
}

// "ID" or "ID@LEVEL", comma separated.
bool Pieces(const std::string& s, std::vector<ProfileBuild::Piece>& out) {
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, ',')) {
        ProfileBuild::Piece p;
        const auto at = part.find('@');
        if (!Num(part.substr(0, at), p.id)) return false;
        if (at != std::string::npos && (!Num(part.substr(at + 1), p.level) || p.level < 0))
            return false;
        out.push_back(p);
    }
    return !out.empty();
}

// A stamina cap for the profile load, as the "tboxes" table would give.
struct FixedCap : StaminaCap {
    int32_t TiliMax() override { return 20; }
};

int Usage() {
    std::cerr << "usage: quivra-profile --data-dir DIR [--db DIR] [--account-level N]\n"
                 "                      [--cleared N] [--hard-cleared N] [--wear ID[@LEVEL],...]\n"
                 "                      [--talents L,L,...] [--idle-hours H]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path db = fs::path(QV_SOURCE_DIR) / "Assets/Game/Config/db/english";
    std::string dataDir;
    int level = 1;
    ProfileBuild b;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return Usage();
        std::string v = argv[++i];
        bool ok = true;
        if (a == "--data-dir")
            dataDir = v;
        else if (a == "--db")
            db = v;
        else if (a == "--account-level")
            ok = Num(v, level) && level >= 1;
        else if (a == "--cleared")
            ok = Num(v, b.chaptersCleared) && b.chaptersCleared >= 0;
        else if (a == "--hard-cleared")
            ok = Num(v, b.hardChaptersCleared) && b.hardChaptersCleared >= 0;
        else if (a == "--wear")
            ok = Pieces(v, b.wear);
        else if (a == "--talents")
            ok = NumList(v, b.talentLevels);
        else if (a == "--idle-hours") {
            double h = 0;
            ok = Num(v, h) && h >= 0 && h <= 24 * 365;
            b.idleSeconds = int64_t(h * 3600);
        } else
            ok = false;
        if (!ok) {
            std::cerr << "bad " << a << " " << v << "\n";
            return Usage();
        }
    }
    if (dataDir.empty()) return Usage();

    SdTable borth, levelup, levelupA, equip;
    if (!ReadTable(db, "borth", borth) || !ReadTable(db, "levelup", levelup) ||
        !ReadTable(db, "levelup_a", levelupA) || !ReadTable(db, "equip", equip))
        return 1;
    if (level > 1) {
        const SdRecord* row = levelupA.Find(level - 1);
        if (!row || !Num(row->Get("exp"), b.accountExp)) {
            std::cerr << "levelup_a has no account level " << level << "\n";
            return 1;
        }
    }
    try {
        StaticDataMgr::borthSD = borth;
        LevelUpSD::read(levelup);
        AccountLevelUpSD::read(levelupA);
        EquipSD::Load(equip);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    FixedCap cap;
    Seam<StaminaCap>::provide(&cap);
    paths::SetDataDir(dataDir);
    int status = -1;
    Role::LoadDatas([&status](int s) { status = s; });
    if (status != 0) {
        std::cerr << "the profile did not load\n";
        return 1;
    }
    std::string err;
    if (!ApplyProfileBuild(b, err)) {
        std::cerr << err << "\n";
        return 1;
    }
    Role::FlushSaves();
    Storage::WaitUntilIdle();
    std::cout << "profile: account level " << level << ", chapters cleared " << b.chaptersCleared
              << " normal, " << b.hardChaptersCleared << " hard, in " << dataDir << "\n";
    Seam<StaminaCap>::provide(nullptr);
    return 0;
}
