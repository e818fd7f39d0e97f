#include "app/tap_script.h"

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

GameObject* Find(GameObject* root, const std::string& name) {
    if (!Shown(root)) return nullptr;
    if ((root->GetComponent<Button>() || root->GetComponent<Toggle>()) &&
        EndsWith(PathOf(root), name))
        return root;
    for (GameObject* c : root->children())
        if (GameObject* f = Find(c, name)) return f;
    return nullptr;
}
}  // namespace

bool TapScript::Step() {
    if (done() || Main::startupState != 0) return true;
    if (--wait_ > 0) return true;
    wait_ = kFramesApart;
    const std::string& name = names_[next_];
    GameObject* target = nullptr;
    for (GameObject* r : Engine::Get().Roots())
        if ((target = Find(r, name))) break;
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
    input::Push({PointerEvent::Up, kPointer, px});
    std::cout << "tap: " << PathOf(target) << std::endl;
    ++next_;
    return true;
}

}  // namespace qv
