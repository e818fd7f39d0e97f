// Cost of attribute work: a modifier applied and taken back, and one slot
// change reaching its listeners. Each reports its share of the 20 ms frame.
#include <benchmark/benchmark.h>

#include "combat/attri/amodifier.h"
#include "combat/attri/attri_unit.h"
#include "frame_share.h"

namespace {

struct BenchUnit : qv::AttriUnit {
    qv::AttriUnit* AttriPet(int) override { return nullptr; }
};

qv::amodifier Parsed(const char* cell) {
    qv::amodifier m;
    qv::amodifier::parser(cell, m);
    return m;
}

// A modifier on a plain slot (mspeed*0.5): apply then reverse.
void BM_AttriModifierApplyReversePlainSlot(benchmark::State& state) {
    BenchUnit u;
    u.mBaseAttri.setv(qv::AAttri::mspeed, 4.f);
    u.mCurAttri.setv(qv::AAttri::mspeed, 4.f);
    qv::AAttri::Init(u);
    const qv::amodifier m = Parsed("mspeed*0.5");
    FrameShare share(state);
    for (auto _ : state) {
        m.affect(u, false);
        m.affect(u, true);
        benchmark::DoNotOptimize(u.mCurAttri.getv(qv::AAttri::mspeed));
    }
}
BENCHMARK(BM_AttriModifierApplyReversePlainSlot);

// A modifier on an input of a derived attribute (atkf2+0.1 recomputes atk).
void BM_AttriModifierApplyReverseDerived(benchmark::State& state) {
    BenchUnit u;
    u.mBaseAttri.setv(qv::AAttri::atk, 40.f);
    u.mCurAttri.setv(qv::AAttri::atk, 40.f);
    qv::AAttri::Init(u);
    const qv::amodifier m = Parsed("atkf2+0.1");
    FrameShare share(state);
    for (auto _ : state) {
        m.affect(u, false);
        m.affect(u, true);
        benchmark::DoNotOptimize(u.mCurAttri.getv(qv::AAttri::atk));
    }
}
BENCHMARK(BM_AttriModifierApplyReverseDerived);

// A hit lowering hp on an initialised unit: the hp ceiling plus the given
// number of further listeners (hp bar, rage, boss bar...).
void BM_AttriHpChangeNotifiesListeners(benchmark::State& state) {
    BenchUnit u;
    u.mBaseAttri.setv(qv::AAttri::hp, 1e6f);
    u.mCurAttri.setv(qv::AAttri::hp, 1e6f);
    qv::AAttri::Init(u);
    float seen = 0.f;
    for (int i = 0; i < state.range(0); ++i) {
        u.mCurAttri.add_ml(qv::AAttri::hp, [&seen](float old) { seen += old; });
    }
    FrameShare share(state);
    for (auto _ : state) {
        u.mCurAttri.addv(qv::AAttri::hp, -1.f);
        u.mCurAttri.addv(qv::AAttri::hp, 1.f);
    }
    benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_AttriHpChangeNotifiesListeners)->Arg(0)->Arg(3);

// Reading one modifier cell from a table.
void BM_AttriModifierParseCell(benchmark::State& state) {
    FrameShare share(state);
    for (auto _ : state) {
        qv::amodifier m;
        benchmark::DoNotOptimize(qv::amodifier::parser("P_AtkF2 + 0.5", m));
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_AttriModifierParseCell);

}  // namespace
