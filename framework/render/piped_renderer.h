#pragma once

#include "framework/render/gl_renderer.h"
#include "framework/render/renderer.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

class WordPipe;

// A Renderer whose calls go down a pipe, for another thread to make on the
// renderer that really draws (replay), in the same order. What it is asked
// it answers from the calls it was given, starting from what the real one
// had when the run began. For an OpenGL renderer each primitive goes whole,
// its points with their colours as the renderer would take them: the
// thread replaying then hands on a primitive in one call, not a call for
// each vertex.
class PipedRenderer : public Renderer {
public:
    // Starts a run, the state taken from the renderer replayed on.
    PipedRenderer(WordPipe& pipe, Renderer& target);

    // Makes every call that came down the pipe on target, until the run is
    // closed.
    static void replay(WordPipe& pipe, Renderer& target);

    void begin(int primitive) override;
    void end() override;
    void clear(float r, float g, float b) override;
    void vertex(float x, float y, float z) override;
    void color(float r, float g, float b, float a) override;
    void texCoord(float u, float v) override;
    void setSmooth(bool on) override;
    bool isSmooth() override { return smooth_; }
    void setTexture(Image* image) override;
    float lineWidth() override { return lineWidth_; }
    void setLineWidth(float width) override;
    void setBlending(bool enable, bool saturate) override;
    void setLineStipple(bool on, int factor, unsigned pattern) override;
    void setTexturing(bool on) override;
    bool isTexturing() override { return texturing_; }

private:
    void send(std::initializer_list<std::uint32_t> words);
    // The primitive gathered, whole, or call by call when it is too long
    // for one group of the pipe.
    void sendPrimitive();
    void sendAttributes();

    WordPipe& pipe_;
    bool smooth_;
    float lineWidth_;
    bool texturing_;
    // Only for an OpenGL target: the primitive begun, its points, and what
    // the next vertex takes, changed since the target last heard.
    bool gathers_;
    int primitive_ = 0;
    std::vector<BatchPoint> points_;
    GLRenderer::Attributes current_{};
    bool attributesChanged_ = false;
};
