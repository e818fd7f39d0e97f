// ChapterStart: from the chapter panel's begin to the first frame of level 1,
// headless, in the whole game: the composition root, start-up with a fresh
// profile, then per iteration the begin of the chapter (argument: chapter
// number, normal mode), the chapter scene's load, the layout with its walk
// mesh, the hero placed, and frames until the run stands in level 1, one frame
// after the start. Each iteration leaves the run again (untimed) and unloads
// what nobody holds, so that every start reads its layout anew as the first
// one of a session does. Counter "ms" is the mean start in milliseconds,
// "frames" the frames it took.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/composition_root.h"
#include "battle/run/battle_run.h"
#include "battle/run/chapter_run.h"
#include "combat/game_layers.h"
#include "persist/profile/role.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/core/scene_manager.h"
#include "platform/nav/nav_components.h"
#include "platform/physics/physics_components.h"
#include "platform/ui/event_system.h"
#include "shell/main.h"

namespace {
using namespace qv;

void BM_ChapterStart(benchmark::State& state) {
    const int chapter = int(state.range(0));
    const std::string dir = (std::filesystem::temp_directory_path() /
                             ("qv_bench_chapter_" + std::to_string(::getpid())))
                                .string();
    std::filesystem::remove_all(dir);
    paths::SetDataDir(dir + "/");
    paths::SetResourceDir(QV_RES_DIR);
    Resources::Get().SetRoots({});
    log::SetSink([](log::Level l, std::string_view m) {
        if (l == log::Level::Error) fprintf(stderr, "error: %.*s\n", int(m.size()), m.data());
    });
    rnd::Seed(1);
    BuildCompositionRoot();
    {
        Engine engine;
        PhysicsSystem physics(engine, GameLayerMatrix());
        NavSystem nav(engine);
        ui::InstallEventSystem(engine);
        if (!engine.scenes().LoadNow("splash")) {
            state.SkipWithError("no splash scene");
            return;
        }
        for (int i = 0; i < 500 && Main::startupState != 0; ++i) engine.Frame(0.02f);
        for (int i = 0; i < 50; ++i) engine.Frame(0.02f);  // the menu settles
        if (Main::startupState != 0) {
            state.SkipWithError("start-up did not finish");
            return;
        }
        double secs = 0;
        int frames = 0, starts = 0;
        for (auto _ : state) {
            bool done = false;
            LvlsConfig* got = nullptr;
            auto t0 = std::chrono::steady_clock::now();
            if (!ChapterRun::Begin(
                    chapter, [] { return true; },
                    [&](LvlsConfig* c) {
                        done = true;
                        got = c;
                    })) {
                state.SkipWithError("the chapter cannot begin");
                break;
            }
            int n = 0;
            while (!done && n < 200) engine.Frame(0.02f), ++n;
            engine.Frame(0.02f);
            ++n;
            secs += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            frames += n;
            ++starts;
            state.PauseTiming();
            if (!got) {
                state.SkipWithError("the chapter did not start");
                break;
            }
            BattleRun::ExitBattle();
            for (int i = 0; i < 20; ++i) engine.Frame(0.02f);
            Resources::Get().Unload();
            state.ResumeTiming();
        }
        state.counters["ms"] = starts ? 1000.0 * secs / starts : 0;
        state.counters["frames"] = starts ? double(frames) / starts : 0;
        engine.Quit();
    }
    log::SetSink(nullptr);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ChapterStart)
    ->Name("ChapterStart")
    ->Arg(1)
    ->Arg(14)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
