/*
 * Sends each line to the installed sink, else the fallback sink, else the standard streams; Info,
 * Warn and Error all meet in Write, where one mutex guards both sinks and keeps lines whole.
 */
#include "platform/core/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>

namespace qv::log {
namespace {
std::mutex g_mu;
Sink g_sink;
Sink g_fallback;
std::atomic<int> g_errors{0};

void Write(Level lv, std::string_view msg) {
    // Counted before a sink is chosen, so an error that a sink captures still raises ErrorCount.
    if (lv == Level::Error) g_errors.fetch_add(1);
    // Held while the sink runs, and not recursive: a sink must not log or call SetSink itself.
    std::lock_guard lk(g_mu);
    if (g_sink || g_fallback) {
        (g_sink ? g_sink : g_fallback)(lv, msg);
        return;
    }
    // Information goes to standard output, problems to standard error.
    if (lv == Level::Info) {
        std::fprintf(stdout, "%.*s\n", int(msg.size()), msg.data());
        std::fflush(stdout);
        return;
    }
    const char* tag = lv == Level::Warn ? "warning: " : "error: ";
    std::fprintf(stderr, "%s%.*s\n", tag, int(msg.size()), msg.data());
}
}  // namespace

Sink SetSink(Sink sink) {
    std::lock_guard lk(g_mu);
    std::swap(g_sink, sink);
    return sink;
}
void SetFallbackSink(Sink sink) {
    std::lock_guard lk(g_mu);
    g_fallback = std::move(sink);
}
void Info(std::string_view msg) {
    Write(Level::Info, msg);
}
void Warn(std::string_view msg) {
    Write(Level::Warn, msg);
}
void Error(std::string_view msg) {
    Write(Level::Error, msg);
}
int ErrorCount() {
    return g_errors.load();
}
void ResetErrorCount() {
    g_errors.store(0);
}

}  // namespace qv::log
