#include "framework/render/frame_buffer.h"
#include "framework/render/gl_batch.h"
#include "framework/render/gl_matrices.h"
#include "tests/shared_window.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// What is known must be what the driver holds, value for value: the batch
// places every vertex by it.
void expectKnownAsTheDriverHolds(const std::string& after) {
    float projection[16];
    float modelView[16];
    int viewport[4];
    ASSERT_TRUE(gl_matrices::known(projection, modelView, viewport)) << after;
    float driverProjection[16];
    float driverModelView[16];
    int driverViewport[4];
    glGetFloatv(GL_PROJECTION_MATRIX, driverProjection);
    glGetFloatv(GL_MODELVIEW_MATRIX, driverModelView);
    glGetIntegerv(GL_VIEWPORT, driverViewport);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(projection[i], driverProjection[i]) << after << ", projection " << i;
        EXPECT_EQ(modelView[i], driverModelView[i]) << after << ", model-view " << i;
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(viewport[i], driverViewport[i]) << after << ", viewport " << i;
}

bool anythingKnown() {
    float matrix[16];
    int viewport[4];
    return gl_matrices::known(matrix, matrix, viewport);
}

}  // namespace

// The show's own ways of setting the projection and viewport, one after the
// other as its frames take them, each known afterwards exactly as the driver
// holds it; a matrix set otherwise is read from the driver again.
TEST(GLMatrices, KnowExactlyWhatTheDriverHoldsAfterTheShowsOwnSettings) {
    if (!openSharedWindow()) GTEST_SKIP() << "no OpenGL window could be opened";
    GLBatch::current();
    expectKnownAsTheDriverHolds("a new context");

    gl_matrices::matrixMode(GL_PROJECTION);
    gl_matrices::loadIdentity();
    gl_matrices::ortho(0, 640, 480, 0, -1, 1000);
    expectKnownAsTheDriverHolds("the virtual screen");

    FrameBuffer layer(1024, 1024, 1000, 700);
    gl_matrices::pushMatrix();
    layer.bind();
    expectKnownAsTheDriverHolds("binding a layer");
    layer.unbind();
    gl_matrices::popMatrix();
    expectKnownAsTheDriverHolds("unbinding a layer, its projection popped");

    layer.bind();
    layer.unbind();
    gl_matrices::loadIdentity();
    layer.drawFullscreen();
    expectKnownAsTheDriverHolds("a layer drawn out");
    layer.drawPremultipliedOver(10, 20, 300, 400);
    expectKnownAsTheDriverHolds("a layer's part laid over");

    gl_matrices::matrixMode(GL_TEXTURE);
    gl_matrices::loadIdentity();
    gl_matrices::matrixMode(GL_MODELVIEW);
    gl_matrices::viewport(3, 5, 700, 500);
    gl_matrices::loadIdentity();
    gl_matrices::ortho(-3.25, 17.5, 9.125, -41, 0.5, 77);
    expectKnownAsTheDriverHolds("the texture matrix, a viewport and an odd model-view");

    glTranslatef(1, 2, 3);
    gl_matrices::forgetMatrix();
    EXPECT_FALSE(anythingKnown()) << "a matrix set otherwise";
    gl_matrices::ortho(0, 1, 0, 1, -1, 1);
    EXPECT_FALSE(anythingKnown()) << "applied to an unknown matrix";
    gl_matrices::loadIdentity();
    expectKnownAsTheDriverHolds("loaded again");

    gl_matrices::popMatrix();
    EXPECT_FALSE(anythingKnown()) << "popped beyond what was pushed here";
}
