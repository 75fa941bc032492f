// The GLRenderer's state calls held to what OpenGL makes of the same calls,
// values it refuses or clamps included: the same drawing through the
// renderer and through plain immediate mode inks the same pixels, and so
// does the drawing piped from another thread.

#include "framework/render/gl_batch.h"
#include "framework/render/gl_renderer.h"
#include "framework/render/job_thread.h"
#include "framework/render/piped_renderer.h"
#include "framework/render/word_pipe.h"
#include "tests/framework/render/reference_gl_renderer.h"
#include "tests/shared_window.h"
#include "tests/window_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// One named case of state calls and primitives, written against Renderer& so the same lambda runs
// on the GLRenderer, the ReferenceGLRenderer and a PipedRenderer.
struct StateCase {
    const char* name;
    // State calls, then primitives, through one renderer.
    std::function<void(Renderer&)> draw;
};

void line(Renderer& renderer, float x0, float y0, float x1, float y1) {
    renderer.begin(Renderer::Lines);
    renderer.vertex(x0, y0, 0);
    renderer.vertex(x1, y1, 0);
    renderer.end();
}

// Steps three bytes a pixel and counts each pixel with any channel below 255; for bytes
// {255,255,255, 0,255,255} it returns 1.
int inked(const std::vector<uint8_t>& rgb) {
    int count = 0;
    for (std::size_t i = 0; i < rgb.size(); i += 3) count += rgb[i] != 255 || rgb[i + 1] != 255 || rgb[i + 2] != 255;
    return count;
}

// Each case sets state in an order that mixes accepted values with ones the driver refuses or
// clamps, then draws with it.
const StateCase kCases[] = {
    {"a width of 0 is refused and 3 stays, smooth",
     [](Renderer& r) {
         r.setBlending(true, false);
         r.setLineWidth(3);
         // A width of 0 comes after 3, so the renderer must keep 3 as the driver does; the check
         // on lineWidth() after the case compares the two.
         r.setLineWidth(0);
         r.color(0, 0, 0, 1);
         line(r, 100, 100.3f, 300, 100.3f);
         line(r, 100, 150, 300, 290);
     }},
    {"a negative width is refused and 2 stays, plain",
     [](Renderer& r) {
         r.setBlending(false, false);
         r.setLineWidth(2);
         r.setLineWidth(-1);
         r.color(0, 0, 0, 1);
         line(r, 100, 100.3f, 300, 100.3f);
         line(r, 100, 150, 300, 290);
     }},
    {"widths beyond the driver's widest are drawn at its widest",
     [](Renderer& r) {
         r.color(0, 0, 0, 1);
         r.setLineWidth(300);
         r.setBlending(false, false);
         line(r, 50, 240.3f, 250, 240.3f);
         r.setBlending(true, false);
         line(r, 400, 40, 420, 440);
     }},
    {"stipple factors are held to 1..256",
     [](Renderer& r) {
         r.setBlending(false, false);
         r.color(0, 0, 0, 1);
         // Factors 0 and -5 are below the 1..256 range and 300 is above it, each followed by a
         // line drawn with that stipple.
         r.setLineStipple(true, 0, 0x0F0F);
         line(r, 10, 50.3f, 630, 50.3f);
         r.setLineStipple(true, -5, 0x0F0F);
         line(r, 10, 60.3f, 630, 60.3f);
         r.setLineStipple(true, 300, 0x0001);
         line(r, 0, 70.3f, 640, 70.3f);
         r.setBlending(true, false);
         r.setLineStipple(true, 0, 0x0F0F);
         line(r, 10, 80.3f, 630, 85.3f);
         // Stippling is turned off at the end because the next case only resets width and clear,
         // not stipple.
         r.setLineStipple(false, 1, 0xFFFF);
     }},
    {"colours beyond 0..1 are held to it",
     [](Renderer& r) {
         r.setBlending(true, false);
         // Every component lies outside 0..1, alpha included, and the colour changed between
         // vertices at 183 applies only to the last two corners.
         r.color(2, -1, 0.5f, 1.5f);
         r.begin(Renderer::Polygon);
         r.vertex(50, 50, 0);
         r.vertex(200, 50, 0);
         r.color(-3, 4, 0.25f, -0.5f);
         r.vertex(200, 200, 0);
         r.vertex(50, 200, 0);
         r.end();
         r.setLineWidth(2);
         r.color(0.2f, 7, -2, 0.8f);
         line(r, 300, 50, 500, 300);
     }},
    {"vertices take the colour set before, within and outside a primitive",
     [](Renderer& r) {
         r.setBlending(true, false);
         r.setLineWidth(2);
         line(r, 20, 20, 600, 40);
         r.begin(Renderer::Lines);
         r.vertex(20, 60, 0);
         r.color(0.9f, 0.1f, 0.1f, 0.7f);
         r.vertex(600, 90, 0);
         r.end();
         line(r, 20, 120, 600, 100);
         // A vertex given outside any begin/end, which both paths must treat alike.
         r.vertex(0, 0, 0);
     }},
    {"a line of many segments, each its own colour",
     [](Renderer& r) {
         r.setBlending(true, false);
         r.begin(Renderer::Lines);
         for (int i = 0; i < 1000; ++i) {
             const auto t = static_cast<float>(i) / 1000.0f;
             r.color(t, 1 - t, 0.5f, 1);
             // The factor ((i % 2) * 2 - 1) is -1 for even i and +1 for odd, so each pair of
             // vertices forms one zigzag segment; i=0 gives y 240, i=1 gives about 240.2.
             r.vertex(20 + 600 * t, 240 + 200 * (t - t * t) * ((i % 2) * 2 - 1), 0);
         }
         r.end();
         line(r, 20, 400, 600, 420);
     }},
};

