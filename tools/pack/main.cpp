// quivra-pack: the packed form of templates.
//
//   quivra-pack IN.prefab.json OUT.prefab.pack   pack a JSON template
//   quivra-pack --print IN.prefab.pack           print a packed file as JSON
//
// Exit status 0 on success, 1 when a file cannot be read, parsed or written
// (nothing is written then), 2 on bad arguments.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/packed_json.h"

namespace fs = std::filesystem;

namespace {
bool Slurp(const std::string& p, std::string& out) {
    std::ifstream f(p, std::ios::binary);
    if (!f) return false;
    std::stringstream s;
    s << f.rdbuf();
    out = s.str();
    return true;
}

int Usage() {
    std::cerr << "usage: quivra-pack IN.json OUT.pack | quivra-pack --print IN.pack\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Usage();
    const std::string a = argv[1], b = argv[2];
    std::string text;
    if (a == "--print") {
        if (!Slurp(b, text)) {
            std::cerr << "cannot read " << b << "\n";
            return 1;
        }
        try {
            std::vector<uint8_t> bytes(text.begin(), text.end());
            std::cout << qv::UnpackJson(bytes).dump(1) << "\n";
        } catch (const std::exception& e) {
            std::cerr << b << ": " << e.what() << "\n";
            return 1;
        }
        return 0;
    }
    if (a.starts_with("-")) return Usage();
    if (!Slurp(a, text)) {
        std::cerr << "cannot read " << a << "\n";
        return 1;
    }
    std::vector<uint8_t> packed;
    try {
        packed = qv::PackJson(nlohmann::ordered_json::parse(text));
    } catch (const std::exception& e) {
        std::cerr << a << ": " << e.what() << "\n";
        return 1;
    }
    // Written beside the target and renamed, so a failed write leaves no
    // half file that a later build would take as done.
    std::error_code ec;
    fs::create_directories(fs::path(b).parent_path(), ec);
    const std::string tmp = b + ".tmp";
    {
        std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
        o.write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
        if (!o) {
            std::cerr << "cannot write " << tmp << "\n";
            fs::remove(tmp, ec);
            return 1;
        }
    }
    fs::rename(tmp, b, ec);
    if (ec) {
        std::cerr << "cannot write " << b << ": " << ec.message() << "\n";
        fs::remove(tmp, ec);
        return 1;
    }
    return 0;
}
