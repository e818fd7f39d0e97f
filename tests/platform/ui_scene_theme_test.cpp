// Scene themes: a theme named in the themes file lights the scene (camera
// sky, sun and ambient), a chapter takes its group's theme in turn, and a
// missing theme or a bad field changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../support/error_log.h"
#include "platform/core/engine.h"
#include "platform/core/render_components.h"
#include "platform/core/resources.h"
#include "platform/ui/scene_theme.h"
#include "platform/ui/world_widgets.h"

namespace qv {
namespace {
namespace fs = std::filesystem;

// Each test writes a themes file under a temporary resource root, sets a theme name or chapter on
// the SceneTheme, then calls Apply() and reads the outcome from the camera and sun in the same
// engine. The file has to be written before Apply(), which is where it is read and where its
// faults are reported. A successful Apply() returns true; a rejected one returns false, logs an
// error and leaves both components as they were.
class Themes : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's files.
        // Tests within one process share the path, so TearDown has to empty it.
        dir_ = fs::temp_directory_path() / ("qv_themes_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "Settings");
        Resources::Get().SetRoots({dir_.string()});
        GameObject* cam = engine.Create("MainCamera");
        cam->setTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        sun = engine.Create("Sun")->AddComponent<DirectionalLight>();
        theme = engine.Create("Theme")->AddComponent<SceneTheme>();
    }
    void TearDown() override {
        // Resources outlives the fixture, so its root is dropped before the directory behind it is
        // deleted.
        Resources::Get().SetRoots({});
        fs::remove_all(dir_);
    }
    void Write(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk when
        // the caller goes on. Opening it truncates the file, so a second Write replaces the first.
        std::ofstream(dir_ / "Settings" / "themes.json") << text;
    }

    fs::path dir_;
    Engine engine;
    Camera* camera = nullptr;
    DirectionalLight* sun = nullptr;
    SceneTheme* theme = nullptr;
};

// "broken" pairs a valid background with a bad intensity, so a theme applied field by field would
// show up as a changed sky.
const char* kThemes = R"({
  "chapters": ["woods", "ice"],
  "themes": {
    "woods": {"camera": {"background": "#102030ff"},
              "light": {"intensity": 0.5, "groundAmbient": "#204010ff", "shadows": "blob"}},
    "ice": {"camera": {"background": "#c0e0ffff"}},
    "broken": {"camera": {"background": "#ffffffff"}, "light": {"intensity": "bright"}},
    "typo": {"light": {"intensty": 2}}
  }
})";

TEST_F(Themes, NamedThemeLightsTheScene) {
    Write(kThemes);
    theme->theme = "woods";
    ASSERT_TRUE(theme->Apply());
    EXPECT_NEAR(camera->background.r, 0x10 / 255.f, 1e-4);
    EXPECT_NEAR(camera->background.b, 0x30 / 255.f, 1e-4);
    EXPECT_FLOAT_EQ(sun->intensity, 0.5f);
    EXPECT_NEAR(sun->groundAmbient.g, 0x40 / 255.f, 1e-4);
    EXPECT_EQ(sun->shadows, "blob");
}

TEST_F(Themes, ChaptersTakeTheirGroupsThemeInTurn) {
    Write(kThemes);
    const Json j = Json::parse(kThemes);
    EXPECT_EQ(SceneTheme::ThemeOfChapter(j, 1), "woods");
    EXPECT_EQ(SceneTheme::ThemeOfChapter(j, 2), "ice");
    EXPECT_EQ(SceneTheme::ThemeOfChapter(j, 3), "woods") << "after the last the list starts over";
    EXPECT_EQ(SceneTheme::ThemeOfChapter(j, 0), "");
    // Chapters count from 1 and the list has two entries, so chapter 4 gives (4 - 1) % 2 = 1,
    // which is "ice".
    theme->chapter = 4;
    ASSERT_TRUE(theme->Apply());
    EXPECT_NEAR(camera->background.r, 0xc0 / 255.f, 1e-4);
}

TEST_F(Themes, BadThemesChangeNothing) {
    struct Case {
        const char* file;
        const char* name;
        const char* error;
    } cases[] = {
        {kThemes, "lava", "theme \"lava\" is not in"},
        {kThemes, "broken", "intensity"},
        {kThemes, "typo", "unknown field intensty"},
        {"{\"themes\": [", "woods", "is not a themes file"},
        {"[1, 2]", "woods", "is not a themes file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.file);
        // Set again for each case, to values no theme here uses, so that even a partly applied
        // theme is noticed.
        camera->background = {0.1f, 0.2f, 0.3f, 1};
        sun->intensity = 1;
        test_support::ErrorLog log;
        theme->theme = c.name;
        EXPECT_FALSE(theme->Apply());
        EXPECT_TRUE(log.Has(c.error)) << (log.lines.empty() ? "" : log.lines[0]);
        EXPECT_FLOAT_EQ(camera->background.r, 0.1f) << "the camera keeps its sky";
        EXPECT_FLOAT_EQ(sun->intensity, 1);
    }
}

}  // namespace
}  // namespace qv
