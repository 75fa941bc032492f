#include "framework/render/gl_matrices.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <vector>

namespace gl_matrices {
namespace {

struct Matrix {
    bool known = false;
    std::array<float, 16> values{};
};

struct Viewport {
    bool known = false;
    std::array<int, 4> values{};
};

constexpr std::array<float, 16> kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// What this program set. A stack's bottom entry stands for whatever lies
// beneath it in the driver's: popping it leaves the matrix unknown.
struct State {
    // Zero while not known.
    unsigned mode = 0;
    std::vector<Matrix> projection{Matrix{}};
    std::vector<Matrix> modelView{Matrix{}};
    std::vector<Viewport> viewports{Viewport{}};
};

State& state() {
    static State s;
    return s;
}

// The stack the current mode works on; null for a mode not kept here.
std::vector<Matrix>* currentStack() {
    State& s = state();
    if (s.mode == GL_PROJECTION) return &s.projection;
    if (s.mode == GL_MODELVIEW) return &s.modelView;
    return nullptr;
}

// Applies a change to the current matrix, which cannot be told apart from
// the others while the mode is not known.
template <typename Change>
void changeCurrent(Change change) {
    State& s = state();
    if (s.mode == 0) {
        s.projection.back().known = false;
        s.modelView.back().known = false;
        return;
    }
    if (std::vector<Matrix>* stack = currentStack()) change(*stack);
}

}  // namespace

void matrixMode(unsigned mode) {
    glMatrixMode(mode);
    state().mode = mode;
}

void loadIdentity() {
    glLoadIdentity();
    changeCurrent([](std::vector<Matrix>& stack) { stack.back() = {true, kIdentity}; });
}

void ortho(double left, double right, double bottom, double top, double nearVal, double farVal) {
    glOrtho(left, right, bottom, top, nearVal, farVal);
    // The driver refuses these and leaves the matrix as it was.
    if (left == right || bottom == top || nearVal == farVal) return;
    changeCurrent([&](std::vector<Matrix>& stack) {
        Matrix& m = stack.back();
        if (!m.known || m.values != kIdentity) {
            m.known = false;
            return;
        }
        // In single precision, as the driver works it out.
        const auto l = static_cast<float>(left);
        const auto r = static_cast<float>(right);
        const auto b = static_cast<float>(bottom);
        const auto t = static_cast<float>(top);
        const auto n = static_cast<float>(nearVal);
        const auto f = static_cast<float>(farVal);
        m.values = {2.0f / (r - l),      0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -2.0f / (f - n), 0,
                    -(r + l) / (r - l), -(t + b) / (t - b), -(f + n) / (f - n), 1};
    });
}

void pushMatrix() {
    glPushMatrix();
    changeCurrent([](std::vector<Matrix>& stack) { stack.push_back(stack.back()); });
}

void popMatrix() {
    glPopMatrix();
    changeCurrent([](std::vector<Matrix>& stack) {
        if (stack.size() > 1) {
            stack.pop_back();
        } else {
            stack.back().known = false;
        }
    });
}

void forgetMatrix() {
    changeCurrent([](std::vector<Matrix>& stack) { stack.back().known = false; });
}

void viewport(int x, int y, int width, int height) {
    glViewport(x, y, width, height);
    // The driver refuses a negative size.
    if (width < 0 || height < 0) return;
    state().viewports.back() = {true, {x, y, width, height}};
}

void pushViewport() {
    glPushAttrib(GL_VIEWPORT_BIT);
    std::vector<Viewport>& viewports = state().viewports;
    viewports.push_back(viewports.back());
}

void popViewport() {
    glPopAttrib();
    std::vector<Viewport>& viewports = state().viewports;
    if (viewports.size() > 1) {
        viewports.pop_back();
    } else {
        viewports.back().known = false;
    }
}

void readFromDriver() {
    State& s = state();
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    s.mode = static_cast<unsigned>(mode);
    Matrix projection{true, {}};
    glGetFloatv(GL_PROJECTION_MATRIX, projection.values.data());
    Matrix modelView{true, {}};
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView.values.data());
    Viewport viewport{true, {}};
    glGetIntegerv(GL_VIEWPORT, viewport.values.data());
    s.projection = {projection};
    s.modelView = {modelView};
    s.viewports = {viewport};
}

void forgetAll() { state() = State{}; }

bool known(float projection[16], float modelView[16], int viewport[4]) {
    const State& s = state();
    if (!s.projection.back().known || !s.modelView.back().known || !s.viewports.back().known) return false;
    std::copy(s.projection.back().values.begin(), s.projection.back().values.end(), projection);
    std::copy(s.modelView.back().values.begin(), s.modelView.back().values.end(), modelView);
    std::copy(s.viewports.back().values.begin(), s.viewports.back().values.end(), viewport);
    return true;
}

}  // namespace gl_matrices
