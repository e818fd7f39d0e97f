/*
 * Resolves a path under a root object to one target and changes its text, colour, sprite,
 * visibility or click handler. The path-based calls go through At, which gives null for a null
 * root, and a null target ends the call without effect. OnClick alone creates what it needs,
 * adding a Button where there is none. FitScreenInto works directly on the two objects it is
 * given, while Hex and Icon only turn strings into a colour or a sprite path.
 */
#include "progression/bag/widgets.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/sound_out.h"

namespace qv::wid {

GameObject* At(GameObject* go, std::string_view path) {
    if (!go) return nullptr;
    return path.empty() ? go : go->Find(path);
}

void Text(GameObject* go, std::string_view path, const std::string& text) {
    if (GameObject* g = At(go, path))
        if (auto* t = g->GetComponent<qv::Text>()) t->SetText(text);
}

void TextColor(GameObject* go, std::string_view path, const Color& c) {
    if (GameObject* g = At(go, path))
        if (auto* t = g->GetComponent<qv::Text>()) t->color = c;
}

void Sprite(GameObject* go, std::string_view path, const std::string& sprite) {
    if (GameObject* g = At(go, path))
        if (auto* i = g->GetComponent<Image>()) i->SetSprite(sprite);
}

void Show(GameObject* go, std::string_view path, bool on) {
    if (GameObject* g = At(go, path); g && g->activeSelf() != on) g->SetActive(on);
}

void OnClick(GameObject* go, std::string_view path, std::function<void()> fn, Sound sound) {
    GameObject* g = At(go, path);
    if (!g) return;
    auto* b = g->GetComponent<Button>();
    if (!b) b = g->AddComponent<Button>();
    // The sound player is looked up at each click, so one registered after the wiring is still
    // used, and fn runs even when there is none.
    b->SetOnClick([fn = std::move(fn), sound] {
        if (SoundOut* out = Seam<SoundOut>::get()) {
            if (sound == Sound::button) out->PlayButton();
            if (sound == Sound::page) out->PlayPage();
        }
        fn();
    });
}

void ClearClick(GameObject* go, std::string_view path) {
    if (GameObject* g = At(go, path))
        if (auto* b = g->GetComponent<Button>()) b->ClearOnClick();
}

Color Hex(std::string_view s) {
    if (s.size() != 9 || s[0] != '#') return Color{};
    auto byte = [&](size_t i) {
        // "#ff8000ff" gives 255/255 = 1, 128/255 = about 0.5, 0 and 1.
        return float(std::strtol(std::string(s.substr(i, 2)).c_str(), nullptr, 16)) / 255.f;
    };
    return Color{byte(1), byte(3), byte(5), byte(7)};
}

void FitScreenInto(GameObject* screen, GameObject* page) {
    auto* rt = screen ? screen->GetComponent<RectTransform>() : nullptr;
    auto* pr = page ? page->GetComponent<RectTransform>() : nullptr;
    if (!rt || !pr) return;
    const Vec2 size = pr->rect().size();
    if (size.x <= 0 || size.y <= 0) return;
    // The cap of 1 lets the screen shrink but not grow: a page of 1080 x 1440 gives min(1, 0.75) =
    // 0.75, drawn as 810 x 1440.
    const float s = std::min(1.f, std::min(size.x / 1080.f, size.y / 1920.f));
    rt->anchorMin = rt->anchorMax = Vec2(0.5f, 0.5f);
    rt->anchoredPosition = Vec2(0);
    rt->sizeDelta = Vec2(1080, 1920);
    screen->transform().setLocalScale(Vec3(s, s, 1));
    for (GameObject* c : page->children())
        if (c != screen && c->activeSelf()) c->SetActive(false);
}

std::string Icon(const std::string& cell) {
    if (cell.empty()) return cell;
    Resources& r = Resources::Get();
    // The name as given wins over the one under "UI/"; if neither is a sprite, the cell is
    // returned unchanged.
    if (r.KindOf(cell) == ResKind::Sprite) return cell;
    if (r.KindOf("UI/" + cell) == ResKind::Sprite) return "UI/" + cell;
    return cell;
}

}  // namespace qv::wid
