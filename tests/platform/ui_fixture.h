#pragma once
// A small widget world for the toolkit tests: an engine, a screen size and
// helpers that build rectangles in code.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"

namespace qv::testing {

class UiWorld : public ::testing::Test {
  protected:
    void SetUp() override {
        screen::Set(1080, 1920);
        screen::SetSafeArea({});
        canvas = engine.Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        screen::Set(1080, 1920);
        screen::SetSafeArea({});
    }
    // A rectangle of `size` centred at `pos` (from the parent's centre).
    GameObject* Rect(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                     bool image = true) {
        GameObject* g = engine.Create(name, parent ? parent : canvas);
        auto* rt = g->AddComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        if (image) g->AddComponent<Image>();
        return g;
    }
    static RectTransform* RT(GameObject* g) { return g->GetComponent<RectTransform>(); }
    // A vertical list: a view of `size` centred at `pos`, its content
    // `contentHeight` tall and hanging from the view's top.
    struct List {
        GameObject* view;
        GameObject* content;
        ScrollView* sv;
    };
    List VerticalList(Vec2 pos, Vec2 size, float contentHeight) {
        GameObject* view = Rect("View", nullptr, pos, size);
        GameObject* content = Rect("Content", view, Vec2(0), Vec2(size.x, contentHeight));
        RT(content)->anchorMin = {0, 1};
        RT(content)->anchorMax = {1, 1};
        RT(content)->pivot = {0.5f, 1};
        RT(content)->sizeDelta = {0, contentHeight};
        auto* sv = view->AddComponent<ScrollView>();
        sv->content = RT(content);
        return {view, content, sv};
    }
    void Tap(Vec2 p, int id = -1) {
        es.Process({PointerEvent::Down, id, p});
        es.Process({PointerEvent::Up, id, p});
    }

    Engine engine;
    EventSystem es;
    GameObject* canvas = nullptr;
};

}  // namespace qv::testing
