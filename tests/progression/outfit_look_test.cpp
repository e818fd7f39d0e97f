// Every shipped outfit is worn over the hero's body: his blue torso, head,
// hood, bow and string stay shown and keep their colours, the outfit's parts
// sit inside the body group (so they breathe and walk with it), and taking
// it off leaves the body as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "combat/actor/actor.h"
#include "combat/register_combat.h"
#include "platform/anim/register_anim.h"
#include "platform/core/engine.h"
#include "platform/core/paths.h"
#include "platform/core/render_components.h"
#include "platform/physics/physics_components.h"

namespace qv {
namespace {

class OutfitLook : public ::testing::Test {
  protected:
    void SetUp() override {
        oldProject_ = paths::ProjectDir();
        oldDev_ = paths::DevMode();
        paths::SetProjectDir(QV_SOURCE_DIR);
        paths::SetDevMode(true);
        paths::SetResourceDir(QV_RES_DIR);
        RegisterEngineComponents();
        RegisterPhysicsComponents();
        RegisterAnimComponents();
        RegisterCombatComponents();
    }
    void TearDown() override {
        paths::SetProjectDir(oldProject_);
        paths::SetDevMode(oldDev_);
    }
    std::string oldProject_;
    bool oldDev_ = false;
};

const char* const kBodyParts[] = {"torso", "head", "hood", "bow", "string"};

TEST_F(OutfitLook, EveryOutfitKeepsTheHerosBodyAndBow) {
    Engine engine;
    GameObject* go = engine.Instantiate("Prefabs/actor/hero/aylin");
    ASSERT_NE(go, nullptr);
    Actor* hero = go->GetComponent<Actor>();
    ASSERT_NE(hero, nullptr);
    hero->Init();
    GameObject* body = go->Find("body");
    ASSERT_NE(body, nullptr);
    std::vector<Color> colours;
    for (const char* n : kBodyParts) {
        GameObject* p = body->Find(n);
        ASSERT_NE(p, nullptr) << n;
        colours.push_back(p->GetComponent<MeshRenderer>()->color);
    }
    std::vector<std::string> outfits;
    const auto dir = std::filesystem::path(QV_RES_DIR) / "Prefabs/equip/cloth";
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
        std::string name = f.path().filename().string();
        outfits.push_back(name.substr(0, name.find('.')));
    }
    std::sort(outfits.begin(), outfits.end());
    ASSERT_GE(outfits.size(), 2u);
    for (const std::string& o : outfits) {
        hero->Cloth("Prefabs/equip/cloth/" + o);
        GameObject* worn = hero->CurCloth.get();
        ASSERT_NE(worn, nullptr) << o;
        EXPECT_EQ(worn->parent(), body) << o;
        EXPECT_TRUE(body->activeInHierarchy()) << o;
        for (size_t i = 0; i < std::size(kBodyParts); ++i) {
            GameObject* p = body->Find(kBodyParts[i]);
            ASSERT_NE(p, nullptr) << o << " " << kBodyParts[i];
            EXPECT_TRUE(p->activeInHierarchy()) << o << " " << kBodyParts[i];
            const Color c = p->GetComponent<MeshRenderer>()->color;
            EXPECT_TRUE(c.r == colours[i].r && c.g == colours[i].g && c.b == colours[i].b)
                << o << " " << kBodyParts[i];
        }
        // Its own parts: at least a few, none of them a second torso or head.
        std::vector<MeshRenderer*> parts;
        worn->GetComponentsInChildren(parts);
        EXPECT_GE(parts.size(), 3u) << o;
        for (const char* n : {"torso", "head"}) EXPECT_EQ(worn->Find(n), nullptr) << o << " " << n;
    }
    hero->UnCloth();
    engine.Frame(0.02f);
    EXPECT_EQ(hero->CurCloth.get(), nullptr);
    EXPECT_EQ(body->children().size(), std::size(kBodyParts));
}

}  // namespace
}  // namespace qv
