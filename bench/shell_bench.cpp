// Start-up and per-frame costs of the shell.
#include <benchmark/benchmark.h>

#include "frame_share.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "shell/main.h"
#include "shell/static_data_mgr.h"

namespace {

// Loading every shipped table, as start-up does.
void BM_StaticDataMgrInit(benchmark::State& state) {
    qv::paths::SetResourceDir(QV_RES_DIR);
    qv::Engine e;
    auto* mgr = e.Create("root")->AddComponent<qv::StaticDataMgr>();
    FrameShare share(state);
    for (auto _ : state) mgr->Init(false);
}
BENCHMARK(BM_StaticDataMgrInit)->Unit(benchmark::kMillisecond);

// One pass of Main's real-time timers with 10,000 live timers, none due.
void BM_MainTimerPass10000(benchmark::State& state) {
    qv::Engine e;
    auto* m = e.Create("Launcher")->AddComponent<qv::Main>();
    qv::GameObject* owner = e.Create("owner");
    int calls = 0;
    for (int i = 0; i < 10000; ++i)
        m->AddInvokeRepeat(
            owner, [&calls] { ++calls; }, 1e6f, 1e6f);
    FrameShare share(state);
    for (auto _ : state) m->Update();
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_MainTimerPass10000)->Unit(benchmark::kMicrosecond);

// The same pass when every timer fires (a repeating 0-second period).
void BM_MainTimerPass10000AllDue(benchmark::State& state) {
    qv::Engine e;
    auto* m = e.Create("Launcher")->AddComponent<qv::Main>();
    qv::GameObject* owner = e.Create("owner");
    int calls = 0;
    for (int i = 0; i < 10000; ++i)
        m->AddInvokeRepeat(
            owner, [&calls] { ++calls; }, 0, 0);
    FrameShare share(state);
    for (auto _ : state) m->Update();
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_MainTimerPass10000AllDue)->Unit(benchmark::kMicrosecond);

}  // namespace
