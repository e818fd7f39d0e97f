// The renderer's draw lists follow what is drawn: a part enters when it is
// enabled in an active object and leaves when it is disabled, its object (or
// a parent) goes inactive, or it is destroyed; order is kept through the
// compaction of the holes that leaving makes.
#include <gtest/gtest.h>

#include "platform/core/draw_list.h"
#include "platform/core/engine.h"
#include "platform/core/render_components.h"
#include "platform/ui/world_widgets.h"

namespace qv {
namespace {

template <class T>
std::vector<T*> Live() {
    std::vector<T*> out;
    for (T* c : DrawList<T>::Entries())
        if (c) out.push_back(c);
    return out;
}

TEST(DrawList, FollowsEnabledPartsOfActiveObjects) {
    Engine engine;
    GameObject* room = engine.Create("room");
    GameObject* wall = engine.Create("wall", room);
    auto* a = wall->AddComponent<MeshRenderer>();
    auto* b = engine.Create("pillar", room)->AddComponent<MeshRenderer>();
    auto* bar = wall->AddComponent<WorldBar>();
    EXPECT_EQ(Live<MeshRenderer>(), (std::vector<MeshRenderer*>{a, b}));
    EXPECT_EQ(Live<WorldBar>(), std::vector<WorldBar*>{bar});

    a->setEnabled(false);
    EXPECT_EQ(Live<MeshRenderer>(), std::vector<MeshRenderer*>{b});
    room->SetActive(false);  // a room out of play draws nothing
    EXPECT_TRUE(Live<MeshRenderer>().empty());
    EXPECT_TRUE(Live<WorldBar>().empty());
    a->setEnabled(true);  // enabled while its room is inactive: still not drawn
    EXPECT_TRUE(Live<MeshRenderer>().empty());
    room->SetActive(true);
    EXPECT_EQ(Live<MeshRenderer>().size(), 2u);
    engine.DestroyImmediate(wall);
    EXPECT_EQ(Live<MeshRenderer>(), std::vector<MeshRenderer*>{b});
    EXPECT_TRUE(Live<WorldBar>().empty());
    engine.DestroyImmediate(b);
    EXPECT_EQ(DrawList<MeshRenderer>::Count(), 0u);
}

// The lists outlive the engine: its end takes every part out of them, those
// of objects destroyed in the last frame (not yet freed) included.
TEST(DrawList, TheEngineEndingLeavesNothingBehind) {
    {
        Engine engine;
        engine.Create("kept")->AddComponent<MeshRenderer>();
        GameObject* gone = engine.Create("gone");
        gone->AddComponent<MeshRenderer>();
        engine.Create("child", gone)->AddComponent<MeshRenderer>();
        engine.Destroy(gone);
        EXPECT_EQ(DrawList<MeshRenderer>::Count(), 3u);
    }
    EXPECT_EQ(DrawList<MeshRenderer>::Count(), 0u);
    EXPECT_TRUE(Live<MeshRenderer>().empty());
}

TEST(DrawList, KeepsTheOrderThroughCompaction) {
    Engine engine;
    std::vector<TrailRenderer*> all;
    for (int i = 0; i < 300; ++i) all.push_back(engine.Create("t")->AddComponent<TrailRenderer>());
    std::vector<TrailRenderer*> kept;
    for (int i = 0; i < 300; ++i)
        if (i % 3 == 0)
            kept.push_back(all[size_t(i)]);
        else
            all[size_t(i)]->setEnabled(false);
    EXPECT_EQ(Live<TrailRenderer>(), kept);
    EXPECT_LT(DrawList<TrailRenderer>::Entries().size(), 300u);  // holes were compacted
    all[1]->setEnabled(true);                                    // comes back at the end
    kept.push_back(all[1]);
    EXPECT_EQ(Live<TrailRenderer>(), kept);
}

}  // namespace
}  // namespace qv
