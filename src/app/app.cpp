/*
 * Runs one session of the game, live, recorded or replayed. Start settles options, folders, seeds
 * and services before it boots the engine, Step plays one frame and returns false when the run
 * should end, and Finish closes the replays, settles the exit code and tears down. RunGame calls
 * them in that order, and calls Finish even when Start failed. They share one Impl, which holds
 * its own copy of the options because a replay's header can rewrite them. A logout raises a
 * file-wide flag that Step turns into another boot within the same session.
 */
#include "app/app.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>

#include "app/autoplay.h"
#include "app/composition_root.h"
#include "app/replay_run.h"
#include "app/tap_script.h"
#include "app/wire_audio.h"
#include "app/wire_effects.h"
#include "app/wire_services.h"
#include "battle/run/chapter_run.h"
#include "battle/run/chapter_sd.h"
#include "combat/game_layers.h"
#include "persist/profile/role.h"
#include "persist/storage/storage.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/core/scene_manager.h"
#include "platform/nav/nav_components.h"
#include "platform/physics/physics_components.h"
#include "platform/replay/player.h"
#include "platform/replay/recorder.h"
#include "platform/ui/event_system.h"
#include "progression/menu/main_view.h"
#include "services/config/remote_configs.h"
#include "shell/main.h"
#include "ui/settings/ui_setting_screen.h"

namespace qv {

namespace {
// --chapter: starts a chapter once start-up is ready, as the chapter panel's
// begin button will. False when it cannot start.
bool BeginChapterFromCommandLine(int chapter, int mode) {
    Role::SetCurMode(mode);
    // Mode 0 needs no table load here. The mode set above is not put back when the chapter is
    // refused.
    if (mode != 0 && !ChapterSD::Load(mode)) return false;
    std::string err;
    if (!ChapterRun::CanStart(chapter, &err)) return false;
    if (!ChapterRun::Begin(chapter, [] { return true; })) return false;
    MainView::Show(false);  // the run is on; the menu comes back when it ends
    return true;
}

// A logout asked for a new boot (see RequestFreshStart).
bool g_freshStart = false;

// Goes two levels up from the executable: /opt/g/bin/app gives /opt/g/res. When the link cannot be
// read, the result is res relative to the working folder.
std::string ExeResDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "res";
    return (exe.parent_path().parent_path() / "res").string();
}
}  // namespace

// The engine's quit request alone would end the run; the flag is what makes Step boot again
// instead.
void RequestFreshStart() {
    g_freshStart = true;
    if (Engine::Exists()) Engine::Get().RequestQuit();
}

struct GameSession::Impl {
    Impl(const AppOptions& o, Backend& b) : opt(o), backend(b) {}
    // Begins a replay: reads the file, takes its run's options and
    // restores its starting profile into a scratch data folder.
    bool StartReplay();
    // Begins a recording of the run in the data folder.
    bool StartRecording(bool drawn);
    // The closing lines of a recorded or replayed run.
    void CloseReplays();
    AppOptions opt;  // a replay's header replaces the play options
    Backend& backend;
    // Physics and navigation are built on a reference to the engine, so they are declared after
    // it: members are destroyed in reverse order, and the engine goes last.
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PhysicsSystem> physics;
    std::unique_ptr<NavSystem> nav;
    // The autoplay bot plays through the same input paths as a player: it
    // pushes its input after the backend's events, before the frame.
    std::unique_ptr<Autoplay> bot;
    std::unique_ptr<TapScript> taps;
    // The embedding program's hook (AppOptions::beforeAutoplay), until it is done.
    std::function<bool()> beforeAutoplay;
    // 2 means a replay or recording could not be set up, 1 is used for the other failures set
    // here, and a bot that stops the run supplies its own code.
    int exitCode = 0;
    int frame = 0;
    // The sum of the frame times given to the engine, not a wall-clock reading, so the seconds
    // limit follows game time.
    double realElapsed = 0;
    bool chapterPending = false;
    bool openPending = false;
    // Set as soon as the output is opened, so Finish can close it even when the boot after it
    // fails.
    bool audioOpen = false;
    bool started = false;
    bool finished = false;
    // --record and --replay.
    std::unique_ptr<replay::Recorder> recorder;
    std::unique_ptr<replay::Player> player;
    replay::Header replayHeader;
    // Whether the recorded run was drawn, taken from the header. It decides on effects in a replay
    // in place of the present backend.
    bool replayDrawn = false;
    int64_t startUtc = 0;
    std::string scratchDir;  // a replay's own data folder, removed at the end
    RunWatch watch;
    // The engine, its systems and the first scene; false (logged) when that
    // scene does not load.
    bool Boot();
};

