#pragma once
// Logging for the whole game: info, warnings and the error log.
// Lifetime: process-wide. Threading: every function may be called from any
// thread; lines are written whole. Tests may install a sink to capture lines.
#include <functional>
#include <string>
#include <string_view>

namespace qv::log {

enum class Level { Info, Warn, Error };

// Replaces where lines go (default: stderr) and returns the sink it replaced.
// Pass nullptr to restore the default.
using Sink = std::function<void(Level, std::string_view)>;
Sink SetSink(Sink sink);
// Where lines go while no sink is set (nullptr: standard output for
// information, standard error for the rest). Test runners set it once, before
// any test, to fail a test on an error it did not expect.
void SetFallbackSink(Sink sink);

void Info(std::string_view msg);
void Warn(std::string_view msg);
void Error(std::string_view msg);

// Count of errors logged since start-up (or since the last ResetErrorCount).
int ErrorCount();
void ResetErrorCount();

}  // namespace qv::log
