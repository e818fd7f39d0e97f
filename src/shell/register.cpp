/*
 * Adds the engine's component types and then the shell's to the one component registry.
 */
#include "shell/register.h"

#include "platform/core/component_registry.h"
#include "platform/core/render_components.h"
#include "platform/ui/rect_transform.h"
#include "shell/audio_mgr.h"
#include "shell/fx/fx_counter.h"
#include "shell/fx/fx_life.h"
#include "shell/main.h"
#include "shell/res_mgr.h"
#include "shell/small_components.h"
#include "shell/splash.h"
#include "shell/static_data_mgr.h"
#include "shell/timers.h"

namespace qv {

void RegisterShellComponents() {
    RegisterEngineComponents();
    auto& r = ComponentRegistry::Get();
    r.Add<RectTransform>();
    r.Add<Main>();
    r.Add<AudioMgr>();
    r.Add<Splash>();
    r.Add<StaticDataMgr>();
    r.Add<ResMgr>();
    // This is the component, not the nested Main::Timer, which is a plain struct and needs no
    // entry.
    r.Add<Timer>();
    r.Add<TimerDestroy>();
    r.Add<TimerHide>();
    // FxPlayer has no entry beside these, because it is an EffectsOut provider and not a
    // Component.
    r.Add<FxLife>();
    r.Add<FxCounter>();
    r.Add<FxFlight>();
    r.Add<IgnoreScale>();
    r.Add<ResetTrailEffPos>();
    r.Add<ManualBatch>();
    r.Add<UIScale>();
    r.Add<UISafeArea>();
    r.Add<UICanvas>();
}

}  // namespace qv
