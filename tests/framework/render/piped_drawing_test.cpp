#include "framework/render/job_thread.h"
#include "framework/render/piped_drawing.h"
#include "framework/render/piped_renderer.h"
#include "framework/render/word_pipe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Groups of a length word and that many numbers counting on from the last
// group's, through the smallest pipe, so that both sides wait and the groups
// wrap round the ring's end again and again.
TEST(WordPipe, EveryWordArrivesInOrderAcrossTheRingsEnd) {
    WordPipe pipe(0);
    for (int run = 0; run < 3; ++run) {
        constexpr std::uint32_t kGroups = 100000;
        pipe.open();
        std::thread writer([&] {
            std::uint32_t next = 0;
            for (std::uint32_t g = 0; g < kGroups; ++g) {
                // Mostly short, now and then a quarter of the ring.
                const std::uint32_t length = g % 997 == 0 ? 1023 : g % 5;
                std::uint32_t* words = pipe.claim(length + 1);
                words[0] = length;
                for (std::uint32_t i = 1; i <= length; ++i) words[i] = next++;
                pipe.send(length + 1);
                if (g % 4096 == 0) std::this_thread::yield();
            }
            pipe.close();
        });
        std::uint32_t expected = 0;
        std::uint32_t groups = 0;
        for (auto words = pipe.receive(); !words.empty(); words = pipe.receive()) {
            std::size_t at = 0;
            while (at < words.size() && words[at] != WordPipe::kPadding) {
                const std::uint32_t length = words[at];
                ASSERT_LE(at + 1 + length, words.size()) << "a group split, run " << run;
                for (std::uint32_t i = 1; i <= length; ++i) ASSERT_EQ(words[at + i], expected++);
                at += length + 1;
                ++groups;
            }
            pipe.release(words.size());
        }
        writer.join();
        EXPECT_EQ(groups, kGroups) << "run " << run;
    }
}

// Writes every call it is given as text.
class CallLog : public Renderer {
public:
    std::vector<std::string> calls;

    void begin(int primitive) override { log("begin %d", primitive); }
    void end() override { log("end"); }
    void clear(float r, float g, float b) override { log("clear %a %a %a", r, g, b); }
    void vertex(float x, float y, float z) override { log("vertex %a %a %a", x, y, z); }
    void color(float r, float g, float b, float a) override { log("color %a %a %a %a", r, g, b, a); }
    void texCoord(float u, float v) override { log("texCoord %a %a", u, v); }
    void setSmooth(bool on) override { log("smooth %d", on); }
    bool isSmooth() override { return true; }
    void setTexture(Image* image) override { log("texture %p", static_cast<void*>(image)); }
    float lineWidth() override { return 3.0f; }
    void setLineWidth(float width) override { log("lineWidth %a", width); }
    void setBlending(bool enable, bool saturate) override { log("blending %d %d", enable, saturate); }
    void setLineStipple(bool on, int factor, unsigned pattern) override {
        log("stipple %d %d %x", on, factor, pattern);
    }
    void setTexturing(bool on) override { log("texturing %d", on); }
    bool isTexturing() override { return false; }

private:
    template <typename... Args>
    void log(const char* format, Args... args) {
        char text[160];
        std::snprintf(text, sizeof text, format, args...);
        calls.emplace_back(text);
    }
};

void drawEverything(Renderer& r, int round) {
    const auto f = static_cast<float>(round);
    r.clear(0.25f, -0.0f, 1e-30f);
    r.setBlending(true, round % 2 == 0);
    r.setSmooth(round % 3 == 1);
    r.setTexturing(true);
    r.setTexture(reinterpret_cast<Image*>(std::uintptr_t{0x7ffd12345678} + round));
    r.setLineStipple(true, 3, 0xF0F0u);
    r.setLineWidth(0.0f);
    r.setLineWidth(2.5f);
    r.color(0.1f, 0.2f, 0.3f, f);
    r.begin(Renderer::Polygon8);
    r.texCoord(f, -f);
    r.vertex(f, 1.0f / 3.0f, -7.0f);
    r.end();
}

// Whatever goes down the pipe is made on the target unchanged and in order,
// run after run, while what the piped renderer is asked follows the calls
// from the target's state at the start.
TEST(PipedRenderer, ReplaysEveryCallExactlyInOrder) {
    WordPipe pipe(0);
    JobThread drawer("test:drawer");
    CallLog direct;
    for (int round = 0; round < 400; ++round) drawEverything(direct, round);
    CallLog replayed;
    for (int run = 0; run < 2; ++run) {
        pipe.open();
        PipedRenderer piped(pipe, replayed);
        EXPECT_TRUE(piped.isSmooth());
        EXPECT_EQ(piped.lineWidth(), 3.0f);
        drawer.start([&] {
            for (int round = 0; round < 400; ++round) drawEverything(piped, round);
            pipe.close();
        });
        PipedRenderer::replay(pipe, replayed);
        drawer.wait();
        EXPECT_FALSE(piped.isSmooth());
        EXPECT_TRUE(piped.isTexturing());
        EXPECT_EQ(piped.lineWidth(), 2.5f);
    }
    ASSERT_EQ(replayed.calls.size(), 2 * direct.calls.size());
    for (std::size_t i = 0; i < replayed.calls.size(); ++i) {
        ASSERT_EQ(replayed.calls[i], direct.calls[i % direct.calls.size()]) << "call " << i;
    }
}

// Replaying fails at the first vertex.
class FailingLog : public CallLog {
public:
    void vertex(float, float, float) override { throw std::runtime_error("replay failed"); }
};

void manyVertices(Renderer& r) {
    for (int i = 0; i < 100000; ++i) r.vertex(1, 2, 3);
}

// A failure on either side, while the other waits on a full pipe, reaches
// the caller, and the next drawing runs as usual.
TEST(PipedDrawing, AFailureOnEitherSideReachesTheCaller) {
    PipedDrawing drawing("test:drawer", 0);
    CallLog log;
    EXPECT_THROW(drawing.draw(log,
                              [](Renderer& r) {
                                  manyVertices(r);
                                  throw std::runtime_error("drawing failed");
                              }),
                 std::runtime_error);
    FailingLog failing;
    EXPECT_THROW(drawing.draw(failing, manyVertices), std::runtime_error);
    log.calls.clear();
    drawing.draw(log, [](Renderer& r) { r.setSmooth(true); });
    EXPECT_EQ(log.calls, std::vector<std::string>{"smooth 1"});
}

// A job's failure reaches whoever waits for it, and the thread takes the
// next job all the same.
TEST(JobThread, WaitThrowsWhatTheJobThrewAndTheNextJobRuns) {
    JobThread thread("test:job");
    thread.start([] { throw std::runtime_error("job failed"); });
    EXPECT_THROW(thread.wait(), std::runtime_error);
    int runs = 0;
    thread.start([&] { ++runs; });
    thread.start([&] { ++runs; });
    thread.wait();
    EXPECT_EQ(runs, 2);
}

}  // namespace
