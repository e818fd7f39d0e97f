// quivra-save: the save-file inspector.
//   quivra-save dump FILE     prints the file's kind, sizes, digest check and
//                             decoded record as JSON (exit 1 when unreadable)
//   quivra-save verify DIR [--tables FOLDER]
//                             checks the game's save files the way start-up
//                             loads them; DIR is the save folder or the data
//                             folder holding it. Pieces of equipment are
//                             checked against FOLDER/equip.csv (default: the
//                             project's shipped tables). Exit 1 on any error,
//                             2 when the folder or the table cannot be read.
#include <cstdio>
#include <exception>
#include <string>

#include "persist/equip/equip_sd.h"
#include "persist/storage/save_inspector.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "shell/tables/csv_reader.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: quivra-save dump FILE\n"
                 "       quivra-save verify DIR [--tables FOLDER]\n");
    return 2;
}

int Dump(const std::string& file) {
    qv::Json j = qv::DescribeSaveFile(file);
    std::printf("%s\n", j.dump(2).c_str());
    return j.contains("error") ? 1 : 0;
}

// The equipment table start-up would hand to the bag, from the plain CSV.
void LoadEquipTable(const std::string& folder) {
    qv::paths::SetDevMode(true);
    const std::string file = folder + (folder.ends_with('/') ? "" : "/") + "equip.csv";
    qv::EquipSD::Load(qv::CSVReader::LoadExcelFormTxt(file, nullptr, true));
}

int Verify(const std::string& dir, const std::string& tables) {
    std::vector<qv::SaveCheck> checks;
    try {
        LoadEquipTable(tables);
        checks = qv::VerifySaveFolder(dir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quivra-save: %s\n", e.what());
        return 2;
    }
    int bad = 0;
    for (const auto& c : checks) {
        const char* tag = c.skipped ? "skip" : c.ok ? "ok  " : "FAIL";
        std::printf("%s %s: %s\n", tag, c.name.c_str(), c.note.c_str());
        if (!c.ok) ++bad;
    }
    std::printf("%zu file(s), %d error(s)\n", checks.size(), bad);
    return bad ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The checks report what they find; the game's log lines would repeat it.
    qv::log::SetSink([](qv::log::Level, std::string_view) {});
    if (argc < 3) return Usage();
    const std::string cmd = argv[1];
    if (cmd == "dump" && argc == 3) return Dump(argv[2]);
    if (cmd == "verify" && argc == 3) return Verify(argv[2], QV_TABLES_DIR);
    if (cmd == "verify" && argc == 5 && std::string(argv[3]) == "--tables")
        return Verify(argv[2], argv[4]);
    return Usage();
}
