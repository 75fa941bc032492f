/*
 * Collects what the Renderer interface is told into whole primitives and hands them, with state
 * changes, to the context's GLBatch, which draws them later. begin gathers vertices stamped with
 * the current colour and texture coordinate until end passes them on, while drawPrimitive passes a
 * finished list straight through. The first primitive sets the 640x480 projection through
 * gl_matrices. Each image is uploaded as a texture the first time it is set, and is found again by
 * its address after that.
 */
#include "framework/render/gl_renderer.h"

#include "framework/render/gl_matrices.h"
#include "framework/render/image.h"

#include <GL/glew.h>

GLRenderer::GLRenderer(int, int) {}

void GLRenderer::useProjection() {
    // Only the first primitive this renderer draws sets the projection.
    if (projectionSet_) return;
    // The 640x480 virtual screen with (0, 0) at the top left.
    GLBatch::current().flush();
    gl_matrices::matrixMode(GL_PROJECTION);
    // Identity first: gl_matrices keeps the ortho result known only when ortho is applied to the
    // identity, so the batch need not ask the driver for it.
    gl_matrices::loadIdentity();
    gl_matrices::ortho(0, 640, 480, 0, -1, 1000);
    projectionSet_ = true;
}

void GLRenderer::add(int primitive, const std::vector<BatchPoint>& points) {
    switch (primitive) {
        case Lines: GLBatch::current().addLines(points); break;
        case Polygon:
        case Polygon8:
        case Polygon16: GLBatch::current().addPolygon(points); break;
        // Any other primitive is dropped.
        default: break;
    }
}

void GLRenderer::begin(int primitive) {
    useProjection();
    primitive_ = primitive;
    points_.clear();
}

void GLRenderer::end() {
    add(primitive_, points_);
    primitive_ = 0;
    points_.clear();
}

void GLRenderer::drawPrimitive(int primitive, const std::vector<BatchPoint>& points) {
    useProjection();
    add(primitive, points);
}

void GLRenderer::clear(float r, float g, float b) { GLBatch::current().clear(r, g, b); }

void GLRenderer::vertex(float x, float y, float z) {
    // A vertex outside begin and end is ignored, as OpenGL ignores it.
    if (primitive_ == 0) return;
    points_.push_back(current_.at(x, y, z));
}

void GLRenderer::color(float r, float g, float b, float a) {
    current_.r = r;
    current_.g = g;
    current_.b = b;
    current_.a = a;
}

void GLRenderer::texCoord(float u, float v) {
    current_.u = u;
    current_.v = v;
}

void GLRenderer::setSmooth(bool on) {
    smooth_ = on;
    GLBatch::current().setSmooth(on);
}

void GLRenderer::setTexture(Image* image) {
    const auto found = textures_.find(image);
    GLBatch::current().useTexture(found != textures_.end() ? found->second : uploadTexture(image));
}

unsigned GLRenderer::uploadTexture(Image* image) {
    GLBatch& batch = GLBatch::current();
    batch.setTexturing(true);
    GLuint name = 0;
    glGenTextures(1, &name);
    textures_[image] = name;
    glBindTexture(GL_TEXTURE_2D, name);
    // The binding changed behind the batch's back, so it must not trust its record of the bound
    // texture.
    batch.forgetBoundTexture();
    glTexImage2D(GL_TEXTURE_2D, 0, 4, image->getWidth(), image->getHeight(), 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                 image->getPixels());
    // Filtering four texels costs the driver about a third more a pixel.
    const GLint filter = image->isDrawnTexelForPixel() ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    return name;
}

float GLRenderer::lineWidth() { return GLBatch::current().lineWidth(); }

void GLRenderer::setLineWidth(float width) { GLBatch::current().setLineWidth(width); }

void GLRenderer::setBlending(bool enable, bool saturate) { GLBatch::current().setBlending(enable, saturate); }

void GLRenderer::setLineStipple(bool on, int factor, unsigned pattern) {
    GLBatch::current().setLineStipple(on, factor, pattern);
}

void GLRenderer::setTexturing(bool on) { GLBatch::current().setTexturing(on); }

bool GLRenderer::isTexturing() { return GLBatch::current().isTexturing(); }
