// What one pass over the whole window costs the driver, counted over all its
// threads (rasterisers included) up to the finished picture: the pencil
// passage lays three such passes over every frame, whatever else it draws.
// Run it on a display (Xvfb), on an otherwise quiet machine.
#include "demo/pencil/paper.h"
#include "framework/render/frame_buffer.h"
#include "framework/render/gl_batch.h"
#include "framework/render/gl_matrices.h"
#include "framework/render/gl_renderer.h"
#include "framework/render/image_cache.h"
#include "framework/window/gl_window.h"
#include "framework/window/viewport.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

bool openWindow() {
    std::filesystem::current_path(VORN_SHOW_FOLDER);
    GLWindow::create(1024, 768, false);
    Viewport::instance().setSize(1024, 768);
    loadPaperTexture();
    return true;
}

// The show's window with one of its render layers, made once.
struct Window {
    bool opened = openWindow();
    GLRenderer renderer{1024, 768};
    FrameBuffer layer{1024, 1024, 1024, 768};
};

Window& window() {
    static Window made;
    return made;
}

void passes(benchmark::State& state, bool blending, void (*pass)(Window&)) {
    Window& w = window();
    for (auto _ : state) {
        w.renderer.setBlending(blending, false);
        gl_matrices::matrixMode(GL_PROJECTION);
        gl_matrices::loadIdentity();
        pass(w);
        GLBatch::flushCurrent();
        glFinish();
    }
}

// A layer laid over the screen, replacing it or blended over it.
void layerOut(Window& w) { w.layer.drawFullscreen(); }

// The paper: its picture, texel for pixel, blended over the screen.
void paper(Window& w) {
    gl_matrices::ortho(0, 640, 480, 0, -1, 1000);
    Renderer& r = w.renderer;
    r.setTexturing(true);
    r.setTexture(ImageCache::instance().get("data/bg.png"));
    r.color(0, 0, 0, 0.9f);
    r.begin(Renderer::Polygon);
    r.texCoord(0, 0);
    r.vertex(0, 0, 1);
    r.texCoord(0, 1);
    r.vertex(0, 640, 1);
    r.texCoord(1, 1);
    r.vertex(640, 640, 1);
    r.texCoord(1, 0);
    r.vertex(640, 0, 1);
    r.end();
    r.setTexturing(false);
}

void LayerReplacingTheScreen(benchmark::State& state) { passes(state, false, layerOut); }
void LayerBlendedOverTheScreen(benchmark::State& state) { passes(state, true, layerOut); }
void PaperBlendedOverTheScreen(benchmark::State& state) { passes(state, true, paper); }

BENCHMARK(LayerReplacingTheScreen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(LayerBlendedOverTheScreen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(PaperBlendedOverTheScreen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
