/*
 * Turns a vertex and a fragment source into a linked program, giving 0 and a log entry that
 * carries the caller's label when a stage or the link fails.
 */
#include "platform/sdl/gl_program.h"

#include <vector>

#include "platform/core/log.h"
#include "platform/sdl/gl.h"

namespace qv::gfx {
namespace {
unsigned Compile(const char* name, GLenum type, const std::string& src) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so data() is a valid empty string when the driver has no log.
        std::vector<char> msg(size_t(len > 1 ? len : 1));
        glGetShaderInfoLog(s, GLsizei(msg.size()), nullptr, msg.data());
        log::Error(std::string("shader ") + name + ": " + msg.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

unsigned BuildProgram(const char* name, const std::string& vs, const std::string& fs) {
    GLuint v = Compile(name, GL_VERTEX_SHADER, vs);
    GLuint f = Compile(name, GL_FRAGMENT_SHADER, fs);
    // Both stages are compiled before this test, so one run logs the errors of both.
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // A deleted shader lives on while attached, so these go away together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char msg[1024] = {};
        glGetProgramInfoLog(p, sizeof msg, nullptr, msg);
        log::Error(std::string("program ") + name + ": " + msg);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace qv::gfx
