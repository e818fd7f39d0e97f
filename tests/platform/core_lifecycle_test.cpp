#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/field_visitor.h"

namespace qv {
namespace {

std::vector<std::string> g_log;

class Probe : public Component {
  public:
    QV_COMPONENT(Probe)
    std::string tag = "p";
    void Awake() override { g_log.push_back(tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
    void Start() override { g_log.push_back(tag + ".Start"); }
    void Update() override { g_log.push_back(tag + ".Update"); }
    void LateUpdate() override { g_log.push_back(tag + ".Late"); }
    void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
};

using Log = std::vector<std::string>;

TEST(EngineLifecycle, HooksRunInOrderAndInactiveObjectsSleep) {
    g_log.clear();
    Engine e;
    GameObject* go = e.Create("a");
    go->AddComponent<Probe>();
    EXPECT_EQ(g_log, (Log{"p.Awake", "p.OnEnable"}));
    e.Frame(0.02f);
    EXPECT_EQ(g_log, (Log{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.Late"}));
    g_log.clear();
    go->SetActive(false);
    e.Frame(0.02f);
    EXPECT_EQ(g_log, (Log{"p.OnDisable"}));
    g_log.clear();
    go->SetActive(true);
    e.Frame(0.02f);
    // Start runs once only.
    EXPECT_EQ(g_log, (Log{"p.OnEnable", "p.Update", "p.Late"}));
}

TEST(EngineLifecycle, ComponentOnInactiveParentWakesWhenParentActivates) {
    g_log.clear();
    Engine e;
    GameObject* parent = e.Create("parent");
    parent->SetActive(false);
    GameObject* child = e.Create("child", parent);
    child->AddComponent<Probe>();
    EXPECT_TRUE(g_log.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(g_log, (Log{"p.Awake", "p.OnEnable"}));
}

TEST(EngineLifecycle, DestroyIsDeferredAndRefsReadNone) {
    g_log.clear();
    Engine e;
    GameObject* go = e.Create("a");
    GameObject* kid = e.Create("kid", go);
    Probe* p = kid->AddComponent<Probe>();
    Ref<GameObject> rg(go);
    Ref<Probe> rp(p);
    e.Frame(0.02f);
    g_log.clear();
    e.Destroy(go);
    EXPECT_TRUE(rg);  // still there until the end of the frame
    EXPECT_TRUE(go->destroyed());
    e.Frame(0.02f);
    EXPECT_FALSE(rg);
    EXPECT_FALSE(rp);
    // It still updated in the frame it was marked, then went.
    EXPECT_EQ(g_log, (Log{"p.Update", "p.Late", "p.OnDisable", "p.OnDestroy"}));
    // A new object reusing the slot is not mistaken for the old one.
    GameObject* again = e.Create("b");
    EXPECT_FALSE(rg);
    EXPECT_TRUE(Ref<GameObject>(again));
}

TEST(EngineLifecycle, DestroyAfterDelayCountsGameTime) {
    Engine e;
    Ref<GameObject> r(e.Create("a"));
    e.Destroy(r.get(), 0.1f);
    e.clock().setTimeScale(0);
    for (int i = 0; i < 20; ++i) e.Frame(0.02f);
    EXPECT_TRUE(r);
    e.clock().setTimeScale(1);
    for (int i = 0; i < 6; ++i) e.Frame(0.02f);
    EXPECT_FALSE(r);
}

TEST(EngineTransform, WorldValuesFollowParents) {
    Engine e;
    GameObject* p = e.Create("p");
    p->transform().setLocalPosition({1, 0, 0});
    p->transform().setLocalScale({2, 2, 2});
    p->transform().setLocalEulerAngles({0, 90, 0});
    GameObject* c = e.Create("c", p);
    c->transform().setLocalPosition({0, 0, 1});
    Vec3 w = c->transform().position();
    // Yaw 90 turns forward (+z) toward +x; scale 2 doubles the offset.
    EXPECT_NEAR(w.x, 3, 1e-5);
    EXPECT_NEAR(w.z, 0, 1e-5);
    EXPECT_NEAR(c->transform().lossyScale().x, 2, 1e-6);
    // Re-parenting keeps the world pose.
    c->transform().SetParent(nullptr, true);
    EXPECT_NEAR(c->transform().position().x, 3, 1e-5);
    EXPECT_NEAR(c->transform().localScale().x, 2, 1e-5);
    EXPECT_EQ(p->Find("c"), nullptr);
}

TEST(EngineTransform, WorldValuesSeeEveryChangeAbove) {
    // The world matrix and rotation are kept between reads: each way of
    // moving an object or one of its parents must show in the next read.
    Engine e;
    GameObject* a = e.Create("a");
    GameObject* b = e.Create("b", a);
    GameObject* c = e.Create("c", b);
    c->transform().setLocalPosition({0, 0, 1});
    Transform& t = c->transform();
    const uint64_t seen = Transform::Now();
    EXPECT_FALSE(t.MovedSince(seen));
    EXPECT_NEAR(t.position().z, 1, 1e-5);
    a->transform().setLocalPosition({5, 0, 0});  // the grandparent
    EXPECT_TRUE(t.MovedSince(seen));
    EXPECT_NEAR(t.position().x, 5, 1e-5);
    b->transform().setLocalEulerAngles({0, 90, 0});  // the parent turns
    EXPECT_NEAR(t.position().x, 6, 1e-5);
    EXPECT_NEAR(t.eulerAngles().y, 90, 1e-3);
    a->transform().Rotate({0, 90, 0});
    EXPECT_NEAR(t.eulerAngles().y, 180, 1e-3);
    b->transform().setLocalScale({3, 3, 3});
    EXPECT_NEAR(t.position().x, 5, 1e-4);
    EXPECT_NEAR(t.position().z, -3, 1e-4);
    // Moved under another parent without keeping the world pose.
    GameObject* d = e.Create("d");
    d->transform().setPosition({0, 0, 10});
    t.SetParent(&d->transform(), false);
    EXPECT_NEAR(t.position().z, 11, 1e-5);
    EXPECT_NEAR(t.eulerAngles().y, 0, 1e-3);
    const uint64_t later = Transform::Now();
    EXPECT_FALSE(t.MovedSince(later));
    a->transform().setLocalPosition({0, 0, 0});  // no longer above it
    EXPECT_FALSE(t.MovedSince(later));
    d->transform().setRotation(QuatFromEuler({0, 90, 0}));
    EXPECT_TRUE(t.MovedSince(later));
    EXPECT_NEAR(t.position().x, 1, 1e-5);
}

TEST(EngineLifecycle, ComponentsWithoutUpdatesStayQuietAndOthersRun) {
    // A component without an Update of its own is passed over after its
    // first frame; one that has one keeps its turn, also after others go.
    struct Plain : Component {};
    g_log.clear();
    Engine e;
    GameObject* go = e.Create("go");
    go->AddComponent<Plain>();
    auto* gone = go->AddComponent<Probe>();
    gone->tag = "gone";
    go->AddComponent<Plain>();
    auto* stays = go->AddComponent<Probe>();
    stays->tag = "stays";
    // A type that inherits its Update from another than Component has one.
    struct Heir : Probe {};
    go->AddComponent<Heir>()->tag = "heir";
    e.Frame(0.02f);
    g_log.clear();
    e.DestroyImmediate(gone);
    g_log.clear();
    e.Frame(0.02f);
    e.Frame(0.02f);
    EXPECT_EQ(g_log, (Log{"stays.Update", "heir.Update", "stays.Late", "heir.Late", "stays.Update",
                          "heir.Update", "stays.Late", "heir.Late"}));
}

TEST(EngineTransform, FindByPathAndEulerRoundTrip) {
    Engine e;
    GameObject* a = e.Create("a");
    GameObject* b = e.Create("b", a);
    GameObject* c = e.Create("c", b);
    EXPECT_EQ(a->Find("b/c"), c);
    EXPECT_EQ(a->Find("b/x"), nullptr);
    EXPECT_EQ(e.Find("a/b/c"), c);
    for (Vec3 eul : {Vec3(10, 20, 30), Vec3(0, 270, 0), Vec3(45, 0, 0)}) {
        Vec3 back = EulerFromQuat(QuatFromEuler(eul));
        EXPECT_NEAR(back.x, eul.x, 1e-3);
        EXPECT_NEAR(back.y, eul.y, 1e-3);
        EXPECT_NEAR(back.z, eul.z, 1e-3);
    }
}

// A kind that picks its shown instances from its own list must get exactly
// what a walk of the scene gets, in the walk's order: over a scene of roots
// with inactive branches, disabled and destroyed parts, moved children and a
// root marked for destruction.
TEST(EngineSceneOrder, PickingFromAListGivesTheWalksComponentsInItsOrder) {
    std::mt19937 rng(5);
    Engine e;
    std::vector<GameObject*> objs;
    std::vector<Probe*> all;
    for (int i = 0; i < 300; ++i) {
        GameObject* parent = objs.empty() || rng() % 6 == 0 ? nullptr : objs[rng() % objs.size()];
        GameObject* g = e.Create("o", parent);
        objs.push_back(g);
        for (int k = int(rng() % 3); k > 0; --k) all.push_back(g->AddComponent<Probe>());
    }
    for (int i = 0; i < 40; ++i) {
        GameObject* g = objs[rng() % objs.size()];
        switch (rng() % 5) {
            case 0:
                g->SetActive(false);
                break;
            case 1:
                g->transform().SetAsFirstSibling();
                break;
            case 2:
                e.Destroy(g);  // marked: a root leaves the walk at once
                break;
            case 3: {
                GameObject* p = objs[rng() % objs.size()];
                g->transform().SetParent(rng() % 4 == 0 ? nullptr : &p->transform());
                break;
            }
            default:
                break;
        }
    }
    for (int i = 0; i < 40; ++i) all[rng() % all.size()]->setEnabled(false);
    for (int i = 0; i < 10; ++i) {
        const size_t k = rng() % all.size();
        e.DestroyImmediate(all[k]);
        all.erase(all.begin() + std::ptrdiff_t(k));
    }

    std::vector<Probe*> walked, found;
    for (GameObject* r : e.Roots()) {
        std::vector<Probe*> under;
        r->GetComponentsInChildren(under);
        for (Probe* p : under)
            if (p->isActiveAndEnabled()) walked.push_back(p);
    }
    std::shuffle(all.begin(), all.end(), rng);
    for (Probe* p : all)
        if (e.InShownScene(p)) found.push_back(p);
    std::sort(found.begin(), found.end(),
              [&](const Probe* a, const Probe* b) { return e.SceneOrderLess(a, b); });
    ASSERT_GT(walked.size(), 100u);
    ASSERT_LT(walked.size(), all.size());
    EXPECT_EQ(found, walked);
}

}  // namespace
}  // namespace qv
