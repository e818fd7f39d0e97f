// Save storage cost: the per-frame storage step (main thread) for the largest
// record, and the save thread's time per file. Each reports "frame_pct": its
// mean time as a share of the 20 ms frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "persist/bag/baggage_pd.h"
#include "persist/equip/equip_sd.h"
#include "persist/storage/local_save.h"
#include "persist/storage/save_folder.h"
#include "persist/storage/storage.h"
#include "platform/core/paths.h"
#include "platform/io/files.h"
#include "shell/tables/csv_reader.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 0.020;

// The largest record: the bag, full. 600 bag places, 6 worn pieces and 5
// material stacks, the pieces cycling through the shipped "equip" table at
// strengthening levels up to 40.
class FullBag {
  public:
    FullBag() {
        qv::paths::SetDevMode(true);
        qv::paths::SetProjectDir(QV_SOURCE_DIR);
        qv::EquipSD::Load(qv::CSVReader::LoadExcelFormTxt("db/equip"));
        std::vector<int32_t> ids;
        for (const auto& [key, row] : qv::EquipSD::table) ids.push_back(key);
        auto& b = bag;
        for (int i = 0; i < qv::Role::BagEquipSlotNum; ++i)
            b.bagEquipSlots.native()[size_t(i)] =
                std::make_shared<qv::dbEquip>(ids[size_t(i) % ids.size()], i % 41);
        for (int i = 0; i < qv::Role::EquipSlotNum; ++i)
            b.equipSlots.native()[size_t(i)] =
                std::make_shared<qv::dbEquip>(ids[size_t(i * 7) % ids.size()], 20 + i);
        for (int i = 0; i < qv::Role::ChaiLiaoSlotNum; ++i)
            b.chaiLiao.native()[size_t(i)] = std::make_shared<qv::Item>(&b, 901 + i, 1000 * i + 7);
    }
    qv::Role::baggage_pd bag;
};

// A fresh data folder: on the disk, or in memory where only the main
// thread's share is measured and the save thread should not hold it up.
struct BenchDir {
    explicit BenchDir(bool inMemory = false) {
        char shm[] = "/dev/shm/qv_bench_persist_XXXXXX";
        char tmp[] = "/tmp/qv_bench_persist_XXXXXX";
        char* made = inMemory ? mkdtemp(shm) : nullptr;
        if (!made) made = mkdtemp(tmp);
        if (made) dir = made;
        qv::paths::SetDataDir(dir);
        qv::io::MakeFolders(qv::SaveFolder());
    }
    ~BenchDir() { (void)std::system(("rm -rf '" + dir + "'").c_str()); }
    std::string dir;
};

void ReportFrameShare(benchmark::State& state, double seconds) {
    const double mean = state.iterations() ? seconds / double(state.iterations()) : 0;
    // Computed from the measured (manual) time: rate counters would use CPU time.
    state.counters["frame_pct"] = 100.0 * mean / kFrameSeconds;
}

// Main thread: serializing the full bag into the shared buffer and handing it
// over (the budget is 20 us per frame). The save folder is in memory so that
// the save thread's disk writes do not stretch the run; QV_BENCH_DISK=1 puts
// it on the disk (the step's own figure should not change).
void BM_StorageStepLargestRecord(benchmark::State& state) {
    BenchDir dir(std::getenv("QV_BENCH_DISK") == nullptr);
    qv::Storage::OpenSaveThread();
    FullBag full;
    qv::Role::baggage_pd& bag = full.bag;
    double total = 0;
    for (auto _ : state) {
        bag.ondirty();
        auto t0 = Clock::now();
        qv::Storage::Step();
        double dt = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(dt);
        total += dt;
        qv::Storage::WaitUntilIdle();
    }
    ReportFrameShare(state, total);
}
BENCHMARK(BM_StorageStepLargestRecord)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Save thread: seal, compress and write one file with its backup protocol
// (durable writes included), from hand-over until the thread is idle again.
template <class Record>
void BM_SaveThreadPerFile(benchmark::State& state) {
    BenchDir dir;
    qv::Storage::OpenSaveThread();
    Record made;
    auto& rec = [&]() -> qv::Storage::fobj& {
        if constexpr (std::is_same_v<Record, FullBag>)
            return made.bag;
        else
            return made;
    }();
    if constexpr (std::is_same_v<Record, qv::LocalSave>)
        for (int c = 1; c <= 14; ++c) made.OnEnterChapter(c);
    double total = 0;
    for (auto _ : state) {
        rec.ondirty();
        qv::Storage::Step();
        auto t0 = Clock::now();
        qv::Storage::WaitUntilIdle();
        double dt = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(dt);
        total += dt;
    }
    ReportFrameShare(state, total);
}
BENCHMARK(BM_SaveThreadPerFile<FullBag>)
    ->Name("BM_SaveThreadPerFile/bag_600_pieces")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveThreadPerFile<qv::LocalSave>)
    ->Name("BM_SaveThreadPerFile/small_raw_file")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
// Serializing the full bag alone, warm, into a buffer of the shared one's
// size: the step's share that is not the hand-over.
void BM_WriteFullBag(benchmark::State& state) {
    FullBag full;
    qv::ByteStream bs(qv::Storage::kSaveBufferSize);
    for (auto _ : state) {
        bs.clearData();
        full.bag.writeto(bs);
        benchmark::DoNotOptimize(bs.position());
    }
    state.counters["bytes"] = double(bs.position());
}
BENCHMARK(BM_WriteFullBag)->Unit(benchmark::kMicrosecond);
}  // namespace
