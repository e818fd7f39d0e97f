// The data folder in the browser: an in-memory tree (mounted over IndexedDB
// by the page's start-up script, which also loads it before main runs) that
// reaches IndexedDB when mirrored. One mirror runs at a time; calls made
// while one runs join the next, so each `done` covers every write before it.
#include <emscripten.h>

#include <vector>

#include "platform/io/file_sync.h"

// Mirrors the in-memory tree into IndexedDB, then calls back.
EM_JS(void, qv_persist_start, (), {
    FS.syncfs(
        false, function(err) {
            if (err) console.error("storage: IndexedDB refused the data folder: " + err);
            // How many mirrors have completed: the page's test waits on it.
            if (!err) Module.qvPersisted = (Module.qvPersisted || 0) + 1;
            _qv_persist_done(err ? 0 : 1);
        });
});

namespace qv::io {
namespace {
std::vector<std::function<void(bool)>> g_waiting;   // for the next mirror
std::vector<std::function<void(bool)>> g_inflight;  // for the running one
bool g_running = false;

void StartMirror() {
    g_running = true;
    g_inflight.swap(g_waiting);
    g_waiting.clear();
    qv_persist_start();
}
}  // namespace

void Persist(std::function<void(bool ok)> done) {
    g_waiting.push_back(std::move(done));
    if (!g_running) StartMirror();
}

bool PersistIsAsynchronous() {
    return true;
}

}  // namespace qv::io

extern "C" EMSCRIPTEN_KEEPALIVE void qv_persist_done(int ok) {
    using namespace qv::io;
    std::vector<std::function<void(bool)>> done;
    done.swap(g_inflight);
    g_running = false;
    for (auto& f : done)
        if (f) f(ok != 0);
    if (!g_waiting.empty()) StartMirror();
}
