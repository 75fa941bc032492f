#pragma once

// The driver sends a whole draw through its clipping stages when one of its
// vertices lies beyond the viewport, and there every vertex costs its thread
// several times what the direct path does. Lines and fills along the edges
// of the view put such a vertex in nearly every batch. Drawn into a viewport
// twice as wide and high about the same centre, with clip-space x and y
// halved, every vertex lands on the very same window position and only what
// lies more than half a view beyond an edge is clipped; a scissor keeps the
// pixels to the view.
class GuardBand {
public:
    // Reads the driver's limits on viewports; needs the OpenGL context
    // current.
    GuardBand();

    // Sets the driver up to draw into this viewport (x, y, width, height, in
    // whole pixels) and returns what clip-space x and y are to be multiplied
    // by: 0.5 when widened, 1 when the viewport is left as it is, for an odd
    // size or one too large to widen.
    float begin(const float viewport[4]);
    // Gives the driver back the viewport begin was given, without scissor.
    void end();

private:
    int widest_[2] = {0, 0};
    int lowest_;
    int viewport_[4] = {0, 0, 0, 0};
    bool widened_ = false;
};