// The drawing of each case, with the colour before it set, and a line after
// it in the colour it leaves.
std::vector<uint8_t> drawnPixels(GLRenderer& renderer, const std::function<void()>& draw) {
    // Width and colour are reset so the direct and piped runs start from the same state; the
    // closing line then shows the colour each run leaves.
    renderer.setLineWidth(1);
    renderer.color(0.2f, 0.4f, 0.1f, 1);
    renderer.clear(1, 1, 1);
    draw();
    line(renderer, 20, 470, 600, 450);
    return windowPixels();
}

}  // namespace

TEST(GLRendererState, DrawsWhatOpenGLMakesOfTheSameCalls) {
    if (!openSharedWindow()) GTEST_SKIP() << "no OpenGL window could be opened";
    GLRenderer renderer(1024, 768);
    ReferenceGLRenderer reference;
    for (const StateCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Only width and the clear are reset between cases; blending and stipple carry over from
        // the previous case.
        renderer.setLineWidth(1);
        renderer.clear(1, 1, 1);
        c.draw(renderer);
        // Read back after the draw, so it reflects any refused or clamped setLineWidth in the
        // case.
        const float rendererWidth = renderer.lineWidth();
        const std::vector<uint8_t> batched = windowPixels();

        // The reference draws between beginRawCurrent and endRawCurrent, and its pixels are read
        // before the end.
        GLBatch::beginRawCurrent();
        reference.setLineWidth(1);
        reference.clear(1, 1, 1);
        c.draw(reference);
        const float driverWidth = reference.lineWidth();
        const std::vector<uint8_t> drawn = windowPixels();
        GLBatch::endRawCurrent();

        EXPECT_EQ(rendererWidth, driverWidth);
        // The inked counts must match exactly, and every byte may differ by at most 2.
        EXPECT_EQ(inked(batched), inked(drawn));
        int worst = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i) worst = std::max(worst, std::abs(drawn[i] - batched[i]));
        EXPECT_LE(worst, 2);
    }
}

// Piped from another thread, the calls draw the very same pixels: whole
// primitives, and those too long for one group of the pipe call by call.
TEST(GLRendererState, PipedFromAnotherThreadDrawsTheSamePixels) {
    if (!openSharedWindow()) GTEST_SKIP() << "no OpenGL window could be opened";
    GLRenderer renderer(1024, 768);
    WordPipe pipe(0);
    JobThread drawer("test:drawer");
    for (const StateCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> direct = drawnPixels(renderer, [&] { c.draw(renderer); });
        const std::vector<uint8_t> piped = drawnPixels(renderer, [&] {
            pipe.open();
            // The PipedRenderer is built in the capture, so the drawer thread draws the case
            // through its own instance and closes the pipe when done, while this thread replays
            // the pipe into the same renderer.
            drawer.start([&, piped = PipedRenderer(pipe, renderer)]() mutable {
                c.draw(piped);
                pipe.close();
            });
            PipedRenderer::replay(pipe, renderer);
            drawer.wait();
        });
        // Unlike the reference comparison, piped and direct pixels must be identical, and the
        // inked check keeps two blank pictures from passing.
        EXPECT_TRUE(direct == piped);
        EXPECT_GT(inked(direct), 0);
    }
}
