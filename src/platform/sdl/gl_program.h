#pragma once
// Shader programs: compile and link from GLSL source, report errors in the log.
// Threading: GL context thread only.
#include <string>

namespace qv::gfx {

// Returns the program name, or 0 with the compiler's message logged.
unsigned BuildProgram(const char* name, const std::string& vs, const std::string& fs);

}  // namespace qv::gfx
