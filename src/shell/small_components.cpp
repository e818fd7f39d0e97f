/*
 * Start-up adjustments for single objects, plus the mapping from screen pixels to canvas units and
 * a helper that builds screens. The layout code reads the screen size and, through UICanvas::inst,
 * the reference resolution.
 */
#include "shell/small_components.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/render_components.h"
#include "platform/core/screen.h"
#include "platform/ui/rect_transform.h"

namespace qv {

void IgnoreScale::Start() {
    Transform& tf = transform();
    Vec3 ps = tf.parent() ? tf.parent()->lossyScale() : Vec3(1);
    // Dividing by the parent's scale cancels it: under a parent scaled by 2, a localScale of 1 is
    // set as 0.5. A zero axis is left undivided.
    auto div = [this](float p) { return p != 0 ? localScale / p : localScale; };
    tf.setLocalScale(Vec3(div(ps.x), div(ps.y), div(ps.z)));
}

void ResetTrailEffPos::OnEnable() {
    if (auto* t = GetComponent<TrailRenderer>()) t->Clear();
}

void ManualBatch::Start() {
    if (paths::IsPhone() || Objects.empty()) return;
    for (auto& r : Objects) {
        GameObject* g = r.get();
        if (!g) continue;
        std::vector<MeshRenderer*> meshes;
        // The true argument also takes in inactive children.
        g->GetComponentsInChildren(meshes, true);
        // Marked for merged drawing where they are: moving them under this
        // object would break every lookup by path.
        for (auto* m : meshes) {
            m->batched = true;
            ++mergedCount;
        }
    }
}

void UIScale::Start() {
    float ratio = float(screen::Height()) / float(screen::Width());
    const float tall = 16.f / 9.f;
    // On 1080x2400 the ratio is 2.22, so the scale is multiplied by 0.8; at 16:9 or wider nothing
    // changes.
    if (ratio > tall) transform().setLocalScale(transform().localScale() * (tall / ratio));
}

void UISafeArea::Start() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    float refH = UICanvas::inst ? UICanvas::inst->referenceResolution.y : 1920.f;
    float h = float(screen::Height());
    SafeRect s = screen::SafeArea();
    float top = s.y + s.height;
    Vec2 om = rt->offsetMax();
    // Converts the strip above the safe area to canvas units. With h 2400, top 2300 and refH 1920,
    // the top edge moves down by 80.
    om.y = -(refH / h) * (h - top);
    rt->setOffsetMax(om);
}

UICanvas* UICanvas::inst = nullptr;
UICanvas::UICanvas() {
    inst = this;
}
UICanvas::~UICanvas() {
    if (inst == this) inst = nullptr;
}

float UICanvas::uiscale() const {
    // The larger ratio wins: 1080x2400 against 1080x1920 gives max(1, 0.8) = 1.
    return std::max(referenceResolution.x / float(screen::Width()),
                    referenceResolution.y / float(screen::Height()));
}

Vec2 UICanvas::transpos(Vec2 pos) const {
    Vec2 half(float(screen::Width()) / 2, float(screen::Height()) / 2);
    return (pos - half) * uiscale();
}

bool MakeScreen(const char* path, GameObject* parent, const char* what,
                const std::function<bool()>& made) {
    if (!Engine::Exists()) return false;
    if (!parent)
        parent =
            UICanvas::inst ? UICanvas::inst->gameObject() : Engine::Get().Find("Launcher/Canvas");
    GameObject* go = Engine::Get().Instantiate(path, parent);
    // made runs only after instantiation succeeded, so it can check what the new object set up.
    if (go && made()) return true;
    log::Error(std::string(what) + " could not be made from " + path);
    // A screen that fails its check is removed at once, not left half-built under the parent.
    if (go) Engine::Get().DestroyImmediate(go);
    return false;
}

}  // namespace qv
