// The game in a browser page. The query string is the command line; the
// browser calls one frame per animation frame. The data folder is the
// IndexedDB-backed tree the page's start-up script mounted at /data and
// loaded before main; the resources are the page's data package at /res,
// the plain tables (development mode) at /project.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/query_args.h"
#include "platform/core/paths.h"
#include "platform/headless/headless_backend.h"
#include "platform/io/file_sync.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_page.h"

namespace {

std::unique_ptr<qv::Backend> g_backend;
qv::WebBackend* g_web = nullptr;  // g_backend when it is the window one
std::unique_ptr<qv::GameSession> g_session;
bool g_batch = false;  // several fixed frames per animation frame

// How long one animation frame may step a batch before it lets the page go
// on, and how often a batch shows a picture: drawing a phone-sized frame in
// software costs as much as hundreds of undrawn steps.
constexpr double kBatchMs = 30;
constexpr double kDrawEveryMs = 250;
double g_lastDraw = -1e9;

void End() {
    // The run's last frame stays on the page (a batch may not have drawn it).
    if (g_web && g_batch) {
        g_web->SetDrawNext(true);
        g_web->Present();
    }
    int code = g_session->Finish();
    std::cout << "quivra: exit " << code << std::endl;
    qv::web::StopMainLoop();
    // Whatever the run left unsaved is written by the session's shut-down;
    // the report waits until lasting storage has it.
    qv::io::Persist([code](bool) { qv::web::ReportExit(code); });
}

void Frame() {
    if (!g_batch) {
        if (!g_session->Step()) End();
        return;
    }
    const double start = qv::web::NowMs();
    bool draw = start - g_lastDraw >= kDrawEveryMs;
    if (draw) g_lastDraw = start;
    do {
        if (g_web) g_web->SetDrawNext(draw);
        draw = false;
        if (!g_session->Step()) {
            End();
            return;
        }
    } while (qv::web::NowMs() - start < kBatchMs);
}

}  // namespace

int main() {
    std::vector<std::string> args = qv::QueryToArgs(qv::web::PageQuery());
    std::vector<char*> argv;
    static std::string name = "quivra";
    argv.push_back(name.data());
    for (std::string& a : args) argv.push_back(a.data());
    qv::AppOptions opt;
    std::string err;
    if (!qv::ParseArgs(int(argv.size()), argv.data(), opt, err)) {
        std::cerr << "quivra: " << err << "\n" << qv::UsageText();
        qv::web::ReportExit(2);
        return 2;
    }
    if (opt.help) {
        std::cout << qv::UsageText();
        qv::web::ReportExit(0);
        return 0;
    }
    if (opt.dataDir.empty()) opt.dataDir = "/data";
    // Analytics lines go to the console rather than growing in IndexedDB.
    if (opt.analyticsFile.empty()) opt.analyticsFile = "-";
    qv::paths::SetResourceDir("/res");
    // Development mode reads the plain tables; the data package carries them
    // at the project's place in the page's file tree.
    qv::paths::SetProjectDir("/project");
    // The bot and a headless run step the desktop's fixed frame time, so that
    // a seed gives the same run here as there, as fast as the page allows.
    g_batch = opt.headless || opt.autoplay > 0;
    if (opt.headless) {
        g_backend = std::make_unique<qv::HeadlessBackend>();
    } else {
        auto web = std::make_unique<qv::WebBackend>(g_batch ? opt.fixedDt : 0.0f);
        g_web = web.get();
        g_backend = std::move(web);
    }
    g_session = std::make_unique<qv::GameSession>(opt, *g_backend);
    if (!g_session->Start()) {
        int code = g_session->Finish();
        std::cout << "quivra: exit " << code << std::endl;
        qv::web::ReportExit(code);
        return code;
    }
    qv::web::RunMainLoop(Frame);
}
