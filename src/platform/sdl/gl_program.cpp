/*
 * Turns GLSL sources into linked GL programs, reusing a stored program binary where it can.
 * BuildProgram forms a key from the driver's strings and both sources and asks FromCache first; on
 * a miss it compiles, links and hands the result to ToCache for the next start. Cache trouble
 * costs no more than a compile, while a compile or link error is logged and gives 0. All of it
 * needs a current GL context, and the cache part is left out of browser builds.
 */
#include "platform/sdl/gl_program.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/resources.h"
#include "platform/sdl/gl.h"

namespace qv::gfx {
namespace {
// The sources are GLSL 3.30 core that is also valid GLSL ES 3.00 apart from
// the version line; ES also wants default precisions, the shadow sampler's
// included (it has none by default).
std::string ForThisGl(const std::string& src) {
#ifdef __EMSCRIPTEN__
    // The match must be at the very start of the source, and only these characters are swapped:
    // the rest, from the line break on, is kept as it stands.
    const std::string core = "#version 330 core";
    if (src.rfind(core, 0) == 0)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
               "precision highp sampler2DShadow;" +
               src.substr(core.size());
#endif
    return src;
}

// Gives a shader object the caller must delete, or 0 after logging the driver's message under
// `name`.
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
        // At least one zeroed byte, so msg.data() is a terminated string even when the driver
        // reports an empty log.
        std::vector<char> msg(size_t(len > 1 ? len : 1));
        glGetShaderInfoLog(s, GLsizei(msg.size()), nullptr, msg.data());
        log::Error(std::string("shader ") + name + ": " + msg.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

#ifndef __EMSCRIPTEN__
// The program binary cache, one file a program in the data folder's
// "shaders/": "QVSB", the length and text of the key (the driver's vendor,
// renderer and version lines and both sources), the binary's format and
// length, the binary. A file whose key differs (another driver, a changed
// shader) or that the driver refuses is ignored and written anew.
constexpr char kMagic[4] = {'Q', 'V', 'S', 'B'};

std::string CacheKey(const std::string& vs, const std::string& fs) {
    std::string k;
    for (GLenum e : {GLenum(GL_VENDOR), GLenum(GL_RENDERER), GLenum(GL_VERSION)}) {
        const auto* t = reinterpret_cast<const char*>(glGetString(e));
        k += t ? t : "?";
        k += '\n';
    }
    // The zero byte marks where the vertex source ends, so text moved from one source to the other
    // gives a different key.
    return k + vs + '\0' + fs;
}

std::string CacheFile(const char* name) {
    return paths::DataDir() + "shaders/" + name + ".bin";
}

// Low byte first, whatever the machine's byte order: 0x0102 is written as 02 01 00 00.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char(uint8_t(v >> (8 * i)));
}
bool GetU32(const std::vector<uint8_t>& in, size_t& at, uint32_t& v) {
    if (in.size() - at < 4 || at > in.size()) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(in[at + size_t(i)]) << (8 * i);
    at += 4;
    return true;
}

// The program from the cache, or 0 when there is none for this key.
GLuint FromCache(const char* name, const std::string& key) {
    if (paths::DataDir().empty()) return 0;
    auto bytes = ReadFileBytes(CacheFile(name));
    if (!bytes) return 0;
    const std::vector<uint8_t>& b = *bytes;
    // Reading starts behind the four magic bytes.
    size_t at = 4;
    uint32_t keyLen = 0, format = 0, len = 0;
    if (b.size() < 4 || std::memcmp(b.data(), kMagic, 4) != 0 || !GetU32(b, at, keyLen) ||
        b.size() - at < keyLen || std::memcmp(b.data() + at, key.data(), key.size()) != 0 ||
        keyLen != key.size())
        return 0;
    at += keyLen;
    // The binary must fill the rest of the file exactly; a shortened file, or one with bytes after
    // the binary, is compiled anew.
    if (!GetU32(b, at, format) || !GetU32(b, at, len) || b.size() - at != len || len == 0) {
        log::Info(std::string("shader cache of ") + name + " is damaged; compiling");
        return 0;
    }
    GLuint p = glCreateProgram();
    glProgramBinary(p, format, b.data() + at, GLsizei(len));
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    // A refused binary leaves a GL error behind. It is drained here, or the glGetError check in
    // ToCache would take it for a failure of its own.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (!ok) {
        glDeleteProgram(p);
        log::Info(std::string("shader cache of ") + name + " was refused by the driver; compiling");
        return 0;
    }
    return p;
}

void ToCache(const char* name, const std::string& key, GLuint p) {
    if (paths::DataDir().empty()) return;
    GLint len = 0;
    glGetProgramiv(p, GL_PROGRAM_BINARY_LENGTH, &len);
    // A driver that offers no binary reports length 0; nothing is stored then.
    if (len <= 0) return;
    std::vector<char> bin(static_cast<size_t>(len));
    GLenum format = 0;
    GLsizei got = 0;
    glGetProgramBinary(p, len, &got, &format, bin.data());
    if (glGetError() != GL_NO_ERROR || got <= 0) return;
    std::string out(kMagic, 4);
    PutU32(out, uint32_t(key.size()));
    out += key;
    PutU32(out, uint32_t(format));
    PutU32(out, uint32_t(got));
    out.append(bin.data(), size_t(got));
    namespace fsys = std::filesystem;
    // The data goes to a temporary name and is renamed into place, so a write that stops halfway
    // does not leave a partial file under the real name.
    const std::string file = CacheFile(name), tmp = file + ".tmp";
    std::error_code ec;
    fsys::create_directories(fsys::path(file).parent_path(), ec);
    {
        std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
        o.write(out.data(), std::streamsize(out.size()));
        if (!o) {
            fsys::remove(tmp, ec);
            return;
        }
    }
    fsys::rename(tmp, file, ec);
    if (ec) fsys::remove(tmp, ec);
}
#endif
}  // namespace

unsigned BuildProgram(const char* name, const std::string& vs, const std::string& fs) {
#ifndef __EMSCRIPTEN__
    const std::string key = CacheKey(vs, fs);
    if (GLuint cached = FromCache(name, key)) return cached;
#endif
    // Both shaders are compiled before either result is tested, so one run logs the errors of
    // both.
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
#ifndef __EMSCRIPTEN__
    // The hint takes effect at the next link, so it has to come before glLinkProgram.
    glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
    glLinkProgram(p);
    // GL keeps attached shaders until the program goes, so deleting them here hands their lifetime
    // to the program, on the failure path too.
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
#ifndef __EMSCRIPTEN__
    ToCache(name, key, p);
#endif
    return p;
}

}  // namespace qv::gfx
