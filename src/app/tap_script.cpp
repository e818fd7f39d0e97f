#include "app/tap_script.h"

#include <charconv>
#include <iostream>

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "shell/main.h"

namespace qv {

namespace {
bool Shown(GameObject* g) {
    return g && g->activeInHierarchy() && !g->destroyed();
}

std::string PathOf(GameObject* g) {
    std::string p = g->name();
    for (GameObject* u = g->parent(); u; u = u->parent()) p = u->name() + "/" + p;
    return p;
}

bool EndsWith(const std::string& path, const std::string& name) {
    if (path.size() < name.size()) return false;
    if (path.compare(path.size() - name.size(), name.size(), name) != 0) return false;
    return path.size() == name.size() || path[path.size() - name.size() - 1] == '/';
}

GameObject* Find(GameObject* root, const std::string& name, bool anyWidget) {
    if (!Shown(root)) return nullptr;
    const bool pressable = root->GetComponent<Button>() || root->GetComponent<Toggle>() ||
                           (anyWidget && root->GetComponent<RectTransform>());
    if (pressable && EndsWith(PathOf(root), name)) return root;
    for (GameObject* c : root->children())
        if (GameObject* f = Find(c, name, anyWidget)) return f;
    return nullptr;
}

// "NAME@DX": a drag of DX screen pixels (right when positive) across NAME.
bool SplitDrag(const std::string& entry, std::string& name, float& dx) {
    const auto at = entry.rfind('@');
    if (at == std::string::npos || at == 0) return false;
    const std::string n = entry.substr(at + 1);
    auto r = std::from_chars(n.data(), n.data() + n.size(), dx);
    if (r.ec != std::errc() || r.ptr != n.data() + n.size()) return false;
    name = entry.substr(0, at);
    return true;
}
}  // namespace

bool TapScript::Step() {
    if (done() || Main::startupState != 0) return true;
    if (--wait_ > 0) return true;
    wait_ = kFramesApart;
    std::string name = names_[next_];
    float dx = 0;
    const bool drag = SplitDrag(names_[next_], name, dx);
    GameObject* target = nullptr;
    for (GameObject* r : Engine::Get().Roots())
        if ((target = Find(r, name, drag))) break;
    auto* rt = target ? target->GetComponent<RectTransform>() : nullptr;
    if (!rt) {
        std::cout << "tap: no shown button " << name << std::endl;
        next_ = names_.size();
        return false;
    }
    Vec2 c[4];
    rt->GetCanvasCorners(c);
    const Vec2 px = ui::CanvasToScreen((c[0] + c[2]) * 0.5f, ui::ReferenceOf(rt));
    input::Push({PointerEvent::Down, kPointer, px});
    if (drag) {
        // The finger moves in steps, as a swipe does, and lifts at the end.
        constexpr int kSteps = 6;
        for (int i = 1; i <= kSteps; ++i)
            input::Push({PointerEvent::Move, kPointer, px + Vec2(dx * float(i) / kSteps, 0)});
        input::Push({PointerEvent::Up, kPointer, px + Vec2(dx, 0)});
        std::cout << "drag: " << PathOf(target) << " by " << dx << std::endl;
    } else {
        input::Push({PointerEvent::Up, kPointer, px});
        std::cout << "tap: " << PathOf(target) << std::endl;
    }
    ++next_;
    return true;
}

}  // namespace qv
