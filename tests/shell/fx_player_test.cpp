// The passing effects: shipped templates, pooling, their own random
// sequence, and pickups flying to a counter.
#include "shell/fx/fx_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/render_components.h"
#include "platform/core/resources.h"
#include "platform/core/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/world_widgets.h"
#include "shell/fx/fx_counter.h"
#include "shell/fx/fx_life.h"
#include "shell/register.h"

namespace qv {
namespace {

// Gives each test its own engine and player. The seam hands this player to the free fx:: calls, so
// fx::Play in a test reaches the pools that player.pooled() counts. The seam is declared last and
// so is destroyed first, while the player it points to still exists.
struct Fx : ::testing::Test {
    Engine e;
    FxPlayer player;
    ScopedSeam<EffectsOut> seam{&player};
    void SetUp() override {
        RegisterShellComponents();
        RegisterUiComponents();
        // Playing needs the drawn flag; with it off, as in a headless run, fx::Play adds nothing
        // to the scene.
        player.SetDrawn(true);
    }
    // Walks down from the scene's roots, so effect copies are found wherever they hang. Callers
    // check the active state themselves.
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> out;
        for (GameObject* r : e.Roots()) r->GetComponentsInChildren(out);
        return out;
    }
    std::vector<ParticleBurst::Particle> Particles() {
        std::vector<ParticleBurst::Particle> ps;
        // Bursts on hidden copies are left out, so an empty result means that nothing visible is
        // throwing particles.
        for (ParticleBurst* b : All<ParticleBurst>())
            if (b->isActiveAndEnabled()) b->Particles(ps);
        return ps;
    }
};

TEST_F(Fx, EveryEffectTheGamePlaysIsAShippedTemplateThatShowsAndHides) {
    // One engine and one player serve the whole loop, so copies of earlier effects are still in
    // the scene on later rounds. That is why the life is looked up by its root's name, "fx_" plus
    // the effect's name.
    for (const char* name : {"muzzle", "spark", "spark_crit", "levelup", "revive"}) {
        SCOPED_TRACE(name);
        auto tpl = Resources::Get().Template(std::string(FxPlayer::kFolder) + name);
        ASSERT_TRUE(tpl) << "no template";
        fx::Play(name, Vec3(1, 0.5f, 2), Vec3(0, 0, 1));
        ASSERT_EQ(player.pooled(name), 1u);
        e.Frame(0.02f);
        std::vector<FxLife*> lives = All<FxLife>();
        FxLife* life = nullptr;
        for (FxLife* l : lives)
            if (l->gameObject()->name() == std::string("fx_") + name) life = l;
        ASSERT_NE(life, nullptr) << "the root carries its life";
        EXPECT_TRUE(life->gameObject()->activeSelf());
        EXPECT_FALSE(Particles().empty()) << "it throws particles";
        // The limit is 200 frames of 0.02 s, 4 s in all. An effect that never hides then fails the
        // next check instead of hanging the test.
        for (int i = 0; i < 200 && life->gameObject()->activeSelf(); ++i) e.Frame(0.02f);
        EXPECT_FALSE(life->gameObject()->activeSelf()) << "hidden once its life is over";
        EXPECT_TRUE(Particles().empty());
        // Shown again, the same copy is used.
        fx::Play(name, Vec3(0), Vec3(0));
        EXPECT_EQ(player.pooled(name), 1u);
        EXPECT_TRUE(life->gameObject()->activeSelf());
        // No frame has run since the second Play, so the age must be exactly zero: the reused copy
        // starts over and does not go on from its old age.
        EXPECT_EQ(life->age(), 0.f);
    }
}

TEST_F(Fx, AnEffectPlayedOnAUnitKeepsUpWithIt) {
    GameObject* hero = e.Create("hero");
    fx::PlayOn("levelup", hero);
    e.Frame(0.02f);
    hero->transform().setPosition({3, 0, 4});
    e.Frame(0.02f);
    FxLife* life = All<FxLife>().at(0);
    EXPECT_EQ(life->transform().position(), Vec3(3, 0, 4));
    // Played again at a point, it stays there.
    for (int i = 0; i < 100 && life->gameObject()->activeSelf(); ++i) e.Frame(0.02f);
    // The levelup copy made for the hero is hidden by now and gets reused. Play must make it
    // forget the hero, or the move to (5, 0, 5) would drag it away from (1, 0, 1).
    fx::Play("levelup", Vec3(1, 0, 1));
    hero->transform().setPosition({5, 0, 5});
    e.Frame(0.02f);
    EXPECT_EQ(life->transform().position(), Vec3(1, 0, 1));
}

TEST_F(Fx, APoolStaysBoundedAndAnUnknownEffectShowsNothing) {
    // All 60 requests come with no frame between them, so no copy can finish and free itself. The
    // pool has to stop growing at kPerName and take copies that are still showing.
    for (int i = 0; i < 60; ++i) fx::Play("spark", Vec3(float(i), 0, 0));
    EXPECT_EQ(player.pooled("spark"), FxPlayer::kPerName);
    size_t shown = 0;
    for (FxLife* l : All<FxLife>()) shown += l->gameObject()->activeSelf();
    EXPECT_EQ(shown, FxPlayer::kPerName) << "the oldest copies were restarted";
    const size_t before = e.Roots().size();
    player.SetDrawn(false);  // a headless run: nothing plays
    fx::Play("spark", Vec3(0));
    EXPECT_FALSE(fx::Drawn());
    EXPECT_EQ(e.Roots().size(), before);
    player.SetDrawn(true);
    fx::Play("no_such_effect", Vec3(0));
    fx::Play("", Vec3(0));
    fx::Play("spark", Vec3(NAN, 0, 0));
    EXPECT_EQ(e.Roots().size(), before);
    EXPECT_EQ(player.pooled("no_such_effect"), 0u);
}

TEST_F(Fx, EffectsAimAlongTheirDirectionAndLeaveTheGameRandomAlone) {
    rnd::Seed(7);
    const float first = rnd::Value();
    // Seeding with 7 again rewinds the game's stream. If either Play drew even one number from it,
    // the next value would be the second of the sequence and not `first`.
    rnd::Seed(7);
    fx::Play("muzzle", Vec3(0), Vec3(0, 0, 1));
    fx::Play("muzzle", Vec3(0), Vec3(0, 0, 1));
    EXPECT_EQ(rnd::Value(), first) << "no draw from the game's random stream";
    // Two shows of one effect get different seeds, so their sparks differ.
    std::vector<ParticleBurst*> bursts = All<ParticleBurst>();
    ASSERT_EQ(bursts.size() % 2, 0u);
    const size_t per = bursts.size() / 2;
    // Both copies come from the same template, so the list holds one copy's bursts and then the
    // other's. Entries i and i + per are the same burst in the two copies.
    for (size_t i = 0; i < per; ++i) EXPECT_NE(bursts[i]->seed, bursts[i + per]->seed);
    // A muzzle flash faces along the shot: its particles go forward (+z).
    e.Frame(0.05f);
    std::vector<ParticleBurst::Particle> ps = Particles();
    ASSERT_FALSE(ps.empty());
    // Being further along z than along y, up or down, keeps a particle within 45 degrees of the
    // shot, seen from the side.
    for (auto& p : ps) EXPECT_GT(p.pos.z, std::abs(p.pos.y)) << "out of the bow, not up";
}

TEST_F(Fx, APickupFliesToItsCounterWhichSwellsAndSettles) {
    screen::Set(540, 960);
    GameObject* cam = e.Create("Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 10, -8});
    // From height 10 and pitched down by 50 degrees, the view axis meets the ground near z = 0.4.
    // The pickup at z = 2 therefore shows a little above the middle of the screen.
    cam->transform().setRotation(QuatFromEuler({50, 0, 0}));
    cam->AddComponent<Camera>();
    GameObject* canvas = e.Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* crt = canvas->AddComponent<RectTransform>();
    crt->anchorMin = Vec2(0);
    crt->anchorMax = Vec2(1);
    crt->sizeDelta = Vec2(0);
    GameObject* coins = e.Create("Coins", canvas);
    auto* rt = coins->AddComponent<RectTransform>();
    // This puts the counter near the upper left corner, well above the pickup's starting place.
    rt->anchorMin = rt->anchorMax = Vec2(0.1f, 0.95f);
    rt->sizeDelta = Vec2(52);
    auto* counter = coins->AddComponent<FxCounter>();
    counter->name = "coin";
    counter->sprite = "UI/icons/coin";
    e.Frame(0.02f);
    fx::FlyToCounter("exp", Vec3(0));  // no such counter: nothing flies
    EXPECT_TRUE(All<FxFlight>().empty());
    fx::FlyToCounter("coin", Vec3(0, 0, 2));
    std::vector<FxFlight*> flights = All<FxFlight>();
    ASSERT_EQ(flights.size(), 1u);
    FxFlight* f = flights[0];
    auto* frt = f->GetComponent<RectTransform>();
    EXPECT_EQ(f->GetComponent<Image>()->sprite, "UI/icons/coin");
    // It starts over the world point (lower on the screen than the counter)
    // and ends on the counter.
    Vec2 corners[4];
    rt->GetCanvasCorners(corners);
    // Corners 0 and 2 lie opposite each other, so half their sum is the centre of the rectangle.
    Vec2 home = (corners[0] + corners[2]) * 0.5f;
    frt->GetCanvasCorners(corners);
    EXPECT_LT(((corners[0] + corners[2]) * 0.5f).y, home.y - 300);
    float swelled = 0;
    for (int i = 0; i < 100 && !All<FxFlight>().empty(); ++i) {
        // The corners are read before the frame because the flight object is gone after the frame
        // in which it arrives. What stays in `corners` is the place one frame before arrival,
        // hence the tolerance of 40 below.
        All<FxFlight>()[0]->GetComponent<RectTransform>()->GetCanvasCorners(corners);
        e.Frame(0.02f);
    }
    EXPECT_TRUE(All<FxFlight>().empty()) << "the flight is gone on arrival";
    EXPECT_NEAR(((corners[0] + corners[2]) * 0.5f).x, home.x, 40);
    EXPECT_NEAR(((corners[0] + corners[2]) * 0.5f).y, home.y, 40);
    for (int i = 0; i < 30; ++i) {
        e.Frame(0.02f);
        // The peak can fall on any of these frames, so the largest scale is kept. The 0.6 s must
        // also be enough for the scale to come back to exactly 1.
        swelled = std::max(swelled, coins->transform().localScale().x);
    }
    EXPECT_GT(swelled, 1.1f) << "the counter swells";
    EXPECT_FLOAT_EQ(coins->transform().localScale().x, 1.f) << "and settles";
}

}  // namespace
}  // namespace qv
