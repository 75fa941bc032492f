/*
 * Grows a spray of branches. A root branch draws a round tip travelling from its start toward its
 * end. When started, it stops drawing its own tip and activates 30 child branches that fly from
 * its end toward scattered points past it. Each child's tip fades out over a lifetime in timer
 * units equal to its length. The root counts as finished only after it has been activated, has
 * started and all its children have finished. Tips reuse a cached set of ten circle shapes.
 */
#include "figures/branch.h"

#include "figures/element.h"
#include "figures/figure_drawing.h"
#include "figures/random.h"
#include "framework/clock/timer.h"

#include <array>
#include <cmath>

namespace {

constexpr int kChildren = 30;
constexpr float kRootSpeed = 3.0f;
// How far past the root's end its children fly, besides their scatter.
constexpr float kChildReach = 200.0f;
constexpr float kChildAlpha = 0.7f;
constexpr int kBlobPoints = 20;

int now() { return Timer::instance().getTime(); }

// The blob of each radius a branch may draw, made once: the field holds
// thousands of branches and only ten shapes.
constexpr int kSmallestBlob = 3;
constexpr int kBlobRadii = 10;

const std::vector<Vec2>& blobOfRadius(int radius) {
    static const std::array<std::vector<Vec2>, kBlobRadii> blobs = [] {
        // kFullTurn is 2π to six decimals; each blob has 20 points evenly spaced around a circle
        // of its radius.
        constexpr float kFullTurn = 6.283184f;
        std::array<std::vector<Vec2>, kBlobRadii> made;
        for (int r = 0; r < kBlobRadii; ++r) {
            const auto scale = static_cast<float>(kSmallestBlob + r);
            made[r].reserve(kBlobPoints);
            for (int i = 0; i < kBlobPoints; ++i) {
                float angle = static_cast<float>(i) / static_cast<float>(kBlobPoints) * kFullTurn;
                made[r].push_back({scale * std::cos(angle), scale * std::sin(angle)});
            }
        }
        return made;
    }();
    // radius must be 3 to 12; blobs[0] holds radius 3.
    return blobs[radius - kSmallestBlob];
}

}  // namespace

Branch::Branch(Vec2 start, Vec2 end, bool isRoot)
    : start_(start), isRoot_(isRoot), envelope_(isRoot ? 1.0f : kChildAlpha) {
    color_ = makeColorPresetA();
    // A child's speed is 3.000 to 10.999, from a draw of 0 to 7999.
    speed_ = isRoot ? kRootSpeed : static_cast<float>(nextRandom() % 8000) / 1000.0f + 3.0f;
    Vec2 d = end - start;
    float squared = d.x * d.x + d.y * d.y;
    float distance = std::sqrt(squared);
    length_ = static_cast<int>(distance);
    // A zero-length branch keeps its default direction and never divides by zero.
    if (squared != 0.0f) direction_ = {d.x / distance, d.y / distance};
    if (isRoot) {
        children_.reserve(kChildren);
        for (int i = 0; i < kChildren; ++i) {
            // The first draw scatters y, the second x.
            int scatterY = nextRandom() % 301 - 150;
            int scatterX = nextRandom() % 301 - 150;
            Vec2 childEnd{end.x + static_cast<float>(scatterX) + direction_.x * kChildReach,
                          end.y + static_cast<float>(scatterY) + direction_.y * kChildReach};
            children_.push_back(std::make_unique<Branch>(end, childEnd, false));
        }
    } else {
        // Full until two thirds of the lifetime, then fading out.
        envelope_.addKey(kChildAlpha, 0);
        // For a length of 300, alpha holds at 0.7 until 200 and reaches 0 at 300.
        envelope_.addKey(kChildAlpha, static_cast<int>(length_ / 1.5));
        envelope_.addKey(0.0f, length_);
    }
    // The blob draw comes last, after any children have made theirs, so the order of random draws
    // follows construction order.
    blob_ = &blobOfRadius(static_cast<int>(nextRandom() % kBlobRadii) + kSmallestBlob);
}

void Branch::activate() {
    active_ = true;
    startTime_ = now();
    envelope_.start(0);
}

void Branch::start() {
    // Once started, the root draws no tip of its own and holds its elapsed time at its full
    // length.
    if (isRoot_) started_ = true;
    for (const auto& child : children_) child->activate();
}

bool Branch::isFinished() const {
    // A child's lifetime is its length measured in timer units since activation.
    if (!isRoot_) return now() - startTime_ > length_;
    if (!active_ || !started_) return false;
    for (const auto& child : children_) {
        if (!child->isFinished()) return false;
    }
    return true;
}

void Branch::draw(Renderer& renderer) {
    if (!active_) return;
    // elapsed is capped at the length, so the tip stops moving when the lifetime ends.
    int elapsed = started_ ? length_ : now() - startTime_;
    if (elapsed > length_) elapsed = length_;
    // The tip moves elapsed/speed units. A child of length 300 at speed 5 stops 60 units from its
    // start.
    tip_ = start_ + direction_ * (static_cast<float>(elapsed) / speed_);
    if (!started_) drawTip(renderer);
    for (const auto& child : children_) child->draw(renderer);
}

void Branch::drawTip(Renderer& renderer) {
    Element* e = ElementPool::instance().next();
    float a = envelope_.value();
    const RGB& fill = color_->color();
    const RGB& outline = color_->color2();
    e->setColor({fill.r, fill.g, fill.b, a});
    e->setColor2({outline.r, outline.g, outline.b, a});
    e->setPoints(*blob_);
    // The fill goes down before the outline, so the outline stays on top.
    drawFigureFill(renderer, *e, tip_.x, tip_.y);
    drawFigureOutline(renderer, *e, tip_.x, tip_.y);
}

