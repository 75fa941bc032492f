/*
 * Builds a pen segment's random look once, links the segment to two corner nodes and draws it as
 * GL line pairs, either straight or through its jitter points.
 */
#include "demo/pen/line_node.h"

#include "demo/pen/point_node.h"
#include "figures/random.h"
#include "framework/render/renderer.h"

LineNode::LineNode(RandomSequence& random) : jitter_(random) {
    // Random numbers are drawn in a fixed order after jitter_ takes its own. A stippled segment
    // draws two more before randomA and randomB, which shifts every later value.
    if (random.next() % 4 == 0) {
        stippled_ = true;
        // The casts truncate toward zero.
        stippleFactor_ = static_cast<int>(random.range(1.0f, 2.0f));
        stipplePattern_ = static_cast<int>(random.range(1.0f, 65535.0f));
    }
    randomA_ = random.range(0.0f, 1.0f);
    randomB_ = random.range(0.0f, 1.0f);
}

void LineNode::connect(PointNode* from, PointNode* to) {
    addChild(from);
    addChild(to);
    from_ = from;
    to_ = to;
}

bool LineNode::hasLength() {
    if (!hasLengthKnown_) {
        hasLengthKnown_ = true;
        if (from_ && to_) {
            Vec2 a = from_->anchorPosition();
            Vec2 b = to_->anchorPosition();
            // The comparison is exact: only identical anchor positions count as no length.
            hasLength_ = a.x != b.x || a.y != b.y;
        } else {
            hasLength_ = false;
        }
    }
    return hasLength_;
}

void LineNode::draw(Renderer& renderer, float width, bool stipple) {
    if (!from_ || !to_) return;
    renderer.setLineStipple(stippled_ && stipple, stippleFactor_, static_cast<unsigned>(stipplePattern_));
    const Vec3 f = from_->position();
    const Vec3 g = to_->position();
    renderer.begin(Renderer::Lines);
    // Lines mode joins vertices in pairs, so each segment below is sent as its two ends.
    if (!hasLength() || width == 0.0f) {
        renderer.vertex(f.x, f.y, 1.0f);
        renderer.vertex(g.x, g.y, 1.0f);
    } else {
        const int n = jitter_.count();
        // The pairs run from f to the first jitter point, between each pair of neighbouring
        // points, and from the last point to g, forming one connected path.
        Vec3 w = jitter_.point(0, *from_, *to_, width);
        renderer.vertex(f.x, f.y, f.z);
        renderer.vertex(w.x, w.y, w.z);
        for (int i = 1; i < n; ++i) {
            renderer.vertex(w.x, w.y, 1.0f);
            w = jitter_.point(i, *from_, *to_, width);
            renderer.vertex(w.x, w.y, 1.0f);
        }
        renderer.vertex(w.x, w.y, 1.0f);
        renderer.vertex(g.x, g.y, 1.0f);
    }
    renderer.end();
}

void LineNode::onReset() {
    // Clearing the cache makes hasLength decide again once the node is reconnected.
    hasLengthKnown_ = false;
    from_ = nullptr;
    to_ = nullptr;
}