bool GameSession::Impl::Boot() {
    // On a second boot the old systems go before the engine they refer to. The engine is reset
    // explicitly because assigning a new one would construct it while the old one was still alive.
    // On the first boot these do nothing.
    nav.reset();
    physics.reset();
    engine.reset();
    engine = std::make_unique<Engine>();
    physics = std::make_unique<PhysicsSystem>(*engine, GameLayerMatrix());
    physics->SetSeparation(GameSeparation());
    nav = std::make_unique<NavSystem>(*engine);
    ui::InstallEventSystem(*engine);
    const std::string first = opt.scene.empty() ? "splash" : opt.scene;
    if (!engine->scenes().LoadNow(first)) {
        log::Error("cannot load the first scene " + first);
        return false;
    }
    return true;
}

bool GameSession::Impl::StartReplay() {
    replay::Replay r;
    std::vector<std::string> warnings;
    std::string err;
    // The header is applied only to a file that loaded, and either step leaves its reason in err.
    if (!LoadReplay(opt.replay, opt.force, r, warnings, err) ||
        !ApplyReplayHeader(r.header, opt, replayDrawn, startUtc, err)) {
        log::Error(err);
        return false;
    }
    for (const std::string& w : warnings) std::cout << "replay: " << w << std::endl;
    // A scratch folder is made only when none was given. Otherwise scratchDir stays empty, which
    // keeps Finish from deleting the caller's folder.
    if (opt.dataDir.empty()) {
        std::error_code ec;
        auto tmp = std::filesystem::temp_directory_path(ec);
        std::string pattern =
            (tmp.empty() ? std::string("/tmp") : tmp.string()) + "/quivra-replay-XXXXXX";
        // mkdtemp replaces the X characters in place, so the string must be writable and holds the
        // real folder name afterwards.
        if (!mkdtemp(pattern.data())) {
            log::Error("cannot make a scratch data folder for the replay");
            return false;
        }
        opt.dataDir = scratchDir = pattern;
    }
    if (!RestoreProfile(r.header, opt.dataDir, err)) {
        log::Error(err);
        return false;
    }
    // The display takes the size of the first recorded frame. The size, header and frame count
    // must be read before the replay is moved into the player below.
    opt.width = r.frames.front().width;
    opt.height = r.frames.front().height;
    replayHeader = r.header;
    std::cout << "replay: " << r.frames.size() << " frames from " << opt.replay << std::endl;
    player = std::make_unique<replay::Player>(std::move(r), startUtc);
    return true;
}

bool GameSession::Impl::StartRecording(bool drawn) {
    std::string err;
    // Recording while replaying keeps the replay's header and start time, so the new file
    // describes the same run.
    if (!player) {
        startUtc = SystemUtcNow();
        if (!MakeReplayHeader(opt, drawn, startUtc, replayHeader, err)) {
            log::Error(err);
            return false;
        }
    }
    try {
        recorder = std::make_unique<replay::Recorder>(opt.record, replayHeader, !player, startUtc);
    } catch (const std::exception& e) {
        log::Error(std::string("cannot record: ") + e.what());
        return false;
    }
    return true;
}

