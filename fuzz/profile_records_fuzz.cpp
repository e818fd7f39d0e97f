// Fuzzes the three profile records through start-up's own profile load
// (Role::LoadDatas): the input's first byte picks the record ("quivra_ssd.bin",
// "quivra_bg.bin", "quivra_lprg.bin") and whether the rest is the payload
// (sealed and framed like a real save, so the digest holds and the record's
// reader gets the bytes) or the whole file. The load must end with a status
// (0 or 1), never a crash or a hang; a record it accepted must write back
// bytes that read again to the same bytes, and the inspector's dump must
// read whatever the load accepted. The save folder is held in memory: no
// input touches the disk.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "persist/bag/baggage_pd.h"
#include "persist/equip/equip_sd.h"
#include "persist/profile/level_tables.h"
#include "persist/profile/lvlprg_pd.h"
#include "persist/profile/role.h"
#include "persist/profile/ssd_pd.h"
#include "persist/storage/local_save.h"
#include "persist/storage/save_file.h"
#include "persist/storage/save_folder.h"
#include "persist/storage/save_record_decoders.h"
#include "persist/storage/storage.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/io/memory_file_system.h"
#include "shell/static_data_mgr.h"

namespace {

qv::io::MemoryFileSystem* g_files = nullptr;
const char* const kFiles[] = {qv::Role::ssd_pd::kFileName, qv::Role::baggage_pd::kFileName,
                              qv::Role::lvlprg_pd::kFileName};

qv::SdTable Table(
    std::initializer_list<std::pair<int32_t, std::vector<std::pair<const char*, const char*>>>>
        rows) {
    qv::SdTable t;
    for (const auto& [key, cells] : rows) {
        qv::SdRecord r;
        for (const auto& [c, v] : cells) r.Set(c, v);
        t.Set(key, std::move(r));
    }
    return t;
}

// The payload sealed as a save is, in a file of the first kind whatever its
// size: the compressed kind is the same container for every record, and the
// storage target fuzzes it; here it would only cost a deflate and an inflate
// per input.
std::vector<uint8_t> Frame(const uint8_t* payload, size_t n) {
    qv::ByteStream bs(int32_t(n + 32));
    bs.WriteBytes({payload, n}, 0, int32_t(n));
    qv::savefile::SealBody(bs);
    std::vector<uint8_t> file{qv::savefile::kKindRaw};
    file.insert(file.end(), bs.written().begin(), bs.written().end());
    return file;
}

struct FullStamina : qv::StaminaCap {
    int32_t TiliMax() override { return 30; }
} g_cap;

// The record as written, read back into a fresh one and written again. The
// two save-sized buffers are made once: a fresh pair per input would cost
// more than the load itself.
template <class List, class Fresh>
void ExpectStableRoundTrip(const List& loaded, Fresh&& fresh) {
    static qv::ByteStream& a = *new qv::ByteStream(qv::Storage::kSaveBufferSize);
    static qv::ByteStream& b = *new qv::ByteStream(qv::Storage::kSaveBufferSize);
    a.clearData();
    b.clearData();
    qv::WriteFields<List>(loaded, a);
    qv::ByteStream in(std::vector<uint8_t>(a.written().begin(), a.written().end()));
    auto again = fresh();
    qv::ReadFields<List>(*again, in);
    qv::WriteFields<List>(*again, b);
    if (a.position() != b.position() ||
        !std::equal(a.written().begin(), a.written().end(), b.written().begin()))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qv::log::SetSink([](qv::log::Level, std::string_view) {});
    g_files = new qv::io::MemoryFileSystem;
    qv::Storage::UseFiles(*g_files);
    qv::paths::SetDataDir("/qv-fuzz");
    g_files->MakeFolders(qv::SaveFolder());

    qv::Seam<qv::StaminaCap>::provide(&g_cap);
    qv::StaticDataMgr::borthSD = Table(
        {{1, {{"coin", "100"}, {"heroid", "10001"}, {"equip1", "1011"}, {"bag_item1", "901,5"}}}});
    qv::EquipSD::Load(Table({
        {1011, {{"etype", "0"}, {"quality", "1"}, {"am1", "atk_e+20"}, {"sfactor", "2"}}},
        {2011, {{"etype", "1"}, {"quality", "1"}, {"am1", "hp_e+50"}, {"sfactor", "5"}}},
        {3011, {{"etype", "2"}, {"quality", "2"}, {"am1", "atk_e+10"}, {"sfactor", "2.5"}}},
        {4011, {{"etype", "3"}, {"quality", "2"}, {"sfactor", "1"}}},
    }));
    qv::LevelUpSD::read(Table({{1, {{"exp", "10"}}}, {2, {{"exp", "30"}}}}));
    qv::AccountLevelUpSD::read(Table({{1, {{"exp", "40"}, {"lvl", "1"}, {"coin", "300"}}},
                                      {2, {{"exp", "100"}, {"lvl", "2"}}}}));
    return 0;
}

namespace {

// Loads one input and checks what the load accepted.
void LoadAndCheck(uint8_t mode, const uint8_t* rest, size_t n) {
    const char* name = kFiles[(mode & 3) % 3];
    std::vector<uint8_t> file = (mode & 4) ? std::vector<uint8_t>(rest, rest + n) : Frame(rest, n);

    for (const char* f : kFiles) {
        g_files->RemoveFile(qv::SaveFolder() + f);
        g_files->RemoveFile(qv::SaveFolder() + f + ".bk");
    }
    g_files->WriteFileDurable(qv::SaveFolder() + name, file);

    int status = -1;
    qv::Role::LoadDatas([&status](int s) { status = s; });
    if (status != 0 && status != 1) std::abort();
    if (status == 1) return;

    // Accepted: the record writes back stably, and the dump reads it.
    if (name == kFiles[0])
        ExpectStableRoundTrip<qv::SsdFields>(
            *qv::Role::ssd, [] { return std::make_unique<qv::SsdFields>(nullptr); });
    else if (name == kFiles[1])
        ExpectStableRoundTrip<qv::Role::baggage_pd>(
            *qv::Role::bag, [] { return std::make_unique<qv::Role::baggage_pd>(); });
    else
        ExpectStableRoundTrip<qv::LvlPrgFields>(
            *qv::Role::LvlProgress, [] { return std::make_unique<qv::LvlPrgFields>(nullptr); });
    if (mode & 4) return;
    const qv::SaveRecordDecoder* dec = qv::SaveRecordDecoders::Find(name);
    if (!dec) std::abort();
    try {
        (void)(*dec)({rest, n});
    } catch (const std::exception&) {
        std::abort();  // the load read these bytes, so the dump must too
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    LoadAndCheck(data[0], data + 1, size - 1);
    // The profile goes with its input: an input that kept what it allocated
    // would make libFuzzer run it again to look for a leak.
    qv::Role::ResetProfile();
    return 0;
}
