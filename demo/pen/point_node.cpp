/*
 * Places one corner of a pen figure. transform moves the corner's local point by a matrix. place
 * then adds the anchor's position and the figure origin to that point, once each tick.
 */
#include "demo/pen/point_node.h"

#include "demo/pen/mover_task.h"

void PointNode::setMover(MoverTask* mover) {
    // A second call is ignored and never adds to the new anchor's pending count, so the corner
    // keeps its first anchor for good.
    if (childCount() != 0) return;
    addChild(mover);
    mover_ = mover;
}

void PointNode::transform(const Matrix4& m) {
    const Vec3 p = local_;
    // p is a copy, so every row reads the untransformed point; only the top three rows are used
    // and nothing is divided by w.
    local_.x = m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3];
    local_.y = m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7];
    local_.z = m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11];
}

Vec2 PointNode::anchorPosition() const { return mover_ ? mover_->position() : Vec2{}; }

void PointNode::place() {
    Vec2 anchor = anchorPosition();
    screen_.x = local_.x + anchor.x + origin_.x;
    screen_.y = local_.y + anchor.y + origin_.y;
    screen_.z = local_.z;
}

void PointNode::onReset() {
    local_ = Vec3{};
    screen_ = Vec3{};
    origin_ = Vec2{};
    mover_ = nullptr;
}