void GameSession::Impl::CloseReplays() {
    if (!recorder && !player) return;
    const uint32_t frames = player ? player->played() : recorder->frames();
    const std::vector<std::string> lines = {watch.Line(frames), "run: saves " + SavesDigest()};
    // A parting already reported at its frame makes a comparison of the closing lines pointless.
    // They are compared only when the replay played to its end and the recording has closing
    // lines, so a run stopped early by --until is not judged by them.
    if (player && player->partedAt() > 0) {
        exitCode = 1;  // said at the frame
    } else if (player && player->done() && player->replay().end &&
               player->replay().end->lines != lines) {
        std::cout << "replay: the recording ended otherwise:";
        for (const std::string& l : player->replay().end->lines) std::cout << "\n  " << l;
        std::cout << std::endl;
        exitCode = 1;
    }
    for (const std::string& l : lines) std::cout << l << std::endl;
    if (recorder) {
        try {
            recorder->Finish(lines);
        } catch (const std::exception& e) {
            log::Error(std::string("cannot close the replay: ") + e.what());
            exitCode = 1;
        }
    }
}

GameSession::GameSession(const AppOptions& opt, Backend& backend)
    : m_(std::make_unique<Impl>(opt, backend)) {}

GameSession::~GameSession() = default;

bool GameSession::Start() {
    const AppOptions& opt = m_->opt;
    Backend& backend = m_->backend;
    if (paths::ResourceDir().empty()) paths::SetResourceDir(ExeResDir());
    // This must come before the folders, seeds and display size are used, since it rewrites them
    // in the options. opt is a reference to that copy, so the lines below see the changes.
    if (!opt.replay.empty() && !m_->StartReplay()) {
        m_->exitCode = 2;
        return false;
    }
    paths::SetDevMode(opt.dev);
    if (!opt.dataDir.empty()) paths::SetDataDir(opt.dataDir);
    const bool drawn = m_->player ? m_->replayDrawn : !backend.headless();
    if (!opt.record.empty() && !m_->StartRecording(drawn)) {
        m_->exitCode = 2;
        return false;
    }
    // The group draw is seeded for recorded and replayed runs only, so both draw from the same
    // seed.
    if (m_->recorder || m_->player) RemoteConfigs::SeedGroupDraw(opt.seed);
    Prefs::Get().Reload();
    rnd::Seed(opt.seed);
    SetServicesOptions({opt.configUrl, opt.analyticsFile});
    BuildCompositionRoot();
    if (opt.dev)
        for (const std::string& name : UnprovidedSeams()) log::Info("dev: nobody provides " + name);

    BackendConfig cfg;
    cfg.fixedDt = opt.fixedDt;
    // A given width brings its height with it. Without one, a window gets 540 by 960 and a
    // headless run keeps the defaults of BackendConfig.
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
    DrawEffects(drawn);
    // During a replay the input comes from the recording, so the backend's own is shut out.
    backend.IgnoreInput(m_->player != nullptr);
    if (!m_->Boot()) {
        m_->exitCode = 1;
        return false;
    }
    if (opt.autoplay > 0)
        m_->bot = std::make_unique<Autoplay>(opt.autoplay, opt.autoplayMode, opt.autoplayStop);
    if (!opt.taps.empty()) m_->taps = std::make_unique<TapScript>(opt.taps);
    m_->beforeAutoplay = opt.beforeAutoplay;
    m_->chapterPending = opt.chapter > 0;
    m_->openPending = !opt.open.empty();
    m_->started = true;
    return true;
}

