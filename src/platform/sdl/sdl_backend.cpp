/*
 * Opens a window with an OpenGL context through SDL, turns SDL's events into input calls, measures
 * the time step and puts the rendered frame on screen. Init has to succeed before frames are
 * presented, because it makes the window, context and renderer that the rest uses. The drawable
 * size kept in Impl is shared by screen::Set, the pointer mapping, the renderer and the
 * screenshot, so a resize updates it in one place. PumpEvents also feeds focus changes into one
 * pause state, and a screenshot is possible only after a first Present.
 */
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/sdl/gl.h"
#include "platform/sdl/renderer.h"

namespace qv {

struct SdlBackend::Impl {
    SDL_Window* win = nullptr;
    SDL_GLContext gl = nullptr;
    uint64_t last = 0;
    bool haveFrame = false;
    // Drawable size in pixels, which can be larger than the window's size on a high-density
    // screen.
    int w = 0, h = 0;
    std::unique_ptr<Renderer> renderer;
    // Why the app is paused: the window lost focus, the page is hidden.
    // Components hear one pause and one resume however many reasons overlap.
    bool unfocused = false, hidden = false, paused = false;

    // Acts only when the combined state changes. Focus lost and then hidden gives one pause, as
    // the second call finds now equal to paused; the resume comes once both flags are false again.
    void UpdatePause() {
        const bool now = unfocused || hidden;
        if (now == paused) return;
        paused = now;
        // A key let go while another window has the focus may never be reported here, so held
        // input is dropped before the components hear of the pause.
        if (now) input::ReleaseAll();
        if (Engine::Exists()) Engine::Get().ApplicationPause(now);
    }
};

SdlBackend::SdlBackend() : m_(std::make_unique<Impl>()) {}

// Tears down in reverse order of creation. The null checks let it run after an Init that stopped
// halfway.
SdlBackend::~SdlBackend() {
    m_->renderer.reset();  // needs the context
    if (m_->gl) SDL_GL_DeleteContext(m_->gl);
    if (m_->win) SDL_DestroyWindow(m_->win);
    SDL_Quit();
}

// Every failure logs its cause and returns false, leaving what was already made to the destructor.
bool SdlBackend::Init(const BackendConfig& cfg) {
    // Without this SDL also makes mouse events out of touches, and one tap would arrive as two
    // pointers.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::Error(std::string("SDL: ") + SDL_GetError());
        return false;
    }
#ifdef __EMSCRIPTEN__
    // WebGL2 is OpenGL ES 3.0; the renderer keeps to what both offer.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    // The canvas is as sharp as the phone's screen: device pixels.
    const Uint32 dpi = SDL_WINDOW_ALLOW_HIGHDPI;
    // Smooth edges from the browser's own multisampled canvas (WebGL's
    // "antialias"); the renderer then draws straight into it.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    const Uint32 dpi = 0;
#endif
    // The GL attributes count only if set before the window and context are created.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the outlines of units through cover
    m_->win = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               cfg.width, cfg.height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | dpi);
    if (!m_->win) {
        log::Error(std::string("SDL window: ") + SDL_GetError());
        return false;
    }
    m_->gl = SDL_GL_CreateContext(m_->win);
    if (!m_->gl) {
        log::Error(std::string("OpenGL 3.3 context: ") + SDL_GetError());
        return false;
    }
#ifndef __EMSCRIPTEN__
    // Vsync where the driver offers it; the frame pacing below covers the rest.
    // (In the browser the page's animation frames pace the loop.)
    if (SDL_GL_SetSwapInterval(1) != 0) log::Info("no vsync: pacing by the clock");
#endif
    m_->renderer = std::make_unique<Renderer>();
    if (!m_->renderer->Init()) {
        log::Error("the renderer cannot start on this OpenGL");
        return false;
    }
    SDL_GL_GetDrawableSize(m_->win, &m_->w, &m_->h);
    screen::Set(m_->w, m_->h);
    // The clock starts after the slow setup, so shader compiling does not count in the first step.
    m_->last = SDL_GetPerformanceCounter();
    return true;
}

namespace {
// Writes out only when it returns true. Keycodes follow the keyboard layout, so W is the key that
// types w, wherever it sits.
bool MapKey(SDL_Keycode k, Key& out) {
    switch (k) {
        case SDLK_UP:
            out = Key::Up;
            return true;
        case SDLK_DOWN:
            out = Key::Down;
            return true;
        case SDLK_LEFT:
            out = Key::Left;
            return true;
        case SDLK_RIGHT:
            out = Key::Right;
            return true;
        case SDLK_w:
            out = Key::W;
            return true;
        case SDLK_a:
            out = Key::A;
            return true;
        case SDLK_s:
            out = Key::S;
            return true;
        case SDLK_d:
            out = Key::D;
            return true;
        case SDLK_ESCAPE:
            out = Key::Escape;
            return true;
        case SDLK_AC_BACK:
            out = Key::Back;
            return true;
        case SDLK_SPACE:
            out = Key::Space;
            return true;
        case SDLK_RETURN:
            out = Key::Enter;
            return true;
        default:
            return false;
    }
}
}  // namespace

