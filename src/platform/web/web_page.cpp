#include "platform/web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>

EM_JS(char*, qv_page_query, (), {
    var q = (typeof location != "undefined" && location.search) ? location.search.substring(1) : "";
    var len = lengthBytesUTF8(q) + 1;
    var p = _malloc(len);
    stringToUTF8(q, p, len);
    return p;
});

EM_JS(void, qv_page_exit, (int code), {
    Module.qvExitCode = code;
    if (Module.onGameExit) Module.onGameExit(code);
});

namespace qv::web {

std::string PageQuery() {
    char* q = qv_page_query();
    std::string s = q ? q : "";
    std::free(q);
    return s;
}

void RunMainLoop(void (*frame)()) {
    // 0 frames a second: the browser's animation frames; simulate an endless
    // loop so that main never returns into the runtime's exit.
    emscripten_set_main_loop(frame, 0, 1);
    std::abort();  // not reached
}

void StopMainLoop() {
    emscripten_cancel_main_loop();
}

double NowMs() {
    return emscripten_get_now();
}

void ReportExit(int code) {
    qv_page_exit(code);
}

}  // namespace qv::web
