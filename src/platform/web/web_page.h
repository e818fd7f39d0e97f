#pragma once
// The page the game runs in: its address's query string, the browser-driven
// main loop, the clock, and the exit report the page's script shows.
// Lifetime: the page's. Threading: main thread only (the page has no other).
#include <string>

namespace qv::web {

// The address's query string without the "?" ("" when none).
std::string PageQuery();

// Hands the loop to the browser: `frame` runs once per animation frame from
// now on. Never returns (main's stack is unwound; keep state on the heap).
[[noreturn]] void RunMainLoop(void (*frame)());
// Ends the loop after the current frame.
void StopMainLoop();

// Milliseconds from a fixed point in the page's life (sub-millisecond).
double NowMs();

// The run is over: the page shows it and a test harness reads it
// (Module.qvExitCode).
void ReportExit(int code);

}  // namespace qv::web
