/*
 * Keeps its object across scene loads, because the routine it starts must outlive the scene change
 * to report a failed launcher load.
 */
#include "shell/splash.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace qv {

void Splash::Start() {
    Engine::Get().DontDestroyOnLoad(gameObject());
    StartRoutine(LoadLauncher());
}

Routine Splash::LoadLauncher() {
    load = Engine::Get().scenes().LoadAsync(LauncherScene);
    while (!load->isDone) co_await next_frame();
    if (load->failed) log::Error(std::string("cannot load the scene ") + LauncherScene);
}

}  // namespace qv
