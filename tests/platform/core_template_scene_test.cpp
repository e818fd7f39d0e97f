/*
 * Builds objects, scenes and preferences from JSON that each test writes into its own temporary
 * folder, then checks the live result. The fixture points the process-wide resource store at that
 * folder and collects log lines above Info level, so a test can check what was reported as well as
 * what was returned. Files must be written before the call that loads them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/field_visitor.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/prefs.h"
#include "platform/core/resources.h"
#include "platform/core/scene_manager.h"

namespace qv {
namespace {

class Spinner : public Component {
  public:
    QV_COMPONENT(Spinner)
    float speed = 1;
    std::string label;
    Ref<GameObject> target;
    Ref<Spinner> peer;
    // Stays 0 until Awake runs, then 1 if the target was already resolved or -1 if not. It is left
    // out of Fields, so a template cannot set it.
    int awakeSeen = 0;
    // The names given here are the keys a template may use; another key, such as "sped" below, is
    // reported as an unknown field.
    void Fields(FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("label", label);
        v.Field("target", target);
        v.Field("peer", peer);
    }
    // References are resolved before anything wakes.
    void Awake() override { awakeSeen = target ? 1 : -1; }
};

class TemplateFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir_ = std::filesystem::temp_directory_path() / ("qv_tpl_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "Scenes");
        Resources::Get().SetRoots({dir_.string()});
        ComponentRegistry::Get().Add<Spinner>();
        log::SetSink([this](log::Level l, std::string_view m) {
            if (l != log::Level::Info) lines_.emplace_back(m);
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to go before the fixture does.
        log::SetSink(nullptr);
        Resources::Get().SetRoots({});
        std::filesystem::remove_all(dir_);
    }
    void Write(const std::string& rel, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test loads it. The folder must exist already; SetUp makes Scenes for that reason.
        std::ofstream(dir_ / rel) << text;
    }
    std::filesystem::path dir_;
    std::vector<std::string> lines_;
};

TEST_F(TemplateFixture, BuildsFieldsAndResolvesReferences) {
    Write("unit.prefab.json", R"({"name":"unit","pos":[1,2,3],
      "components":[{"type":"Spinner","speed":4.5,"label":"hi","target":"body/head","peer":"body"}],
      "children":[{"name":"body","components":[{"type":"Spinner","speed":2}],
                   "children":[{"name":"head","active":false}]}]})");
    Engine e;
    GameObject* u = e.Instantiate("unit");
    ASSERT_NE(u, nullptr);
    auto* s = u->GetComponent<Spinner>();
    EXPECT_FLOAT_EQ(s->speed, 4.5f);
    EXPECT_EQ(s->label, "hi");
    // References are written as paths below the object that holds them. A GameObject field gets
    // the object itself, a component field the matching component on it.
    EXPECT_EQ(s->target.get(), u->Find("body/head"));
    EXPECT_EQ(s->peer.get(), u->Find("body")->GetComponent<Spinner>());
    EXPECT_EQ(s->awakeSeen, 1);
    EXPECT_FALSE(u->Find("body/head")->activeSelf());
    EXPECT_FLOAT_EQ(u->transform().position().y, 2);

    // A copy of a live object carries its live state; references inside the
    // copy point into the copy.
    s->speed = 9;
    GameObject* c = e.Instantiate(u);
    auto* cs = c->GetComponent<Spinner>();
    EXPECT_FLOAT_EQ(cs->speed, 9);
    EXPECT_EQ(cs->target.get(), c->Find("body/head"));
    EXPECT_NE(cs->target.get(), s->target.get());
}

// An unknown component or field costs only that part: the object is still built with its Spinner.
// Unreadable JSON, a template that includes itself and a missing template give null instead.
TEST_F(TemplateFixture, BadContentIsReportedNotFatal) {
    Write("typo.prefab.json",
          R"({"name":"t","components":[{"type":"Nope"},{"type":"Spinner","sped":3}]})");
    Write("broken.prefab.json", R"({"name": )");
    Write("loop.prefab.json", R"({"prefab":"loop"})");
    Engine e;
    GameObject* t = e.Instantiate("typo");
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t->GetComponent<Spinner>(), nullptr);
    EXPECT_EQ(e.Instantiate("broken"), nullptr);
    EXPECT_EQ(e.Instantiate("loop"), nullptr);
    EXPECT_EQ(e.Instantiate("missing"), nullptr);
    auto has = [&](const char* s) {
        for (auto& l : lines_)
            if (l.find(s) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("unknown component type \"Nope\""));
    EXPECT_TRUE(has("has no field sped"));
    EXPECT_TRUE(has("not valid JSON"));
    EXPECT_TRUE(has("nest too deep"));
}

TEST_F(TemplateFixture, SceneLoadsOverFramesAndKeepsPersistentObjects) {
    std::string objs;
    for (int i = 0; i < 10; ++i)
        objs += std::string(i ? "," : "") + R"({"name":"o)" + std::to_string(i) + R"("})";
    Write("Scenes/big.scene.json", R"({"objects":[)" + objs + "]}");
    Write("Scenes/first.scene.json", R"({"objects":[{"name":"keep"},{"name":"drop"}]})");
    Engine e;
    ASSERT_TRUE(e.scenes().LoadNow("first"));
    e.DontDestroyOnLoad(e.Find("keep"));
    // The Ref reads as empty once its object is destroyed, so it can be tested after the scene
    // change where a raw pointer could not.
    Ref<GameObject> drop(e.Find("drop"));
    // Ten objects at four a frame load as 4, 4 and 2, hence the three frames expected below.
    e.scenes().setObjectsPerFrame(4);
    auto op = e.scenes().LoadAsync("big");
    float last = -1;
    int frames = 0;
    // The frame cap makes a load that never finishes fail the test rather than hang it.
    while (!op->isDone && frames < 100) {
        e.Frame(0.02f);
        EXPECT_GE(op->progress, last);
        last = op->progress;
        ++frames;
    }
    EXPECT_EQ(frames, 3);
    EXPECT_FLOAT_EQ(op->progress, 1);
    EXPECT_FALSE(drop);
    EXPECT_NE(e.Find("keep"), nullptr);
    EXPECT_NE(e.Find("o9"), nullptr);
    EXPECT_EQ(e.scenes().activeScene(), "big");
    auto bad = e.scenes().LoadAsync("nothere");
    // A failed load is also done, so a loop waiting on isDone ends.
    EXPECT_TRUE(bad->isDone);
    EXPECT_TRUE(bad->failed);
}

TEST_F(TemplateFixture, PreferencesPersistAndSurviveDamage) {
    paths::SetDataDir((dir_ / "data").string());
    Prefs::Get().Reload();
    Prefs::Get().SetInt("_language_", 6);
    Prefs::Get().SetString("name", "x");
    ASSERT_TRUE(Prefs::Get().Save());
    // Reading again from disk shows that the values come from the saved file and not from memory.
    Prefs::Get().Reload();
    EXPECT_EQ(Prefs::Get().GetInt("_language_"), 6);
    EXPECT_EQ(Prefs::Get().GetString("name"), "x");
    EXPECT_EQ(Prefs::Get().GetInt("missing", 7), 7);
    std::ofstream(dir_ / "data" / "prefs.json") << "{ broken";
    Prefs::Get().Reload();
    // A damaged file leaves the preferences empty, and its content is kept under the .bad name.
    EXPECT_FALSE(Prefs::Get().HasKey("_language_"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "prefs.json.bad"));
    Prefs::Get().Reload();
}

}  // namespace
}  // namespace qv
