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

struct GameSession::Impl {
    Impl(const AppOptions& o, Backend& b) : opt(o), backend(b) {}
    const AppOptions opt;
    Backend& backend;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PhysicsSystem> physics;
    std::unique_ptr<NavSystem> nav;
    // The autoplay bot plays through the same input paths as a player: it
    // pushes its input after the backend's events, before the frame.
    std::unique_ptr<Autoplay> bot;
    std::unique_ptr<TapScript> taps;
    int exitCode = 0;
    int frame = 0;
    double realElapsed = 0;
    bool chapterPending = false;
    bool openPending = false;
    bool audioOpen = false;
    bool started = false;
    bool finished = false;
};

GameSession::GameSession(const AppOptions& opt, Backend& backend)
    : m_(std::make_unique<Impl>(opt, backend)) {}

GameSession::~GameSession() = default;

double GameSession::realElapsed() const {
    return m_->realElapsed;
}

bool GameSession::Start() {
    const AppOptions& opt = m_->opt;
    Backend& backend = m_->backend;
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
        m_->exitCode = 1;
        return false;
    }

    OpenAudioOutput(backend.headless());
    m_->audioOpen = true;
    DrawEffects(!backend.headless());
    m_->engine = std::make_unique<Engine>();
    m_->physics = std::make_unique<PhysicsSystem>(*m_->engine, GameLayerMatrix());
    m_->nav = std::make_unique<NavSystem>(*m_->engine);
    ui::InstallEventSystem(*m_->engine);
    const std::string first = opt.scene.empty() ? "splash" : opt.scene;
    if (!m_->engine->scenes().LoadNow(first)) {
        log::Error("cannot load the first scene " + first);
        m_->exitCode = 1;
        return false;
    }
    if (opt.autoplay > 0)
        m_->bot = std::make_unique<Autoplay>(opt.autoplay, opt.autoplayMode, opt.autoplayStop);
    if (!opt.taps.empty()) m_->taps = std::make_unique<TapScript>(opt.taps);
    m_->chapterPending = opt.chapter > 0;
    m_->openPending = !opt.open.empty();
    m_->started = true;
    return true;
}

bool GameSession::Step() {
    Impl& m = *m_;
    const AppOptions& opt = m.opt;
    Backend& backend = m.backend;
    Engine& engine = *m.engine;
    if (opt.frames >= 0 && m.frame >= opt.frames) return false;
    if (opt.seconds >= 0 && m.realElapsed >= opt.seconds - 1e-6) return false;
    if (!backend.PumpEvents() || engine.quitRequested()) return false;
    ++m.frame;
    if (m.taps && !m.taps->Step()) m.exitCode = 1;
    if (m.bot && !m.bot->Step()) {
        m.exitCode = m.bot->exitCode();
        return false;
    }
    if (m.chapterPending && Main::startupState == 0) {
        m.chapterPending = false;
        if (!BeginChapterFromCommandLine(opt.chapter, opt.chapterMode)) {
            log::Error("chapter " + std::to_string(opt.chapter) + " cannot start");
            m.exitCode = 1;
            return false;
        }
    }
    if (m.openPending && Main::startupState == 0) {
        m.openPending = false;
        if (opt.open == "settings") UISettingScreen::Open();
    }
    float dt = backend.NextFrameDt(engine.clock().targetFrameRate());
    engine.Frame(dt);
    m.realElapsed += dt;
    backend.Present();
    if (Main::startupState == 1) {
        // The failure notice stays up in a window; a headless run ends.
        if (backend.headless()) {
            std::cout << Main::startupError << std::endl;
            m.exitCode = 1;
            return false;
        }
    }
    return true;
}

int GameSession::Finish() {
    Impl& m = *m_;
    if (m.finished) return m.exitCode;
    m.finished = true;
    if (!m.started) {
        if (m.audioOpen) CloseAudioOutput();
        return m.exitCode;
    }
    if (!m.opt.screenshot.empty() && !m.backend.SaveScreenshot(m.opt.screenshot)) {
        log::Error("no frame to save as " + m.opt.screenshot);
        if (m.exitCode == 0) m.exitCode = 1;
    }
    m.engine->Quit();
    Prefs::Get().Save();
    CloseAudioOutput();
    if (m.exitCode == 0 && Main::startupState != 0 && m.backend.headless()) {
        log::Error("the run ended before start-up completed");
        m.exitCode = 1;
    }
    return m.exitCode;
}

int RunGame(const AppOptions& opt, Backend& backend) {
    GameSession session(opt, backend);
    if (session.Start())
        while (session.Step()) {
        }
    return session.Finish();
}

}  // namespace qv
