#include "persist/storage/save_inspector.h"

#include <algorithm>
#include <exception>

#include "persist/storage/record_decoders.h"
#include "persist/storage/save_file.h"
#include "platform/io/files.h"

namespace qv {
namespace {

std::string Hex(std::span<const uint8_t> b) {
    static const char* d = "0123456789abcdef";
    std::string s;
    s.reserve(b.size() * 2);
    for (uint8_t x : b) {
        s += d[x >> 4];
        s += d[x & 15];
    }
    return s;
}

// The file name a record registers under: backups decode like their file.
std::string RecordName(const std::string& path) {
    std::string n = io::NameOf(path);
    if (n.ends_with(".bk")) n.resize(n.size() - 3);
    return n;
}

}  // namespace

Json DescribeSaveFile(const std::string& path) {
    Json j;
    j["file"] = io::NameOf(path);
    try {
        auto bytes = io::ReadWholeFile(path);
        if (!bytes) throw StorageError("no such file");
        j["file_size"] = bytes->size();
        savefile::Inspection in = savefile::Inspect(*bytes);
        j["kind"] = in.kind;
        j["payload_size"] = in.payloadSize;
        j["digest_ok"] = in.digestOk;
        Json rec;
        if (in.payloadSize > 0) rec["version"] = in.body[0];
        rec["payload_hex"] = Hex(in.payload());
        if (const SaveRecordDecoder* dec = SaveRecordDecoders::Find(RecordName(path))) {
            try {
                rec["fields"] = (*dec)(in.payload());
            } catch (const std::exception& e) {
                rec["decode_error"] = e.what();
            }
        }
        j["record"] = std::move(rec);
    } catch (const std::exception& e) {
        j["error"] = e.what();
    }
    return j;
}

std::vector<SaveCheck> VerifySaveFolder(const std::string& folder) {
    const std::vector<std::string> names = io::ListFiles(folder);
    std::vector<SaveCheck> out;
    for (const std::string& name : names) {
        const bool isBackup = name.ends_with(".bk");
        const std::string base = isBackup ? name.substr(0, name.size() - 3) : name;
        if (!isBackup && std::binary_search(names.begin(), names.end(), name + ".bk")) {
            out.push_back({name, true, "superseded by its backup (an interrupted save)"});
            continue;
        }
        SaveCheck c{name, false, ""};
        Json d = DescribeSaveFile(folder + "/" + name);
        if (d.contains("error")) {
            c.note = d["error"].get<std::string>();
        } else if (!d["digest_ok"].get<bool>()) {
            c.note = savefile::kErrDigest;
        } else if (d["record"].contains("decode_error")) {
            c.note = "record does not decode: " + d["record"]["decode_error"].get<std::string>();
        } else {
            c.ok = true;
            c.note = "kind " + std::to_string(d["kind"].get<int>()) + ", payload " +
                     std::to_string(d["payload_size"].get<size_t>()) + " bytes" +
                     (d["record"].contains("fields") ? ", record decoded" : "") +
                     (isBackup ? ", pending backup of " + base : "");
        }
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace qv
