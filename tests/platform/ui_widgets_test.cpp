// Widget behaviour without a window: fill geometry, text layout and markup,
// sliders, camera math, particle bursts, the keyboard stick, and screens
// loaded as templates.
#include <cmath>

#include "platform/core/component_registry.h"
#include "platform/core/render_components.h"
#include "platform/core/resources.h"
#include "platform/ui/camera_math.h"
#include "platform/ui/keyboard_stick.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tree.h"
#include "platform/ui/world_widgets.h"
#include "ui_fixture.h"

namespace qv::testing {
namespace {

// Sums triangle areas as half the absolute cross product, so winding does not matter, while
// overlapping triangles count twice and show up as too much area. The bounds of all points are
// optional extras.
float Area(const std::vector<Vec2>& t, Vec2* lo = nullptr, Vec2* hi = nullptr) {
    float a = 0;
    // The box starts inside out so the first point replaces both corners. With no points lo stays
    // at 1e9 and hi at -1e9.
    Vec2 mn(1e9f), mx(-1e9f);
    // Adding 2 to i instead of subtracting it from the unsigned size keeps an empty list from
    // wrapping round.
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        Vec2 u = t[i + 1] - t[i], v = t[i + 2] - t[i];
        a += std::fabs(u.x * v.y - u.y * v.x) / 2;
    }
    for (auto p : t) mn = glm::min(mn, p), mx = glm::max(mx, p);
    if (lo) *lo = mn;
    if (hi) *hi = mx;
    return a;
}

// The visible part is measured in the unit square, where the whole image has area 1. Area and
// bounds are both checked because neither is enough: a radial eighth and a radial quarter from the
// top have the same bounds.
TEST(UiFill, VisibleAreaMatchesFillAmount) {
    struct Case {
        const char* method;
        // For the straight methods 0 fills from the low edge and 1 from the high edge: a quarter
        // from origin 1 covers x 0.75 to 1.
        int origin;
        float amount, area;
        Vec2 lo, hi;  // bounds of the visible part
    };
    // A radial 0.125 ends at the upper right corner, leaving the triangle (0.5, 0.5), (0.5, 1),
    // (1, 1) with area 0.125. Amounts below 0 and NaN show nothing, and amounts above 1 show the
    // whole image.
    const Case cases[] = {
        {"none", 0, 0.3f, 1, {0, 0}, {1, 1}},
        {"horizontal", 0, 0.25f, 0.25f, {0, 0}, {0.25f, 1}},
        {"horizontal", 1, 0.25f, 0.25f, {0.75f, 0}, {1, 1}},
        {"vertical", 0, 0.6f, 0.6f, {0, 0}, {1, 0.6f}},
        {"vertical", 1, 0.6f, 0.6f, {0, 0.4f}, {1, 1}},
        {"radial", 0, 0.25f, 0.25f, {0.5f, 0.5f}, {1, 1}},  // top to right, clockwise
        {"radial", 0, 0.125f, 0.125f, {0.5f, 0.5f}, {1, 1}},
        {"radial", 0, 0.625f, 0.625f, {0, 0}, {1, 1}},  // to a corner: area follows the angle
        {"radial", 0, 1, 1, {0, 0}, {1, 1}},
        {"horizontal", 0, -2, 0, {0, 0}, {0, 0}},
        {"horizontal", 0, NAN, 0, {0, 0}, {0, 0}},
        {"horizontal", 0, 7, 1, {0, 0}, {1, 1}},
    };
    Engine e;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.amount));
        // Each row gets a fresh Image, so nothing carries over, and the radial rows rely on the
        // default clockwise direction.
        auto* img = e.Create("I")->AddComponent<Image>();
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        std::vector<Vec2> tris;
        img->FillTriangles(tris);
        Vec2 lo, hi;
        EXPECT_NEAR(Area(tris, &lo, &hi), c.area, 1e-4);
        // A row with no visible area may yield no points at all, and then lo and hi hold only
        // their start values.
        if (c.area > 0) {
            EXPECT_NEAR(lo.x, c.lo.x, 1e-4);
            EXPECT_NEAR(lo.y, c.lo.y, 1e-4);
            EXPECT_NEAR(hi.x, c.hi.x, 1e-4);
            EXPECT_NEAR(hi.y, c.hi.y, 1e-4);
        }
    }
    // Counter-clockwise a quarter turns from the top to the left.
    auto* img = e.Create("I")->AddComponent<Image>();
    img->fillMethod = "radial";
    img->fillAmount = 0.25f;
    img->fillClockwise = false;
    std::vector<Vec2> tris;
    img->FillTriangles(tris);
    Vec2 lo, hi;
    Area(tris, &lo, &hi);
    // The quarter now covers x 0 to 0.5, the mirror of the clockwise row, which covers 0.5 to 1.
    EXPECT_NEAR(hi.x, 0.5f, 1e-4);
    EXPECT_NEAR(lo.x, 0, 1e-4);
}

