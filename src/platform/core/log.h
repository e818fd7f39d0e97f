#pragma once
// Logging for the whole game: info, warnings and the error log.
// Lifetime: process-wide. Threading: every function may be called from any
// thread; lines are written whole. Tests may install a sink to capture lines.
#include <functional>
#include <string>
#include <string_view>

namespace qv::log {

enum class Level { Info, Warn, Error };

// Replaces where lines go (default: stderr). Pass nullptr to restore it.
using Sink = std::function<void(Level, std::string_view)>;
void SetSink(Sink sink);

void Info(std::string_view msg);
void Warn(std::string_view msg);
void Error(std::string_view msg);

// Count of errors logged since start-up (or since the last ResetErrorCount).
int ErrorCount();
void ResetErrorCount();

}  // namespace qv::log