bool GameSession::Step() {
    Impl& m = *m_;
    const AppOptions& opt = m.opt;
    Backend& backend = m.backend;
    // A negative limit means none, while 0 ends the run before its first frame.
    if (opt.frames >= 0 && m.frame >= opt.frames) return false;
    // The tolerance absorbs rounding in the summed frame times: a sum of 0.9999999 counts as 1
    // second instead of costing one more frame.
    if (opt.seconds >= 0 && m.realElapsed >= opt.seconds - 1e-6) return false;
    if (m.player && (m.player->done() || (opt.until > 0 && m.player->played() >= opt.until)))
        return false;
    // The frame opens before events are pumped and is captured after the taps and the bot have
    // acted, so input from all of them falls between the two calls.
    if (m.recorder) m.recorder->BeginFrame();
    if (!backend.PumpEvents()) return false;
    if (m.engine->quitRequested()) {
        if (!g_freshStart) return false;
        // Logout: the same process boots again, from the first scene to the
        // menu with a new profile; the frame budget and the tap script go on.
        g_freshStart = false;
        log::Info("logout: starting afresh");
        m.engine->Quit();
        // Start-up state is cleared before the new boot, or the steps below that wait for start-up
        // could act on the old result.
        Main::ResetStartup();
        if (!m.Boot()) {
            m.exitCode = 1;
            return false;
        }
    }
    // Taken only after a possible new boot, because a reference from before it would point at a
    // destroyed engine.
    Engine& engine = *m.engine;
    ++m.frame;
    // A failing tap script marks the run as failed but lets it go on, unlike the bot, which ends
    // it.
    if (m.taps && !m.taps->Step()) m.exitCode = 1;
    // Once the menu is up, the hook runs each frame in place of the bot until it returns false;
    // the bot takes over on the next frame. While the menu is not up, the bot still steps.
    if (m.beforeAutoplay && Main::startupState == 0 && MainView::Visible()) {
        if (!m.beforeAutoplay()) m.beforeAutoplay = nullptr;
    } else if (m.bot && !m.bot->Step()) {
        m.exitCode = m.bot->exitCode();
        return false;
    }
    if (m.chapterPending && Main::startupState == 0) {
        // Cleared before the attempt, so the chapter is tried once only.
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
    // A replay plays at the recorded pace, or as fast as it can to --until.
    float dt = 0;
    // In a replay this call serves only for pacing, since the recorded time replaces its result on
    // the next line. Skipping it lets a run to --until go at full speed.
    if (!m.player || opt.until == 0) dt = backend.NextFrameDt(engine.clock().targetFrameRate());
    if (m.player) dt = m.player->Feed();
    if (m.recorder) m.recorder->Capture(dt);
    engine.Frame(dt);
    m.realElapsed += dt;
    // Fast to --until: the frames before it are not drawn (drawing changes
    // nothing in the game).
    if (!m.player || opt.until == 0 || m.player->played() >= opt.until) backend.Present();
    if (m.recorder || m.player) {
        m.watch.AfterFrame();
        const uint32_t state = GameStateDigest();
        // Comparing partedAt with the current frame prints the message once: a replay that parts
        // at frame 120 says so at 120 and stays quiet at 121.
        if (m.player && !m.player->Check(state) && m.player->partedAt() == m.player->played())
            std::cout << "replay: the game's state parts from the recording's at frame "
                      << m.player->played() << std::endl;
        if (m.recorder) {
            try {
                m.recorder->EndFrame(state);
            } catch (const std::exception& e) {
                log::Error(std::string("cannot record: ") + e.what());
                m.exitCode = 1;
                return false;
            }
        }
    }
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
    // A second call does no work again and returns the same code.
    if (m.finished) return m.exitCode;
    m.finished = true;
    // After a failed Start the engine may not exist, so only the audio is closed.
    if (!m.started) {
        if (m.audioOpen) CloseAudioOutput();
        return m.exitCode;
    }
    m.CloseReplays();
    if (!m.opt.screenshot.empty() && !m.backend.SaveScreenshot(m.opt.screenshot)) {
        log::Error("no frame to save as " + m.opt.screenshot);
        // An earlier failure keeps its code, here and in the checks below.
        if (m.exitCode == 0) m.exitCode = 1;
    }
    m.engine->Quit();
    Prefs::Get().Save();
    CloseAudioOutput();
    if (m.exitCode == 0 && m.backend.headless() && Storage::Unsaved()) {
        log::Error("the run ends with progress that could not be saved");
        m.exitCode = 1;
    }
    if (m.exitCode == 0 && Main::startupState != 0 && m.backend.headless()) {
        log::Error("the run ended before start-up completed");
        m.exitCode = 1;
    }
    // In a window the failure notice stayed up until the player closed it.
    if (m.exitCode == 0 && Main::startupState == 1) {
        log::Error("start-up failed: " + Main::startupError);
        m.exitCode = 1;
    }
    m.player.reset();
    m.recorder.reset();
    if (!m.scratchDir.empty()) {
        // Pending saves must finish before the folder is removed, or a late write could land in it
        // during the removal. The error code overload keeps a failed removal from throwing.
        Storage::WaitUntilIdle();
        std::error_code ec;
        std::filesystem::remove_all(m.scratchDir, ec);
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
