/*
 * Simulates a square sheet of side by side particles with position-only Verlet integration and
 * draws it as shaded strips overlaid with lines. Two particle buffers hold the current and the
 * previous positions. Each step computes accelerations from gravity, wind along each particle's
 * normal and damping, writes the new positions over the previous buffer, swaps the two pointers,
 * relaxes the distance constraints and recomputes the normals. setup must run first, as it fills
 * both buffers, sets the pointers and builds the constraints. One corner particle has zero inverse
 * mass, so integration and constraints leave it where pin puts it.
 */
#include "demo/finale/cloth.h"

#include "figures/smooth_blend.h"
#include "framework/render/gl_batch.h"
#include "framework/render/gl_matrices.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cmath>

namespace {

constexpr float gravity = -9.8f;
constexpr float normalDamping = 80.0f;
constexpr float timeStep = 0.01f;
constexpr float width = 50.0f;
constexpr float spacing = width / Cloth::side;
const float diagonal = std::sqrt(4.8828125f);
constexpr float inverseMass = 1.5f;
constexpr int pinnedRow = 0;
constexpr int pinnedColumn = Cloth::side - 1;
constexpr int constraintPasses = 3;

// The show's window; the cloth's camera looks into all of it.
constexpr int viewWidth = 1024;
constexpr int viewHeight = 768;

constexpr float cameraAzimuth = 0.0f;
constexpr float cameraElevation = 1.0f;
constexpr float cameraDistance = 300.0f;

}  // namespace

void Cloth::setup(Vec2 anchor) {
    Particles& first = buffers_[0];
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            Particle& p = first[index(r, c)];
            // Columns spread along x from anchor.x minus half the width, and rows run back along
            // negative z. All particles sit at one height, 5 above the anchor.
            p.position = {c * spacing - width / 2 + anchor.x, 5.0f + anchor.y, -r * spacing};
            p.inverseMass = inverseMass;
        }
    }
    Particle& pinned = first[index(pinnedRow, pinnedColumn)];
    pinned.inverseMass = 0.0f;
    pinned.position.x = anchor.x;
    pinned.position.y = anchor.y;
    // Setting previous equal to current means every particle starts at rest under Verlet
    // integration.
    buffers_[1] = first;
    current_ = &buffers_[0];
    previous_ = &buffers_[1];
    buildConstraints();
}

void Cloth::buildConstraints() {
    // Fills constraints_ in three runs: side*(side-1) horizontal, (side-1)*side vertical and
    // (side-1)^2 diagonal links, so 12, 12 and 9 for a side of 4. constraints_ must hold exactly
    // that many.
    int n = 0;
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c + 1 < side; ++c) constraints_[n++] = {index(r, c), index(r, c + 1), spacing};
    }
    for (int r = 0; r + 1 < side; ++r) {
        for (int c = 0; c < side; ++c) constraints_[n++] = {index(r, c), index(r + 1, c), spacing};
    }
    for (int r = 0; r + 1 < side; ++r) {
        // There is only one diagonal per cell, from its top-left to its bottom-right particle.
        for (int c = 0; c + 1 < side; ++c) constraints_[n++] = {index(r, c), index(r + 1, c + 1), diagonal};
    }
}

void Cloth::pin(Vec2 point) {
    // Moving the corner in both buffers keeps it from gaining a velocity in the next integration.
    for (Particles& buffer : buffers_) {
        Vec3& p = buffer[index(pinnedRow, pinnedColumn)].position;
        p.x = point.x;
        p.y = point.y;
    }
}

void Cloth::simulate() {
    float now = clock_.read();
    wind_.update(static_cast<int>(now));
    // Wind is sampled once a frame, and every step run below uses this vector.
    windVector_ = wind_.vector();
    // Steps run until simulatedTime_ catches up with twice the clock reading, so a long frame runs
    // several steps and a short one may run none.
    int target = static_cast<int>(2.0f * now);
    while (simulatedTime_ < target) {
        step();
        simulatedTime_ += stepTicks;
    }
}

void Cloth::frame(Renderer& renderer, float r, float g, float b) {
    GLBatch::beginRawCurrent();
    gl_matrices::viewport(0, 0, viewWidth, viewHeight);
    gl_matrices::matrixMode(GL_PROJECTION);
    gl_matrices::loadIdentity();
    gluPerspective(20.0, static_cast<double>(viewWidth) / viewHeight, 0.1, 1000.0);
    gl_matrices::forgetMatrix();
    gl_matrices::matrixMode(GL_MODELVIEW);
    // Simulation runs after the projection is set and the mode is switched to modelview, whose
    // matrix placeCamera then loads.
    simulate();
    placeCamera();
    glColor3f(r, g, b);
    draw(renderer);
    glDisable(GL_TEXTURE_2D);
    GLBatch::endRawCurrent();
}

void Cloth::step() {
    accelerate(windVector_);
    integrate();
    for (int pass = 0; pass < constraintPasses; ++pass) satisfyConstraints();
    computeNormals();
}

