// Save storage cost: the per-frame storage step (main thread) for the largest
// record, and the save thread's time per file. Each reports "frame_pct": its
// mean time as a share of the 20 ms frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "persist/storage/local_save.h"
#include "persist/storage/save_folder.h"
#include "persist/storage/storage.h"
#include "platform/core/paths.h"
#include "platform/io/files.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 0.020;

// Stands in for the bag record: 600 equipment pieces in a fixed record array
// plus the materials, with field sizes like a real piece's.
struct Piece : qv::ByteStream::wrobj {
    int32_t id = 0, lvl = 0, quality = 0, exp = 0;
    uint32_t flags = 0;
    int32_t attrs[6] = {};
    std::string note;
    void write(qv::ByteStream& s) const override {
        s.write(id);
        s.write(lvl);
        s.write(quality);
        s.write(exp);
        s.write(flags);
        for (int32_t a : attrs) s.write(a);
        s.write16(note);
    }
    void read(qv::ByteStream& s) override {
        s.read(id);
        s.read(lvl);
        s.read(quality);
        s.read(exp);
        s.read(flags);
        for (int32_t& a : attrs) s.read(a);
        s.read(note);
    }
};

class SyntheticBag : public qv::Storage::fobj {
  public:
    SyntheticBag() : qv::Storage::fobj("bench_bag.bin"), pieces(600) {
        for (size_t i = 0; i < pieces.size(); ++i) {
            auto p = std::make_unique<Piece>();
            p->id = int32_t(1000000 + i * 37);
            p->lvl = int32_t(i % 80);
            p->quality = int32_t(i % 6);
            p->exp = int32_t(i * 1234);
            p->flags = uint32_t(i * 2654435761u);
            for (int k = 0; k < 6; ++k) p->attrs[k] = int32_t((i + 1) * (k + 3) * 97);
            pieces[i] = std::move(p);
        }
        for (size_t i = 0; i < 5; ++i) materials.push_back(uint32_t(i * 5000));
    }
    void write(qv::ByteStream& s) const override {
        s.write(uint8_t{1});
        s.write_farray(pieces);
        s.write(std::span<const uint32_t>(materials));
    }
    std::vector<std::unique_ptr<Piece>> pieces;
    std::vector<uint32_t> materials;
};

struct BenchDir {
    BenchDir() {
        char tmpl[] = "/tmp/qv_bench_persist_XXXXXX";
        if (mkdtemp(tmpl)) dir = tmpl;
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

// Main thread: serializing the bag into the shared buffer and handing it over.
void BM_StorageStepLargestRecord(benchmark::State& state) {
    BenchDir dir;
    qv::Storage::OpenSaveThread();
    SyntheticBag bag;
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
    Record rec;
    if constexpr (std::is_same_v<Record, qv::LocalSave>)
        for (int c = 1; c <= 14; ++c) rec.OnEnterChapter(c);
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
BENCHMARK(BM_SaveThreadPerFile<SyntheticBag>)
    ->Name("BM_SaveThreadPerFile/bag_600_pieces")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveThreadPerFile<qv::LocalSave>)
    ->Name("BM_SaveThreadPerFile/small_raw_file")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
