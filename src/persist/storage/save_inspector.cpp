/*
 * Reports on save files without changing them, either one file as JSON or a whole folder as a list
 * of checks. DescribeSaveFile parses the file with savefile::Inspect and adds the fields from the
 * registered decoder, while VerifySaveFolder lets Storage::Examine choose between file and backup
 * and runs the registered check. Both turn a bad file's exception into text in the result, so one
 * damaged save does not stop the report.
 */
#include "persist/storage/save_inspector.h"

#include <algorithm>
#include <exception>

#include "persist/storage/save_file.h"
#include "persist/storage/save_folder.h"
#include "persist/storage/save_record_decoders.h"
#include "persist/storage/storage.h"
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
    // "a.bin.bk" looks up "a.bin"; a name with any other suffix is looked up unchanged.
    std::string n = io::NameOf(path);
    if (n.ends_with(".bk")) n.resize(n.size() - 3);
    return n;
}

}  // namespace

namespace {
// Length of the well-formed UTF-8 sequence at s[i], or 0.
size_t Utf8At(std::string_view s, size_t i) {
    // Reads past the end yield 0, which is no continuation byte, so a sequence cut off by the end
    // of the text counts as malformed.
    const auto b = [&](size_t k) { return i + k < s.size() ? uint8_t(s[i + k]) : 0; };
    const uint8_t c = b(0);
    const auto tail = [&](size_t k) { return (b(k) & 0xC0) == 0x80; };
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return tail(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // The second byte has a narrower range after two lead bytes: E0 needs at least A0, which
        // rules out overlong forms, and ED at most 9F, which rules out surrogates.
        const uint8_t lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return b(1) >= lo && b(1) <= hi && tail(2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // Likewise F0 needs at least 90 against overlong forms, and F4 at most 8F, so nothing
        // exceeds U+10FFFF.
        const uint8_t lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return b(1) >= lo && b(1) <= hi && tail(2) && tail(3) ? 4 : 0;
    }
    return 0;
}

// A text as it is when it is UTF-8; otherwise every byte that is not part
// of a well-formed sequence becomes "\xNN", so the description can be
// printed as JSON.
std::string EscapedText(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (size_t n = Utf8At(s, i)) {
            out.append(s, i, n);
            i += n;
        } else {
            static const char* kHex = "0123456789abcdef";
            // Advances by a single byte so that scanning resumes inside a broken sequence: E2 82
            // 41 becomes "\xe2\x82A", keeping the valid letter.
            const auto c = uint8_t(s[i++]);
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Rewrites string values in place at every depth; object keys are left alone.
void EscapeTexts(Json& j) {
    if (j.is_string()) {
        j = EscapedText(j.get<std::string>());
    } else if (j.is_structured()) {
        for (auto& v : j) EscapeTexts(v);
    }
}
}  // namespace

// Members are filled in as they become known, so a file that is read but fails Inspect still shows
// its size beside "error". A wrong digest is no error here: the record is described anyway with
// "digest_ok" false.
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
        // With an empty payload, body[0] would already belong to the digest, so no version is
        // given.
        if (in.payloadSize > 0) rec["version"] = in.body[0];
        rec["payload_hex"] = Hex(in.payload());
        if (const SaveRecordDecoder* dec = SaveRecordDecoders::Find(RecordName(path))) {
            // A decoder failure is caught here so that the hex dump and the header values survive
            // it.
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
    EscapeTexts(j);
    return j;
}

std::vector<SaveCheck> VerifySaveFolder(const std::string& given) {
    std::string folder = given.ends_with('/') ? given : given + "/";
    // Given the data folder, look into its save folder.
    if (io::FolderExists(folder + std::string(kLocalArchive)))
        folder += std::string(kLocalArchive) + "/";
    const std::vector<std::string> present = io::ListFiles(folder);
    const std::vector<std::string> saves = SaveRecordDecoders::Names();

    std::vector<SaveCheck> out;
    for (const std::string& name : saves) {
        const std::string path = folder + name;
        // Starts out failed; only a path that reaches its end sets ok, and an exception leaves its
        // message as the note.
        SaveCheck c{name, false, ""};
        try {
            std::optional<Storage::Found> f = Storage::Examine(path);
            if (!f) {
                c.ok = true;
                c.note = "no file: start-up makes a new record";
            } else {
                // Restoring a backup over something that is not a file fails.
                if (f->fromBackup && io::FolderExists(path))
                    throw StorageError("not a file '" + path + "'");
                // A record registered without a check passes on its structure and digest alone.
                if (const SaveRecordCheck* check = SaveRecordDecoders::FindCheck(name))
                    (*check)(f->in.payload());
                c.ok = true;
                c.note = "kind " + std::to_string(f->in.kind) + ", payload " +
                         std::to_string(f->in.payloadSize) + " bytes, record read" +
                         (f->fromBackup ? " from its backup (an interrupted save; start-up "
                                          "restores it)"
                                        : "");
            }
        } catch (const std::exception& e) {
            c.note = e.what();
        }
        out.push_back(std::move(c));
    }
    // Matches a save together with its backup and temporary names, so leftovers of an interrupted
    // save are not listed as foreign files.
    auto own = [&saves](const std::string& n) {
        for (const std::string& s : saves)
            if (n == s || n == Storage::BackupOf(s) || n == Storage::TempOf(s)) return true;
        return false;
    };
    for (const std::string& name : present)
        if (!own(name)) out.push_back({name, true, "not a save file", true});
    return out;
}

}  // namespace qv
