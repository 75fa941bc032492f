// What the driver charges for a small triangle, whatever it fills. From 340
// to 460 s the show sends 20,000 to 30,000 triangles of 10 to 30 pixels a
// frame (at 365 s more than half of them the pen figures' short lines).
// Both cases draw 30,000 such triangles all over the window a frame: once as
// the pen's stippled lines through the batch, once as bare triangles of the
// same shape with the cheapest program there is, no blending, one draw call
// from a buffer filled once. What the second costs is the least those
// triangles can cost with this driver. Counted over all threads up to the
// finished picture, and apart for the show's thread, the driver's own
// thread and its rasterisers. Run it on a display (Xvfb), on an otherwise
// quiet machine.
#include "bench/thread_times.h"
#include "framework/render/gl_batch.h"
#include "framework/render/gl_matrices.h"
#include "framework/render/gl_renderer.h"
#include "framework/window/gl_window.h"
#include "framework/window/viewport.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kTriangles = 30000;
// In the virtual screen's units, 1.6 window pixels each: short enough that
// the batch gives each line one triangle.
constexpr float kLineLength = 4.0f;

struct Segment {
    float x, y, dx, dy;
};

// Lines of one length in all directions, all over the virtual screen, the
// same ones every run.
std::vector<Segment> segments() {
    std::mt19937 random(17);
    std::uniform_real_distribution<float> x(8.0f, 632.0f);
    std::uniform_real_distribution<float> y(8.0f, 472.0f);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    std::vector<Segment> made(kTriangles);
    for (Segment& s : made) {
        const float a = angle(random);
        s = {x(random), y(random), kLineLength * std::cos(a), kLineLength * std::sin(a)};
    }
    return made;
}

struct Window {
    Window() {
        GLWindow::create(1024, 768, false);
        Viewport::instance().setSize(1024, 768);
    }
};

GLRenderer& renderer() {
    static Window window;
    static GLRenderer made{1024, 768};
    return made;
}

void frames(benchmark::State& state, void (*draw)()) {
    renderer();
    const std::vector<ThreadTime> before = threadTimesNow();
    for (auto _ : state) {
        draw();
        glFinish();
    }
    const ThreadGroupTimes used = ThreadGroupTimes::between(before, threadTimesNow());
    const auto perFrame = [&](double ms) { return benchmark::Counter(ms / static_cast<double>(state.iterations())); };
    state.counters["main_ms"] = perFrame(used.mainMs);
    state.counters["gl_thread_ms"] = perFrame(used.glThreadMs);
    state.counters["raster_ms"] = perFrame(used.rasterMs);
    state.counters["ns_per_triangle"] =
        perFrame((used.mainMs + used.glThreadMs + used.rasterMs + used.otherMs) * 1e6 / kTriangles);
}

// The pen's stippled pass: smooth, blended lines one pixel wide.
void penLines() {
    static const std::vector<Segment> lines = segments();
    GLRenderer& r = renderer();
    gl_matrices::matrixMode(GL_PROJECTION);
    gl_matrices::loadIdentity();
    gl_matrices::ortho(0, 640, 480, 0, -1, 1000);
    r.setSmooth(true);
    r.setLineWidth(1.0f);
    r.setLineStipple(true, 1, 0xF0F3);
    r.color(0, 0, 0, 0.4f);
    for (const Segment& s : lines) {
        r.begin(Renderer::Lines);
        r.vertex(s.x, s.y, 1);
        r.vertex(s.x + s.dx, s.y + s.dy, 1);
        r.end();
    }
    GLBatch::flushCurrent();
}

const char* const kVertex = "#version 130\nin vec2 p;\nvoid main() { gl_Position = vec4(p, 0.0, 1.0); }\n";
const char* const kFragment = "#version 130\nvoid main() { gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0); }\n";

unsigned shader(GLenum type, const char* source) {
    const GLuint made = glCreateShader(type);
    glShaderSource(made, 1, &source, nullptr);
    glCompileShader(made);
    return made;
}

// The triangle the batch makes of each short line, in the window: it holds
// the quad reaching half a pixel beyond the line's ends and 1.02 pixels to
// either side, with legs twice the quad's length and twice its width.
std::vector<float> lineTriangles() {
    std::vector<float> corners;
    const auto clip = [&](float x, float y) {
        corners.push_back(x / 512.0f - 1.0f);
        corners.push_back(1.0f - y / 384.0f);
    };
    for (const Segment& s : segments()) {
        const float x = s.x * 1.6f, y = s.y * 1.6f;
        const float length = kLineLength * 1.6f;
        const float ax = s.dx / kLineLength, ay = s.dy / kLineLength;
        const float reach = 1.02f;
        clip(x - 0.5f * ax + reach * ay, y - 0.5f * ay - reach * ax);
        clip(x - 0.5f * ax - 3 * reach * ay, y - 0.5f * ay + 3 * reach * ax);
        const float far = 2 * (length + 1.0f) - 0.5f;
        clip(x + far * ax + reach * ay, y + far * ay - reach * ax);
    }
    return corners;
}

// The program and the buffer of bare triangles, made once.
struct BareTriangles {
    GLuint program = glCreateProgram();
    GLuint buffer = 0;
    bool linked = false;

    BareTriangles() {
        glAttachShader(program, shader(GL_VERTEX_SHADER, kVertex));
        glAttachShader(program, shader(GL_FRAGMENT_SHADER, kFragment));
        glBindAttribLocation(program, 0, "p");
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        linked = ok == GL_TRUE;
        const std::vector<float> corners = lineTriangles();
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)), corners.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
};

BareTriangles& bare() {
    renderer();
    static BareTriangles made;
    return made;
}

// Handed to Mesa's thread and flushed, as the batch hands on its draws;
// everything set is put back, so nothing need be read from the driver.
void bareTriangles() {
    const BareTriangles& b = bare();
    GLBatch::beginRawCurrent();
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_BLEND);
    glUseProgram(b.program);
    glBindBuffer(GL_ARRAY_BUFFER, b.buffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLES, 0, 3 * kTriangles);
    glDisableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    glPopAttrib();
    glFlush();
    GLBatch::endRawRestoredCurrent();
}

void PenLinesThroughTheBatch(benchmark::State& state) { frames(state, penLines); }
void BareTrianglesOfTheSameSize(benchmark::State& state) {
    if (!bare().linked) {
        state.SkipWithError("the driver cannot build the bare program");
        return;
    }
    frames(state, bareTriangles);
}

BENCHMARK(PenLinesThroughTheBatch)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BareTrianglesOfTheSameSize)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
