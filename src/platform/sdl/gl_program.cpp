#include "platform/sdl/gl_program.h"

#include <vector>

#include "platform/core/log.h"
#include "platform/sdl/gl.h"

namespace qv::gfx {
namespace {
// The sources are GLSL 3.30 core that is also valid GLSL ES 3.00 apart from
// the version line; ES also wants default precisions, the shadow sampler's
// included (it has none by default).
std::string ForThisGl(const std::string& src) {
#ifdef __EMSCRIPTEN__
    const std::string core = "#version 330 core";
    if (src.rfind(core, 0) == 0)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
               "precision highp sampler2DShadow;" +
               src.substr(core.size());
#endif
    return src;
}

unsigned Compile(const char* name, GLenum type, const std::string& source) {
    GLuint s = glCreateShader(type);
    const std::string src = ForThisGl(source);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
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
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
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
