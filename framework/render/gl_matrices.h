#pragma once

// The projection, the model-view matrix and the viewport, set through here
// so that the batch knows them without asking: a driver with a thread of
// its own answers a question only once it has run everything sent before,
// and then stands idle until more comes. Each call makes the OpenGL call of
// its name and keeps a copy of what it sets.
//
//   gl_matrices::matrixMode(GL_PROJECTION);
//   gl_matrices::loadIdentity();
//   gl_matrices::ortho(0, 640, 480, 0, -1, 1000);
//
// A matrix set any other way (the GL utility library's) is unknown until it
// is loaded again; those are read from the driver.
namespace gl_matrices {

void matrixMode(unsigned mode);
void loadIdentity();
// Known after it only when applied to the identity, whose product with it
// is its own values exactly.
void ortho(double left, double right, double bottom, double top, double nearVal, double farVal);
void pushMatrix();
void popMatrix();
// The current matrix was just set some other way: it is read from the
// driver until it is loaded here again.
void forgetMatrix();

void viewport(int x, int y, int width, int height);
// glPushAttrib(GL_VIEWPORT_BIT) and the glPopAttrib that ends it.
void pushViewport();
void popViewport();

// Takes what the driver holds now: for a context just made current.
void readFromDriver();
// Nothing is known: the context is gone.
void forgetAll();

// Copies the two matrices (column by column, as OpenGL gives them) and the
// viewport when all are known.
bool known(float projection[16], float modelView[16], int viewport[4]);

}  // namespace gl_matrices
