#pragma once

#include "framework/render/renderer.h"
#include "framework/render/gl_batch.h"

#include <map>
#include <vector>

// The Renderer over OpenGL in the window's context. Primitives and state go
// to the context's GLBatch, which draws them together; images become textures
// the first time they are set.
class GLRenderer : public Renderer {
public:
    GLRenderer(int width, int height);

    void begin(int primitive) override;
    void end() override;
    void clear(float r, float g, float b) override;
    void vertex(float x, float y, float z) override;
    void color(float r, float g, float b, float a) override;
    void texCoord(float u, float v) override;
    void setSmooth(bool on) override;
    bool isSmooth() override { return smooth_; }
    void setTexture(Image* image) override;
    float lineWidth() override;
    void setLineWidth(float width) override;
    void setBlending(bool enable, bool saturate) override;
    void setLineStipple(bool on, int factor, unsigned pattern) override;
    void setTexturing(bool on) override;
    bool isTexturing() override;

    // What the next vertex takes besides its position.
    struct Attributes {
        float r, g, b, a;
        float u, v;
        // Field by field: a block copy would read the attributes back in
        // pieces that straddle the stores color and texCoord just made, and
        // such a read waits for them.
        BatchPoint at(float x, float y, float z) const { return {x, y, z, r, g, b, a, u, v}; }
    };
    const Attributes& attributes() const { return current_; }
    // A whole primitive at once, drawn as begin, a vertex for each point
    // (with the point's colour and texture coordinate) and end would draw
    // it; the attributes stay as they were.
    void drawPrimitive(int primitive, const std::vector<BatchPoint>& points);

private:
    // The new texture's name.
    unsigned uploadTexture(Image* image);
    void useProjection();
    static void add(int primitive, const std::vector<BatchPoint>& points);

    std::map<Image*, unsigned> textures_;
    bool projectionSet_ = false;
    bool smooth_ = false;
    int primitive_ = 0;
    Attributes current_{1, 1, 1, 1, 0, 0};
    std::vector<BatchPoint> points_;
};