// Returns false as soon as a quit is read, leaving later events in the queue. With ignoreInput_
// set, quits and size changes still take effect, while focus, pointer and key events are dropped.
bool SdlBackend::PumpEvents() {
    input::BeginFrame();
    SDL_Event e;
    // SDL counts y down from the top, while the pushed positions count up from the bottom: at
    // height 720, y 20 becomes 700.
    float H = float(m_->h);
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    SDL_GL_GetDrawableSize(m_->win, &m_->w, &m_->h);
                    screen::Set(m_->w, m_->h);
                    // Later events in this same loop must flip against the new height.
                    H = float(m_->h);
                } else if (ignoreInput_) {
                    // A replay gives the focus changes itself.
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    m_->unfocused = true;
                    m_->UpdatePause();
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    m_->unfocused = false;
                    m_->UpdatePause();
                }
#ifdef __EMSCRIPTEN__
                // The page hidden (another tab, the phone's home screen): the
                // browser may kill it next without another word.
                else if (e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    m_->hidden = true;
                    m_->UpdatePause();
                } else if (e.window.event == SDL_WINDOWEVENT_SHOWN) {
                    m_->hidden = false;
                    m_->UpdatePause();
                }
#endif
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (ignoreInput_) break;
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                // The mouse is pointer -1; finger ids are masked to be non-negative, so the two
                // cannot clash.
                input::Push({e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Down : PointerEvent::Up,
                             -1, Vec2(float(e.button.x), H - float(e.button.y))});
                break;
            case SDL_MOUSEMOTION:
                if (ignoreInput_) break;
                // Moves count only while the left button is held, so hovering pushes nothing.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK))
                    break;
                input::Push(
                    {PointerEvent::Move, -1, Vec2(float(e.motion.x), H - float(e.motion.y))});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                if (ignoreInput_) break;
                PointerEvent::Type t = e.type == SDL_FINGERDOWN ? PointerEvent::Down
                                       : e.type == SDL_FINGERUP ? PointerEvent::Up
                                                                : PointerEvent::Move;
                // Finger positions are fractions of the window: 0.25, 0.25 on 1080 x 1920 becomes
                // 270, 1440.
                input::Push({t, int(e.tfinger.fingerId & 0x7fffffff),
                             Vec2(e.tfinger.x * float(m_->w), H - e.tfinger.y * H)});
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (ignoreInput_) break;
                Key k;
                // A held key repeats its KEYDOWN, so SetKey can get true several times before the
                // false.
                if (MapKey(e.key.keysym.sym, k)) input::SetKey(k, e.type == SDL_KEYDOWN);
                break;
            }
            default:
                break;
        }
    }
    return true;
}

// Waits out the rest of the frame, then returns the seconds since the previous call. At a target
// of 60 the budget is 16.67 ms; with 10 ms spent it sleeps 6, the fraction being cut off. A target
// of zero or less never waits.
float SdlBackend::NextFrameDt(int targetFrameRate) {
    const double freq = double(SDL_GetPerformanceFrequency());
    if (targetFrameRate > 0) {
        double budget = 1.0 / targetFrameRate;
        double spent = double(SDL_GetPerformanceCounter() - m_->last) / freq;
        if (spent < budget) SDL_Delay(uint32_t((budget - spent) * 1000.0));
    }
    // Read again after the sleep, so that the step includes it.
    uint64_t now = SDL_GetPerformanceCounter();
    double dt = double(now - m_->last) / freq;
    // Moved on before the clamp: after a stall of 2 s the caller gets 0.1 and the other 1.9 s are
    // dropped, not caught up later.
    m_->last = now;
    // A long stall (debugger, window drag) must not become one huge step.
    if (dt > 0.1) dt = 0.1;
    return float(dt);
}

void SdlBackend::Present() {
    m_->renderer->Render(m_->w, m_->h);
    m_->haveFrame = true;
    SDL_GL_SwapWindow(m_->win);
}

// Null until Init has made the renderer. The pointer refers to the renderer's own counters, so the
// next Render can change them and it must not outlive the backend.
const RenderStats* SdlBackend::stats() const {
    return m_->renderer ? &m_->renderer->stats() : nullptr;
}

bool SdlBackend::SaveScreenshot(const std::string& file) {
    if (!m_->haveFrame) return false;
    // The front buffer is not reliably readable after a swap: draw the same
    // frame again (the world has not changed since) and read it before any swap.
    m_->renderer->Render(m_->w, m_->h);
    glFinish();
    std::vector<uint8_t> px(size_t(m_->w) * m_->h * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_->w, m_->h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // ABGR8888 names the channels from the high bits down; on a little-endian machine the bytes
    // lie as R, G, B, A, just as glReadPixels wrote them.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, m_->w, m_->h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    // GL's first row is the bottom one, the image's first is the top: at height 720, row 0 is
    // taken from row 719. Rows are copied singly because the surface's pitch may exceed the width
    // times 4.
    for (int y = 0; y < m_->h; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch,
                    px.data() + size_t(m_->h - 1 - y) * m_->w * 4, size_t(m_->w) * 4);
    bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) log::Error("cannot write " + file + ": " + IMG_GetError());
    const RenderStats& st = m_->renderer->stats();
    if (ok)
        log::Info("screenshot " + file + ": " + std::to_string(st.drawCalls) + " draw calls, " +
                  std::to_string(st.meshes) + " meshes");
    return ok;
}

}  // namespace qv
