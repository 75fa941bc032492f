/*
 * Moves a point inside a box once a tick. With a target set, the point heads at a random speed for
 * a random spot near the target and re-aims at random times. follow lets this mover shift another
 * one through pull_, and jitter adds random wobble. tick clears pull_ and velocity_ after moving,
 * so pull_ builds up only from follow calls made since the last tick.
 */
#include "demo/pen/mover_task.h"

#include "figures/random.h"
#include "framework/clock/timer.h"

#include <cmath>

namespace {

Vec2 normalised(Vec2 v) {
    float length = std::sqrt(v.x * v.x + v.y * v.y);
    // A zero vector comes back unchanged instead of dividing by zero.
    return length != 0.0f ? v * (1.0f / length) : v;
}

}  // namespace

void MoverTask::setRect(float minX, float minY, float maxX, float maxY) {
    minX_ = minX;
    minY_ = minY;
    maxX_ = maxX;
    maxY_ = maxY;
}

void MoverTask::setTarget(Vec2 point, float targetRadius, float speedMin, float speedMax) {
    target_ = point;
    targetRadius_ = targetRadius;
    speedMin_ = speedMin;
    speedMax_ = speedMax;
    hasTarget_ = true;
    // Zero makes the next tick re-aim as soon as the timer reads above 0.
    nextRetarget_ = 0;
}

void MoverTask::follow(MoverTask& other) {
    Vec2 u = position_ - other.position_;
    // pull_ is 0 after each tick, and every call with other inside radius_ lowers it by 0.1. A
    // later call with other at or beyond radius_ then moves other along the line to this mover by
    // frames times pull_.
    if (radius_ <= std::sqrt(u.x * u.x + u.y * u.y)) {
        float frames = static_cast<float>(Timer::instance().getDeltaFrames());
        other.position_ = other.position_ + normalised(u) * (frames * pull_);
    } else {
        pull_ -= 0.1f;
    }
}

void MoverTask::tick() {
    const Timer& timer = Timer::instance();
    float frames = static_cast<float>(timer.getDeltaFrames());
    if (hasTarget_) {
        if (nextRetarget_ < timer.getTime()) {
            // The aim is a random spot in a square of half-side targetRadius_ around the target,
            // so each re-aim heads somewhere slightly different.
            float aimX = target_.x + randomRange(-targetRadius_, targetRadius_);
            float aimY = target_.y + randomRange(-targetRadius_, targetRadius_);
            Vec2 direction = normalised(Vec2{aimX, aimY} - position_);
            float speed = randomRange(speedMin_, speedMax_);
            velocity_ = storedVelocity_ = direction * speed;
            nextRetarget_ = timer.getTime() + nextRandom() % 200;
        } else {
            // Between re-aims the velocity chosen at the last re-aim is reused.
            velocity_ = storedVelocity_;
        }
    }
    // Motion scales with the frames elapsed: velocity (1.5, 0) over 2 frames moves the point 3
    // along x. Without a target velocity_ is zero here, so only jitter moves the point.
    position_ = position_ + velocity_ * frames;
    pull_ = 0.0f;
    velocity_ = Vec2{};
    if (jitter_ > 0.0f) {
        // Each axis moves by up to frames times jitter_ either way.
        float j = frames * jitter_;
        position_.x += randomRange(-j, j);
        position_.y += randomRange(-j, j);
    }
    // Lower bounds first, so a box turned inside out pins to its upper corner.
    if (position_.x < minX_) position_.x = minX_;
    if (position_.y < minY_) position_.y = minY_;
    if (position_.x > maxX_) position_.x = maxX_;
    if (position_.y > maxY_) position_.y = maxY_;
}

void MoverTask::onReset() {
    position_ = Vec2{};
    pull_ = 0.0f;
    velocity_ = Vec2{};
    jitter_ = 0.0f;
    radius_ = 2.0f;
    // Back to the default 640 by 480 box. nextRetarget_ and the stored velocity are left for
    // setTarget to replace.
    setRect(0.0f, 0.0f, 640.0f, 480.0f);
    hasTarget_ = false;
}
