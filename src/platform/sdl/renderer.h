#pragma once
// The window renderer: draws the live engine's objects each frame. The 3D
// pass culls every MeshRenderer against the main camera and the sun, draws
// the sun's depth map of the shadow casters (fitted to the ground in view),
// then the meshes through the main camera (primitives; lit / unlit / named
// materials such as "ice", "floor", "ground" and "glow"; sky/ground ambient,
// rim light and soft shadow; instanced and batched by mesh, material and
// pass), then blob shadows and trails in one batch and every particle of
// every burst in one instanced draw (soft round spots facing the camera); the
// canvas pass draws world texts and bars over their objects and then every
// canvas's Images and Texts in draw order with their CanvasGroup alpha,
// clipped to their RectMask by the scissor. Edges are smooth on a GPU: the
// frame is drawn 4x multisampled and resolved into the bound framebuffer
// where the GL offers it (GL_MAX_SAMPLES of 4 or more and a complete
// multisampled framebuffer; straight into a window that is multisampled
// itself, the browser's antialiased canvas), and the shadow map is read with
// four filtered look-ups. A software rasterizer (llvmpipe, softpipe,
// SwiftShader) pays double for them, so there they are off unless the
// environment variable QUIVRA_SMOOTH_EDGES is 1 (0 turns them off anywhere).
// Lifetime: created after the GL context, destroyed before it.
// Threading: main thread only (the GL context's thread).
#include <memory>

namespace qv {

struct RenderStats {
    int drawCalls = 0;
    int meshes = 0;   // MeshRenderers drawn
    int widgets = 0;  // canvas quads and glyphs
    int trailSegments = 0;
    int particles = 0;    // drawn in one instanced call
    double submitMs = 0;  // CPU time of Render on its thread: walking and submitting
};

class Renderer {
  public:
    Renderer();
    ~Renderer();
    // Compiles shaders and builds meshes; false when GL is not usable.
    bool Init();
    // Draws the current frame into the bound framebuffer of w x h pixels.
    void Render(int w, int h);
    const RenderStats& stats() const { return stats_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> m_;
    RenderStats stats_;
};

}  // namespace qv