void Cloth::accelerate(const Vec3& wind) {
    for (int i = 0; i < particleCount; ++i) {
        Vec3 n = normals_[i];
        Vec3 a{0.0f, gravity, 0.0f};
        // Wind pushes only along the normal, scaled by how squarely it meets the surface; a zero
        // normal takes gravity alone.
        a = a + n * dot(wind, n);
        // previous minus current is the opposite of the last step's motion, so this term resists
        // movement along the normal.
        float normalSpeed = dot((*previous_)[i].position - (*current_)[i].position, n);
        accelerations_[i] = a + n * (normalDamping * normalSpeed);
    }
}

void Cloth::integrate() {
    for (int i = 0; i < particleCount; ++i) {
        const Particle& now = (*current_)[i];
        Vec3& next = (*previous_)[i].position;
        // Verlet: next = 2 * now - previous + a * inverseMass * dt^2, written over the previous
        // buffer. With dt 0.01, gravity adds -9.8 * 1.5 * 0.0001 = -0.00147 to y each step. The
        // pinned particle's zero weight leaves it at 2 * now - previous.
        next = now.position * 2.0f - next + accelerations_[i] * (now.inverseMass * timeStep * timeStep);
    }
    // After the swap, current_ holds the new positions and previous_ holds the ones just replaced.
    std::swap(current_, previous_);
}

void Cloth::satisfyConstraints() {
    Particles& p = *current_;
    // Corrections apply in place, so each constraint sees those before it, and repeated passes
    // bring the sheet closer to all rest lengths.
    for (const Constraint& k : constraints_) {
        Particle& a = p[k.a];
        Particle& b = p[k.b];
        Vec3 d = a.position - b.position;
        float len = length(d);
        // Two particles on one spot have no direction to be pushed apart in.
        if (len == 0.0f) continue;
        // Splits the length error by weight. With len 2, rest 1 and both weights 1.5, f = 1/6:
        // each end moves a quarter of d toward the other, and the length becomes 1. Only one
        // particle has zero weight, so the denominator is never zero.
        float f = (len - k.restLength) / ((a.inverseMass + b.inverseMass) * len);
        a.position = a.position - d * (a.inverseMass * f);
        b.position = b.position + d * (b.inverseMass * f);
    }
}

void Cloth::computeNormals() {
    const Particles& p = *current_;
    normals_.fill({});
    for (int r = 0; r + 1 < side; ++r) {
        for (int c = 0; c + 1 < side; ++c) {
            int a = index(r, c);
            int b = index(r, c + 1);
            int cc = index(r + 1, c);
            int d = index(r + 1, c + 1);
            // Each cell's two triangles, (a, b, cc) and (d, b, cc), add their unnormalised cross
            // products, so larger triangles weigh more in each corner's normal.
            Vec3 first = cross(p[a].position - p[cc].position, p[b].position - p[a].position);
            Vec3 second = cross(p[d].position - p[b].position, p[cc].position - p[d].position);
            for (int i : {a, b, cc}) normals_[i] = normals_[i] + first;
            for (int i : {d, b, cc}) normals_[i] = normals_[i] + second;
        }
    }
    for (Vec3& n : normals_) {
        float len = length(n);
        // A crumpled spot has no facing; it takes no wind until it unfolds.
        if (len != 0.0f) n = n * (1.0f / len);
    }
}

void Cloth::placeCamera() const {
    // Spherical placement with elevation measured from the y axis: at elevation 1 and azimuth 0
    // the eye sits near (0, 162, 252), looking at the origin.
    Vec3 eye{std::sin(cameraElevation) * std::sin(cameraAzimuth) * cameraDistance,
             std::cos(cameraElevation) * cameraDistance,
             std::sin(cameraElevation) * std::cos(cameraAzimuth) * cameraDistance};
    gl_matrices::loadIdentity();
    gluLookAt(eye.x, eye.y, eye.z, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    gl_matrices::forgetMatrix();
}

void Cloth::draw(Renderer& renderer) const {
    // The filled strips come first, then lines over the same rows with the other setSmoothBlend
    // setting.
    setSmoothBlend(renderer, false, false);
    for (int r = 0; r + 1 < side; ++r) {
        glBegin(GL_TRIANGLE_STRIP);
        emitRow(r, true);
        glEnd();
    }
    setSmoothBlend(renderer, true, false);
    for (int r = 0; r + 1 < side; ++r) {
        glBegin(GL_LINE_STRIP);
        emitRow(r, false);
        glEnd();
    }
}

void Cloth::emitRow(int row, bool withNormals) const {
    const Particles& p = *current_;
    for (int c = 0; c < side; ++c) {
        const Vec3& lower = p[index(row + 1, c)].position;
        const Vec3& upper = p[index(row, c)].position;
        if (withNormals) {
            // glNormal sets current state, so each column's upper vertex reuses the normal given
            // for its lower one.
            const Vec3& n = normals_[index(row + 1, c)];
            glNormal3f(n.x, n.y, n.z);
        }
        // Sending lower then upper for each column makes a strip of triangles between the two
        // rows; as a line strip, the same order zigzags across them.
        glVertex3f(lower.x, lower.y, lower.z);
        glVertex3f(upper.x, upper.y, upper.z);
    }
}
