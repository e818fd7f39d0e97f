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
    void Tap(Vec2 p, int id = -1) {
        es.Process({PointerEvent::Down, id, p});
        es.Process({PointerEvent::Up, id, p});
    }

    Engine engine;
    EventSystem es;
    GameObject* canvas = nullptr;
};

}  // namespace qv::testing
