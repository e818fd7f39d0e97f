// A heavy battle frame in the real window renderer: the render test scene
// with 50 units (hp bars), 300 projectiles with trails and 40 hit numbers at
// 720 x 1280, with the sun's soft shadow map (argument 0) or blob shadows
// (argument 1); argument 2 adds the effects of a busy fight to the shadow-map
// frame: 40 particle bursts (sparks, flashes, a level-up ring) of 640
// particles in all. Reports the frame (engine step plus drawing and swap) as a
// share of the 20 ms budget ("frame_pct") and the draw calls per frame.
// Needs a display (run under xvfb-run); without one it skips with a message.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "app/composition_root.h"
#include "frame_share.h"
#include "platform/core/engine.h"
#include "platform/core/render_components.h"
#include "platform/core/scene_manager.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/ui/world_widgets.h"

namespace {
using namespace qv;

void Populate(Engine& e) {
    for (int i = 0; i < 50; ++i) {
        GameObject* u = e.Create("Unit" + std::to_string(i));
        u->transform().setPosition({float(i % 10) - 4.5f, 0, float(i / 10) * 1.5f - 1});
        auto* bar = u->AddComponent<WorldBar>();
        bar->fill = float(i % 7) / 7.f;
        for (int k = 0; k < 2; ++k) {
            GameObject* part = e.Create(k ? "Head" : "Body", u);
            part->transform().setLocalPosition({0, k ? 1.3f : 0.6f, 0});
            part->transform().setLocalScale(Vec3(k ? 0.35f : 0.5f));
            auto* mr = part->AddComponent<MeshRenderer>();
            mr->mesh = k ? "sphere" : "capsule";
            mr->color = {0.8f, 0.4f + 0.01f * float(i), 0.3f, 1};
            if (i % 9 == 0) mr->overrideMaterial = "ice";
        }
    }
    for (int i = 0; i < 300; ++i) {
        GameObject* p = e.Create("Shot" + std::to_string(i));
        float a = float(i) * 0.37f;
        Vec3 at(std::cos(a) * float(i % 30) * 0.15f, 0.8f, std::sin(a) * float(i % 30) * 0.15f + 2);
        p->transform().setPosition(at);
        p->transform().setLocalScale(Vec3(0.15f));
        p->AddComponent<MeshRenderer>()->mesh = "sphere";
        auto* t = p->AddComponent<TrailRenderer>();
        t->time = 1e6f;  // keep the trail this benchmark draws
        for (int k = 8; k >= 1; --k)
            t->points.push_back({at - Vec3(std::cos(a), 0, std::sin(a)) * (0.1f * float(k)), 0.0});
    }
    for (int i = 0; i < 40; ++i) {
        GameObject* n = e.Create("Hit" + std::to_string(i));
        n->transform().setPosition({float(i % 8) - 3.5f, 2.2f, float(i / 8)});
        auto* w = n->AddComponent<WorldText>();
        w->text = std::to_string(100 + i * 17);
        w->color = {1, 0.9f, 0.2f, 1};
    }
}

// Bursts that keep replaying, so every timed frame draws all their particles.
void AddEffects(Engine& e) {
    for (int i = 0; i < 40; ++i) {
        GameObject* g = e.Create("Fx" + std::to_string(i));
        g->transform().setPosition({float(i % 8) - 3.5f, 1.f, float(i / 8) * 1.2f});
        auto* b = g->AddComponent<ParticleBurst>();
        b->count = 16;
        b->loop = true;
        b->life = 0.6f;
        b->ring = i % 5 == 0;
        b->seed = i + 1;
        b->color = {1, 0.85f - 0.01f * float(i), 0.4f, 1};
    }
}

void BM_RenderHeavyBattleFrame(benchmark::State& state) {
    const bool blobs = state.range(0) == 1;
    const bool effects = state.range(0) == 2;
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run to measure the renderer");
        return;
    }
    BuildCompositionRoot();
    SdlBackend backend;
    BackendConfig cfg;
    cfg.width = 720;
    cfg.height = 1280;
    if (!backend.Init(cfg)) {
        state.SkipWithError("cannot open a GL 3.3 window");
        return;
    }
    Engine engine;
    if (!engine.scenes().LoadNow("rendertest")) {
        state.SkipWithError("the rendertest scene is missing");
        return;
    }
    Populate(engine);
    if (effects) AddEffects(engine);
    if (auto* sun = DirectionalLight::main()) sun->shadows = blobs ? "blob" : "soft";
    state.SetLabel(blobs ? "blob shadows" : (effects ? "shadow map, effects" : "shadow map"));
    engine.Frame(0.02f);
    backend.Present();
    {
        FrameShare share(state);
        for (auto _ : state) {
            backend.PumpEvents();
            engine.Frame(0.02f);
            backend.Present();
        }
    }
    if (const RenderStats* s = backend.stats()) {
        state.counters["draw_calls"] = s->drawCalls;
        state.counters["meshes"] = s->meshes;
        state.counters["trail_segments"] = s->trailSegments;
        state.counters["particles"] = s->particles;
    }
}
BENCHMARK(BM_RenderHeavyBattleFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// A frame of chapter 14's first level in the window: the whole chapter
// layout (every room, 3,000 and more objects) under the render test scene's
// camera and light, at 720 x 1280. "submit_ms" is the renderer's own CPU time
// per frame (walking what it draws and handing it to GL), "frame_pct" the
// whole frame with the swap.
void BM_RenderChapterFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run to measure the renderer");
        return;
    }
    BuildCompositionRoot();
    SdlBackend backend;
    BackendConfig cfg;
    cfg.width = 720;
    cfg.height = 1280;
    if (!backend.Init(cfg)) {
        state.SkipWithError("cannot open a GL 3.3 window");
        return;
    }
    Engine engine;
    if (!engine.scenes().LoadNow("rendertest") || !engine.Instantiate("chapter/config/c14")) {
        state.SkipWithError("the rendertest scene or chapter 14's layout is missing");
        return;
    }
    int objects = 0;
    std::vector<GameObject*> stack = engine.Roots();
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        ++objects;
        for (GameObject* c : g->children()) stack.push_back(c);
    }
    engine.Frame(0.02f);
    backend.Present();
    double submit = 0;
    int frames = 0;
    {
        FrameShare share(state);
        for (auto _ : state) {
            backend.PumpEvents();
            engine.Frame(0.02f);
            backend.Present();
            submit += backend.stats()->submitMs;
            ++frames;
        }
    }
    state.counters["submit_ms"] = frames ? submit / frames : 0;
    state.counters["objects"] = objects;
    state.counters["meshes"] = backend.stats()->meshes;
    state.counters["draw_calls"] = backend.stats()->drawCalls;
}
BENCHMARK(BM_RenderChapterFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
