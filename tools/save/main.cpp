// quivra-save: the save-file inspector.
//   quivra-save dump FILE     prints the file's kind, sizes, digest check and
//                             decoded record as JSON (exit 1 when unreadable)
//   quivra-save verify DIR    checks every save file of a folder (exit 1 on
//                             any error, 2 when the folder cannot be read)
#include <cstdio>
#include <exception>
#include <string>

#include "persist/storage/save_inspector.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: quivra-save dump FILE\n"
                 "       quivra-save verify DIR\n");
    return 2;
}

int Dump(const std::string& file) {
    qv::Json j = qv::DescribeSaveFile(file);
    std::printf("%s\n", j.dump(2).c_str());
    return j.contains("error") ? 1 : 0;
}

int Verify(const std::string& dir) {
    std::vector<qv::SaveCheck> checks;
    try {
        checks = qv::VerifySaveFolder(dir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quivra-save: %s\n", e.what());
        return 2;
    }
    int bad = 0;
    for (const auto& c : checks) {
        std::printf("%s %s: %s\n", c.ok ? "ok  " : "FAIL", c.name.c_str(), c.note.c_str());
        if (!c.ok) ++bad;
    }
    std::printf("%zu file(s), %d error(s)\n", checks.size(), bad);
    return bad ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Usage();
    const std::string cmd = argv[1];
    if (cmd == "dump") return Dump(argv[2]);
    if (cmd == "verify") return Verify(argv[2]);
    return Usage();
}
