// Readable and touchable at a phone's size: every screen's texts are at
// least 12 pixels tall and its buttons at least 44 x 44 pixels on a 540 x 960
// screen, where the interface canvas (1080 x 1920 units) is drawn at half a
// pixel a unit. The screens are built from their templates as the game
// builds them; hidden parts (rows, cells, panels shown later) count too.
// Every offender is printed with its size.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/composition_root.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace qv {
namespace {
namespace fs = std::filesystem;

constexpr float kPxPerUnit = 540.f / 1080.f;
constexpr float kMinTextPx = 12, kMinButtonPx = 44;

std::string PathOf(GameObject* g) {
    std::string p = g->name();
    for (GameObject* u = g->parent(); u && u->parent(); u = u->parent()) p = u->name() + "/" + p;
    return p;
}

TEST(WidgetSize, EveryTextAndButtonOfEveryScreenIsBigEnoughAtAPhonesSize) {
    BuildCompositionRoot();
    const auto oldRoots = Resources::Get().Roots();
    Resources::Get().SetRoots({std::string(QV_RES_DIR) + "/"});
    screen::Set(540, 960);
    Engine engine;
    GameObject* canvas = engine.Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>()->referenceResolution = Vec2(1080, 1920);
    std::vector<std::string> offenders;
    int texts = 0, buttons = 0;
    for (const auto& e : fs::directory_iterator(fs::path(QV_RES_DIR) / "UI")) {
        const std::string file = e.path().filename().string();
        const std::string suffix = ".prefab.json";
        if (file.size() <= suffix.size() || file.substr(file.size() - suffix.size()) != suffix)
            continue;
        const std::string path = "UI/" + file.substr(0, file.size() - suffix.size());
        GameObject* screen = engine.Instantiate(path, canvas);
        if (!screen) {
            ADD_FAILURE() << path << " cannot be built";
            continue;
        }
        std::vector<RectTransform*> all;
        screen->GetComponentsInChildren(all, true);
        for (RectTransform* rt : all) {
            GameObject* g = rt->gameObject();
            Vec2 c[4];
            rt->GetCanvasCorners(c);
            const float w = glm::length(c[3] - c[0]) * kPxPerUnit;
            const float h = glm::length(c[1] - c[0]) * kPxPerUnit;
            std::ostringstream why;
            if (auto* t = g->GetComponent<Text>()) {
                ++texts;
                const float px = float(t->fontSize) * kPxPerUnit;
                if (px < kMinTextPx) why << "text " << px << " px";
            }
            if (g->GetComponent<Button>()) {
                ++buttons;
                if (w < kMinButtonPx || h < kMinButtonPx)
                    why << (why.str().empty() ? "" : ", ") << "button " << w << " x " << h << " px";
            }
            if (!why.str().empty()) offenders.push_back(path + ": " + PathOf(g) + ": " + why.str());
        }
        engine.DestroyImmediate(screen);
    }
    Resources::Get().SetRoots(oldRoots);
    std::cout << texts << " texts and " << buttons << " buttons measured, " << offenders.size()
              << " too small\n";
    for (const std::string& o : offenders) std::cout << "  " << o << "\n";
    EXPECT_GT(texts, 400);
    EXPECT_GT(buttons, 100);
    EXPECT_TRUE(offenders.empty()) << ::testing::PrintToString(offenders);
}

}  // namespace
}  // namespace qv
