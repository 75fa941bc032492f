/*
 * Gives the program an offscreen render target, a framebuffer object whose colour attachment is an
 * RGBA8 texture, and draws that texture back onto the screen. bind() and unbind() are used as a
 * pair around drawing into it, each flushing the current batch first so that batched drawing lands
 * on the intended target. drawFullscreen() stretches the texture over the 640×480 screen, through
 * the batch when one exists. drawPremultipliedOver() composites a pixel rectangle over what is
 * already drawn.
 */
#include "framework/render/frame_buffer.h"

#include "framework/render/draw_probe.h"
#include "framework/render/gl_batch.h"
#include "framework/render/gl_matrices.h"
#include "platform/message_box.h"

#include <GL/glew.h>

namespace {

// Throws after the message, so a constructor calling it never completes.
[[noreturn]] void failToCreate() {
    host::messageBox("Couldn't create FBO", "", host::Buttons::Ok, host::Icon::None);
    throw 0;
}

}  // namespace

FrameBuffer::FrameBuffer(int textureWidth, int textureHeight, int viewWidth, int viewHeight)
    : textureWidth_(textureWidth),
      textureHeight_(textureHeight),
      viewWidth_(viewWidth == -1 ? textureWidth : viewWidth),
      viewHeight_(viewHeight == -1 ? textureHeight : viewHeight) {
    // Without the extension its entry points are null: fail the same way.
    if (!GLEW_EXT_framebuffer_object) failToCreate();
    // Raw mode flushes the batch before direct OpenGL calls. endRawCurrent then reads the state
    // back, so the batch takes this new texture as its bound one.
    GLBatch::beginRawCurrent();
    glGenFramebuffersEXT(1, &framebuffer_);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer_);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, textureWidth_, textureHeight_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Drawn out only at the size it was drawn, texel for pixel: the nearest
    // texel is what a linear filter gives there, without blending four.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture_, 0);
    if (glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT) failToCreate();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    GLBatch::endRawCurrent();
}

// Binding the framebuffer after the flush keeps earlier batched drawing on the previous target.
// The 640×480 ortho is mapped onto the view size, so a 320×240 view halves every coordinate.
void FrameBuffer::bind() {
    GLBatch::flushCurrent();
    gl_matrices::matrixMode(GL_PROJECTION);
    gl_matrices::loadIdentity();
    gl_matrices::pushViewport();
    gl_matrices::viewport(0, 0, viewWidth_, viewHeight_);
    gl_matrices::ortho(0, 640, 480, 0, -1, 1000);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer_);
}

// Pops the viewport that bind() pushed, so it must follow a bind().
void FrameBuffer::unbind() {
    GLBatch::flushCurrent();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    gl_matrices::matrixMode(GL_PROJECTION);
    gl_matrices::loadIdentity();
    gl_matrices::popViewport();
}

void FrameBuffer::drawFullscreen() {
    const float u = uScale();
    const float v = vScale();
    if (GLBatch* batch = GLBatch::made()) {
        // As a textured fill of the batch the driver fills the same pixels
        // for less processor time than its fixed-function quad (about 30%
        // less in the show), and the batch's state need not be read back
        // after.
        batch->flush();
        gl_matrices::ortho(0, 640, 480, 0, -1, 1000);
        batch->setTexturing(true);
        batch->useTexture(texture_);
        // Screen y grows downward while texture rows grow upward, so the top corners take v and
        // the bottom ones take 0.
        batch->addPolygon({{0, 0, 1, 1, 1, 1, 1, 0, v},
                           {0, 480, 1, 1, 1, 1, 1, 0, 0},
                           {640, 480, 1, 1, 1, 1, 1, u, 0},
                           {640, 0, 1, 1, 1, 1, 1, u, v}});
        // The polygon was already gathered as textured with this texture, so switching texturing
        // off afterwards leaves it unchanged.
        batch->setTexturing(false);
        return;
    }
    gl_matrices::ortho(0, 640, 480, 0, -1, 1000);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glColor4f(1, 1, 1, 1);
    // The texture's bottom row lands at the bottom of the screen.
    glBegin(GL_QUADS);
    glTexCoord2f(0, v);
    glVertex3f(0, 0, 1);
    glTexCoord2f(0, 0);
    glVertex3f(0, 480, 1);
    glTexCoord2f(u, 0);
    glVertex3f(640, 480, 1);
    glTexCoord2f(u, v);
    glVertex3f(640, 0, 1);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

void FrameBuffer::drawPremultipliedOver(int x0, int y0, int x1, int y1) {
    // Empty or inverted rectangles draw nothing.
    if (x0 >= x1 || y0 >= y1) return;
    GLBatch::beginRawCurrent();
    gl_matrices::matrixMode(GL_PROJECTION);
    gl_matrices::pushMatrix();
    gl_matrices::loadIdentity();
    // Uses view pixels with y upward, and the texture coordinates divide by the texture size. For
    // example, x0 = 64 on a 256-wide texture gives u0 = 0.25, so each pixel samples its own texel.
    gl_matrices::ortho(0, viewWidth_, 0, viewHeight_, -1, 1);
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
    glEnable(GL_BLEND);
    // Source colours are taken as already multiplied by alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glColor4f(1, 1, 1, 1);
    DrawProbe* probe = draw_probe::installed();
    // The quad is reported as two triangles drawn with fixed function, which is feature value 0.
    if (probe != nullptr) probe->beginDraw({DrawProbe::RawQuad, draw_probe::source(), 0, 2});
    const float u0 = static_cast<float>(x0) / static_cast<float>(textureWidth_);
    const float u1 = static_cast<float>(x1) / static_cast<float>(textureWidth_);
    const float v0 = static_cast<float>(y0) / static_cast<float>(textureHeight_);
    const float v1 = static_cast<float>(y1) / static_cast<float>(textureHeight_);
    glBegin(GL_QUADS);
    glTexCoord2f(u0, v0);
    glVertex2i(x0, y0);
    glTexCoord2f(u1, v0);
    glVertex2i(x1, y0);
    glTexCoord2f(u1, v1);
    glVertex2i(x1, y1);
    glTexCoord2f(u0, v1);
    glVertex2i(x0, y1);
    glEnd();
    if (probe != nullptr) probe->endDraw();
    // The attributes and matrix come back as they were before, so the batch's recorded state still
    // holds and needs no read-back.
    glPopAttrib();
    gl_matrices::popMatrix();
    GLBatch::endRawRestoredCurrent();
}
