/*
 * Adds the widget toolkit's component types to the shared ComponentRegistry in one call. The list
 * is kept by hand, so a new component type needs its header included here and its own Add line.
 */
#include "platform/ui/register_ui.h"

#include "platform/core/component_registry.h"
#include "platform/ui/back_key.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/drag.h"
#include "platform/ui/drop.h"
#include "platform/ui/image.h"
#include "platform/ui/modal_panel.h"
#include "platform/ui/model_view.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scene_theme.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/world_widgets.h"

namespace qv {

void RegisterUiComponents() {
    auto& r = ComponentRegistry::Get();
    // Graphic has no line: it declares no QV_COMPONENT and is just the base of Image and Text,
    // which are added themselves.
    r.Add<RectTransform>();
    r.Add<BackButton>();
    r.Add<BackKey>();
    r.Add<Canvas>();
    r.Add<SafeArea>();
    r.Add<CanvasGroup>();
    r.Add<Image>();
    r.Add<Text>();
    r.Add<Button>();
    r.Add<Toggle>();
    r.Add<Slider>();
    r.Add<ScrollBar>();
    r.Add<ScrollView>();
    r.Add<ModalPanel>();
    r.Add<RectMask>();
    r.Add<SceneTheme>();
    // PointerListener overrides no Fields, so its callbacks have to be set from code.
    r.Add<PointerListener>();
    r.Add<Drag>();
    r.Add<Drop>();
    r.Add<ModelView>();
    r.Add<WorldText>();
    r.Add<WorldBar>();
    r.Add<UnitMarker>();
    r.Add<DirectionalLight>();
    r.Add<ParticleBurst>();
}

}  // namespace qv
