#include "app/app.h"

#include <filesystem>
#include <iostream>
#include <memory>

#include "app/autoplay.h"
#include "app/composition_root.h"
#include "app/tap_script.h"
#include "app/wire_audio.h"
#include "app/wire_effects.h"
#include "app/wire_services.h"
#include "battle/run/chapter_sd.h"
#include "battle/run/chapter_start.h"
#include "combat/game_layers.h"
#include "persist/profile/role.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_components.h"
#include "platform/physics/physics_components.h"
#include "platform/ui/event_system.h"
#include "progression/menu/main_view.h"
#include "shell/main.h"
#include "ui/settings/ui_setting_screen.h"

namespace qv {

namespace {
// --chapter: starts a chapter once start-up is ready, as the chapter panel's
// begin button will. False when it cannot start.
bool BeginChapterFromCommandLine(int chapter, int mode) {
    Role::CurMode = mode;
    if (mode != 0 && !ChapterSD::Load(mode)) return false;
    std::string err;
    if (!ChapterRun::CanStart(chapter, &err)) return false;
    if (!ChapterRun::Begin(chapter, [] { return true; })) return false;
    MainView::Show(false);  // the run is on; the menu comes back when it ends
    return true;
}

std::string ExeResDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "res";
    return (exe.parent_path().parent_path() / "res").string();
}
}  // namespace

int RunGame(const AppOptions& opt, Backend& backend) {
    paths::SetDevMode(opt.dev);
    if (!opt.dataDir.empty()) paths::SetDataDir(opt.dataDir);
    if (paths::ResourceDir().empty()) paths::SetResourceDir(ExeResDir());
    Prefs::Get().Reload();
    rnd::Seed(opt.seed);
    SetServicesOptions({opt.configUrl, opt.analyticsFile});
    BuildCompositionRoot();
    if (opt.dev)
        for (const std::string& name : UnprovidedSeams()) log::Info("dev: nobody provides " + name);

    BackendConfig cfg;
    cfg.fixedDt = opt.fixedDt;
    if (opt.width > 0) {
        cfg.width = opt.width;
        cfg.height = opt.height;
    } else if (!backend.headless()) {
        cfg.width = 540;
        cfg.height = 960;
    }
    if (!backend.Init(cfg)) {
        log::Error("cannot start the display");
        return 1;
    }

    OpenAudioOutput(backend.headless());
    DrawEffects(!backend.headless());
    Engine engine;
    PhysicsSystem physics(engine, GameLayerMatrix());
    NavSystem nav(engine);
    ui::InstallEventSystem(engine);
    const std::string first = opt.scene.empty() ? "splash" : opt.scene;
    if (!engine.scenes().LoadNow(first)) {
        log::Error("cannot load the first scene " + first);
        return 1;
    }
    int exitCode = 0;
    double realElapsed = 0;
    // The autoplay bot plays through the same input paths as a player: it
    // pushes its input after the backend's events, before the frame.
    std::unique_ptr<Autoplay> bot;
    if (opt.autoplay > 0)
        bot = std::make_unique<Autoplay>(opt.autoplay, opt.autoplayMode, opt.autoplayStop);
    std::unique_ptr<TapScript> taps;
    if (!opt.taps.empty()) taps = std::make_unique<TapScript>(opt.taps);
    std::function<bool()> hook = opt.beforeAutoplay;
    bool chapterPending = opt.chapter > 0;
    bool openPending = !opt.open.empty();
    for (int frame = 0;; ++frame) {
        if (opt.frames >= 0 && frame >= opt.frames) break;
        if (opt.seconds >= 0 && realElapsed >= opt.seconds - 1e-6) break;
        if (!backend.PumpEvents() || engine.quitRequested()) break;
        if (taps && !taps->Step()) exitCode = 1;
        if (hook && Main::startupState == 0 && MainView::Visible()) {
            if (!hook()) hook = nullptr;
        } else if (bot && !bot->Step()) {
            exitCode = bot->exitCode();
            break;
        }
        if (chapterPending && Main::startupState == 0) {
            chapterPending = false;
            if (!BeginChapterFromCommandLine(opt.chapter, opt.chapterMode)) {
                log::Error("chapter " + std::to_string(opt.chapter) + " cannot start");
                exitCode = 1;
                break;
            }
        }
        if (openPending && Main::startupState == 0) {
            openPending = false;
            if (opt.open == "settings") UISettingScreen::Open();
        }
        float dt = backend.NextFrameDt(engine.clock().targetFrameRate());
        engine.Frame(dt);
        realElapsed += dt;
        backend.Present();
        if (Main::startupState == 1) {
            // The failure notice stays up in a window; a headless run ends.
            if (backend.headless()) {
                std::cout << Main::startupError << std::endl;
                exitCode = 1;
                break;
            }
        }
    }
    if (!opt.screenshot.empty() && !backend.SaveScreenshot(opt.screenshot)) {
        log::Error("no frame to save as " + opt.screenshot);
        if (exitCode == 0) exitCode = 1;
    }
    engine.Quit();
    Prefs::Get().Save();
    CloseAudioOutput();
    if (exitCode == 0 && Main::startupState != 0 && backend.headless()) {
        log::Error("the run ended before start-up completed");
        exitCode = 1;
    }
    return exitCode;
}

}  // namespace qv