TEST(UiText, MarkupBreaksAndWrap) {
    Color white{1, 1, 1, 1};
    // Tags yield no characters, so five remain: white a, red b, half transparent green c, red d
    // and white e. Closing a tag returns to the colour around it, not to the base colour.
    auto chars =
        ui::ParseMarkup("a<color=#ff0000>b<color=#00ff0080>c</color>d</color>e", white, true);
    ASSERT_EQ(chars.size(), 5u);
    EXPECT_EQ(chars[1].color.r, 1.f);
    EXPECT_EQ(chars[1].color.g, 0.f);
    EXPECT_NEAR(chars[2].color.a, 128 / 255.f, 1e-6);
    EXPECT_EQ(chars[3].color.g, 0.f);  // back to red after the inner close
    EXPECT_EQ(chars[4].color.g, 1.f);
    // Malformed or unknown tags, and markup with rich text off, stay as text.
    EXPECT_EQ(ui::ParseMarkup("<color=red>x</color>", white, true).size(), 20u);
    // All eight characters are kept, the tag letters and brackets included.
    EXPECT_EQ(ui::ParseMarkup("<b>x</b>", white, true).size(), 8u);
    EXPECT_EQ(ui::ParseMarkup("<color=#ff0000>x", white, false).size(), 16u);
    // The first three bytes form one code point. 0xff can never occur in UTF-8, so it becomes the
    // replacement character instead of ending the decoding.
    EXPECT_EQ(ui::DecodeUtf8("\xe6\xb8\xb2\xff"), std::u32string(U"\u6e32\ufffd"));

    // Fixed advance: half the size per Latin letter, the full size per CJK one.
    TextLayout one = ui::LayoutText("abcd", 20, 1, 0, white, true);
    // Four letters at half of size 20 are 4 x 10 = 40. The width argument of 0 means no wrapping.
    EXPECT_FLOAT_EQ(one.width, 40);
    EXPECT_FLOAT_EQ(ui::LayoutText("渲染", 20, 1, 0, white, true).width, 40);
    TextLayout lines = ui::LayoutText("ab\ncd", 20, 1, 0, white, true);
    EXPECT_EQ(lines.lines.size(), 2u);
    // Each line is 24 high at size 20, a factor of 1.2.
    EXPECT_FLOAT_EQ(lines.height, 2 * 24);
    // Word wrap at 60 units (6 letters): "hello world" breaks at the space.
    TextLayout w = ui::LayoutText("hello world", 20, 1, 60, white, true);
    // The text needs 11 x 10 = 110 units. The space at the break is dropped from the second line,
    // which holds just the five letters of "world" and starts at x 0.
    ASSERT_EQ(w.lines.size(), 2u);
    EXPECT_EQ(w.lines[1].chars.size(), 5u);
    EXPECT_FLOAT_EQ(w.lines[1].x[0], 0);
    // A word longer than the line breaks inside it; CJK breaks anywhere.
    EXPECT_EQ(ui::LayoutText("abcdefghij", 20, 1, 60, white, true).lines.size(), 2u);
    // Six characters of 20 units make 120, so three fit on each line of 60.
    EXPECT_EQ(ui::LayoutText("渲染渲染渲染", 20, 1, 60, white, true).lines.size(), 2u);

    Engine e;
    auto* t = e.Create("T")->AddComponent<Text>();
    t->text = "ab";
    t->fontSize = 20;
    t->alignment = "lower_right";
    Rect2 r{{-100, -50}, {100, 50}};
    TextLayout L = t->Layout(r);
    // The layout is reused for both alignments below; only the factors passed to LineOrigin
    // change.
    Vec2 o = Text::LineOrigin(L, 0, r, t->alignFactors());
    // "ab" is 20 wide, so right alignment starts it at 80.
    EXPECT_FLOAT_EQ(o.x, 100 - 20);
    EXPECT_FLOAT_EQ(o.y, -50);
    t->alignment = "upper_left";
    o = Text::LineOrigin(L, 0, r, t->alignFactors());
    EXPECT_FLOAT_EQ(o.x, -100);
    // The origin is the lower edge of the line, so a 24 high line touching the top at 50 starts at
    // 26.
    EXPECT_FLOAT_EQ(o.y, 50 - 24);
}

