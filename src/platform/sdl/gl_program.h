#pragma once
// Shader programs: compile and link from GLSL source, report errors in the log.
// A linked program's binary is kept in the data folder ("shaders/NAME.bin")
// and loaded in place of compiling while the driver and both sources are the
// same; a damaged or refused file is ignored and written anew. (The browser
// has no program binaries: there it always compiles.)
// Threading: GL context thread only.
#include <string>

namespace qv::gfx {

// Returns the program name, or 0 with the compiler's message logged.
unsigned BuildProgram(const char* name, const std::string& vs, const std::string& fs);

}  // namespace qv::gfx
