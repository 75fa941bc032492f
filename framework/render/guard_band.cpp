/*
 * Widens the viewport about its centre for one stretch of drawing, within limits read once from
 * the driver, and puts it back afterwards. Calls to begin and end come in pairs.
 */
#include "framework/render/guard_band.h"

#include <GL/glew.h>

#include <climits>

GuardBand::GuardBand() : lowest_(INT_MIN) {
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, widest_);
    // Without viewport arrays the driver takes any origin.
    if (GLEW_ARB_viewport_array) {
        float range[2] = {0.0f, 0.0f};
        glGetFloatv(GL_VIEWPORT_BOUNDS_RANGE, range);
        lowest_ = static_cast<int>(range[0]);
    }
}

float GuardBand::begin(const float viewport[4]) {
    for (int i = 0; i < 4; ++i) viewport_[i] = static_cast<int>(viewport[i]);
    const int x = viewport_[0], y = viewport_[1], width = viewport_[2], height = viewport_[3];
    // The widened viewport's centre must fall where this one's does, in
    // whole pixels.
    widened_ = width > 0 && height > 0 && width % 2 == 0 && height % 2 == 0 && width <= widest_[0] / 2 &&
               height <= widest_[1] / 2 && x - width / 2 >= lowest_ && y - height / 2 >= lowest_;
    if (!widened_) return 1.0f;
    glViewport(x - width / 2, y - height / 2, 2 * width, 2 * height);
    glScissor(x, y, width, height);
    glEnable(GL_SCISSOR_TEST);
    return 0.5f;
}

void GuardBand::end() {
    if (!widened_) return;
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    glDisable(GL_SCISSOR_TEST);
    widened_ = false;
}