using UiSlider = UiWorld;
// Drives the slider first through pointer events and then through SetValue, checking that the
// value, the callback and the width of the fill agree.
TEST_F(UiSlider, PointerSetsClampedValueAndMovesFill) {
    GameObject* g = Rect("Slider", nullptr, Vec2(0), Vec2(400, 40));
    GameObject* fill = Rect("Fill", g, Vec2(0), Vec2(0));
    auto* s = g->AddComponent<Slider>();
    s->minValue = 10;
    s->maxValue = 20;
    s->fillRect = RT(fill);
    std::vector<float> seen;
    s->SetOnValueChanged([&](float v) { seen.push_back(v); });
    // The slider spans x 340..740 on screen.
    es.Process({PointerEvent::Down, 0, {440, 960}});
    es.Process({PointerEvent::Move, 0, {900, 960}});  // drag beyond the end
    es.Process({PointerEvent::Up, 0, {900, 960}});
    // x 440 is 100 of 400 units along, a quarter of the range 10..20, which gives 12.5. The drag
    // past 740 clamps to 20, and the release at the same point reports nothing more.
    EXPECT_EQ(seen, (std::vector<float>{12.5f, 20}));
    Vec2 q[4];
    RT(fill)->GetCanvasCorners(q);
    // Corners 0 and 2 are opposite, so their difference is the size of the fill: the full 400 at
    // the maximum.
    EXPECT_NEAR(q[2].x - q[0].x, 400, 1e-3);
    // A NaN must not stick in the value: the 5 that follows still clamps to the minimum of 10.
    s->SetValue(NAN);
    s->SetValue(5);
    EXPECT_EQ(s->value, 10);
    s->wholeNumbers = true;
    s->SetValue(13.6f);
    EXPECT_EQ(s->value, 14);
    RT(fill)->GetCanvasCorners(q);
    // 13.6 rounds to 14, which is (14 - 10) / 10 = 0.4 of the range, so the fill is 0.4 x 400 =
    // 160 wide.
    EXPECT_NEAR(q[2].x - q[0].x, 160, 1e-3);
    EXPECT_NEAR(q[2].y - q[0].y, 40, 1e-3);
}

TEST(UiCamera, WorldToScreenAndBack) {
    screen::Set(1080, 1920);
    Engine e;
    GameObject* g = e.Create("Cam");
    // The last check passes neither a view nor a camera, so it depends on this tagged camera and
    // on the global screen size set above.
    g->setTag("MainCamera");
    auto* cam = g->AddComponent<Camera>();
    cam->fieldOfView = 60;
    g->transform().setPosition({0, 10, -10});
    // Looking straight at the world origin puts that point at the centre of the screen, (540,
    // 960).
    g->transform().LookAt({0, 0, 0});
    CameraView v = MakeCameraView(*cam, 1080, 1920);
    Vec2 s;
    ASSERT_TRUE(WorldToScreen(v, {0, 0, 0}, s));
    EXPECT_NEAR(s.x, 540, 1e-2);
    EXPECT_NEAR(s.y, 960, 1e-2);
    // Right in the world is right on screen; farther along +z is higher up.
    ASSERT_TRUE(WorldToScreen(v, {1, 0, 0}, s));
    EXPECT_GT(s.x, 540);
    ASSERT_TRUE(WorldToScreen(v, {0, 0, 3}, s));
    EXPECT_GT(s.y, 960);
    // The point lies exactly on the camera's axis, so a plain perspective divide would put it at
    // the screen centre; only the return value tells it apart.
    EXPECT_FALSE(WorldToScreen(v, {0, 20, -20}, s)) << "behind the camera";
    // A point at the top edge of a 60-degree view is 30 degrees above the axis.
    Vec3 o, d;
    ScreenPointToRay(v, {540, 1920}, o, d);
    // The arc cosine gives the angle only because both directions have unit length.
    EXPECT_NEAR(std::acos(glm::dot(d, v.forward)) * kRad2Deg, 30, 1e-2);
    ScreenPointToRay(v, {200, 300}, o, d);
    // The ray goes down from above the ground, so d.y is not zero, and o.y + t * d.y = 0 gives t.
    // Projecting the ground point back must return the pixel the ray came from.
    float t = -o.y / d.y;  // hit the ground
    ASSERT_TRUE(WorldToScreen(v, o + d * t, s));
    EXPECT_NEAR(s.x, 200, 0.05);
    EXPECT_NEAR(s.y, 300, 0.05);
    ASSERT_TRUE(ui::WorldToScreen({0, 0, 0}, s));
    EXPECT_NEAR(s.y, 960, 1e-2);
}

