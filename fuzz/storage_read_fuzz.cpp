// Fuzzes reading a save file: the input is either the file itself, or a
// payload that is sealed and framed like a real save (so that the digest
// holds and the record reader gets the bytes), placed as the file or as its
// backup. Any outcome but a clear StorageError / ByteStreamError is a bug.
// Storage::Read turns every fault of the file itself into a StorageError.
// The save folder is held in memory: no input touches the disk.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "persist/storage/local_save.h"
#include "persist/storage/save_file.h"
#include "persist/storage/save_folder.h"
#include "persist/storage/storage.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/io/memory_file_system.h"
#include "shell/bytestream/byte_stream.h"

namespace {

std::string g_path;
qv::io::MemoryFileSystem* g_files = nullptr;

std::vector<uint8_t> Frame(const uint8_t* payload, size_t n) {
    qv::ByteStream bs(int32_t(n + 32));
    bs.WriteBytes({payload, n}, 0, int32_t(n));
    qv::savefile::SealBody(bs);
    return qv::savefile::EncodeFile(bs.written());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qv::log::SetSink([](qv::log::Level, std::string_view) {});
    g_files = new qv::io::MemoryFileSystem;
    qv::Storage::UseFiles(*g_files);
    qv::paths::SetDataDir("/qv-fuzz");
    g_files->MakeFolders(qv::SaveFolder());
    g_path = qv::SaveFolder() + qv::LocalSave::kFileName;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    const uint8_t* rest = data + 1;
    const size_t n = size - 1;
    std::vector<uint8_t> file = (mode & 1) ? Frame(rest, n) : std::vector<uint8_t>(rest, rest + n);

    g_files->RemoveFile(g_path);
    g_files->RemoveFile(g_path + ".bk");
    g_files->WriteFileDurable((mode & 2) ? g_path + ".bk" : g_path, file);

    static qv::LocalSave* rec = new qv::LocalSave;
    try {
        std::optional<qv::ByteStream> s = qv::Storage::Read(g_path);
        if (!s) std::abort();  // a file or its backup was there
        if (s->capacity() > int32_t(qv::savefile::kMaxBody)) std::abort();
        // A backup that verified is restored; a damaged one is left alone.
        if (!g_files->FileExists(g_path)) std::abort();
        rec->IfFirstEnterChapter.clear();
        rec->readfrom(*s);
        (void)qv::LocalSave::Decode(s->buffer());
    } catch (const qv::StorageError&) {
    } catch (const qv::ByteStreamError&) {
    }
    return 0;
}