TEST(UiWorldWidgets, ParticleBurstIsRepeatableAndFades) {
    Engine e;
    auto make = [&] {
        auto* b = e.Create("Burst")->AddComponent<ParticleBurst>();
        b->count = 8;
        b->life = 1;
        return b;
    };
    // Two bursts with equal settings must match particle for particle, so their spread may not
    // depend on the instance.
    ParticleBurst *a = make(), *b = make();
    e.Frame(0.5f);
    std::vector<ParticleBurst::Particle> pa, pb;
    a->Particles(pa);
    b->Particles(pb);
    ASSERT_EQ(pa.size(), 8u);
    for (size_t i = 0; i < pa.size(); ++i) {
        EXPECT_EQ(pa[i].pos, pb[i].pos);
        // Half of the one second life has passed, so half of the opacity is left.
        EXPECT_NEAR(pa[i].color.a, 0.5f, 1e-5);
        EXPECT_GT(glm::length(pa[i].pos), 0.1f) << "particles spread out";
    }
    // The total is now 1.1 seconds, past the life of 1.
    e.Frame(0.6f);
    pa.clear();
    a->Particles(pa);
    EXPECT_TRUE(pa.empty());
    EXPECT_TRUE(a->finished());
}

TEST(UiInput, KeyboardStickFromArrowsAndWasd) {
    struct Case {
        std::vector<Key> held;
        Vec2 want;
    };
    // Diagonals are scaled to length 1, so each part is the root of one half, about 0.707. S and
    // Down together count once: counted twice, they would tilt the stick to about (-0.45, -0.89).
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {{}, {0, 0}},
        {{Key::Right}, {1, 0}},
        {{Key::A}, {-1, 0}},
        {{Key::W, Key::D}, {d, d}},
        {{Key::Up, Key::Down}, {0, 0}},
        {{Key::Left, Key::S, Key::Down}, {-d, -d}},
    };
    for (const Case& c : cases) {
        // Key state is global, so keys held by the row before would add to this one.
        input::ReleaseAll();
        for (Key k : c.held) input::SetKey(k, true);
        Vec2 v = input::KeyboardStick();
        EXPECT_NEAR(v.x, c.want.x, 1e-6);
        EXPECT_NEAR(v.y, c.want.y, 1e-6);
    }
    input::ReleaseAll();
    input::BeginFrame();
}

TEST(UiTemplates, ScreensLoadAsTemplates) {
    // The template names its component types as strings, so the types are registered before it is
    // instantiated.
    RegisterEngineComponents();
    RegisterUiComponents();
    // The toggle sits on Check but names its graphic "Check/Mark", a path that starts below the
    // screen's root. Mark is inactive in the template, so finding it active later proves that isOn
    // was applied.
    TemplateRes tpl{"UI/test", Json::parse(R"({
        "name": "Screen",
        "components": [ { "type": "RectTransform" }, { "type": "Canvas", "sortingOrder": 3 } ],
        "children": [
          { "name": "Ok", "components": [
              { "type": "RectTransform", "size": [200, 80] },
              { "type": "Image", "color": "#ff0000ff", "fillMethod": "horizontal", "fillAmount": 0.5 },
              { "type": "Button", "interactable": false } ],
            "children": [ { "name": "Label", "components": [
              { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
              { "type": "Text", "text": "OK", "fontSize": 40, "alignment": "upper_left" } ] } ] },
          { "name": "Check", "components": [
              { "type": "RectTransform" }, { "type": "Toggle", "isOn": true, "graphic": "Check/Mark" } ],
            "children": [ { "name": "Mark", "active": false, "components": [ { "type": "RectTransform" } ] } ] }
        ] })")};
    screen::Set(1080, 1920);
    Engine e;
    GameObject* s = e.Instantiate(tpl);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetComponent<Canvas>()->sortingOrder, 3);
    auto* img = s->Find("Ok")->GetComponent<Image>();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->fill(), FillMethod::Horizontal);
    EXPECT_EQ(img->color.g, 0.f);
    EXPECT_FALSE(s->Find("Ok")->GetComponent<Button>()->interactable);
    EXPECT_EQ(s->Find("Ok/Label")->GetComponent<Text>()->text, "OK");
    EXPECT_TRUE(s->Find("Check/Mark")->activeSelf()) << "the toggle shows its mark when on";
    // The point is the screen centre, inside the 200 x 80 button. The button takes the hit
    // although it is not interactable and although Label stretches over it.
    EXPECT_EQ(ui::Raycast({540, 960}), s->Find("Ok"));
}

}  // namespace
}  // namespace qv::testing
