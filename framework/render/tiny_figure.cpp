#include "framework/render/tiny_figure.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// The driver places corners on a grid of 1/256 pixel.
WindowPoint snapped(const WindowPoint& p) {
    return {std::nearbyint(p.x * 256.0f) / 256.0f, std::nearbyint(p.y * 256.0f) / 256.0f};
}

// A segment's reach is widened by this: the rounding in a centre's distance
// from it stays far below.
constexpr float kReachMargin = 0.01f;

// The first and last pixel whose centre (at k + 0.5) lies at or beyond low,
// at or before high.
int firstCentre(float low) { return static_cast<int>(std::ceil(low - 0.5f)); }
int lastCentre(float high) { return static_cast<int>(std::floor(high - 0.5f)); }

// Held to 0..1, by selects the compiler can run on several values at once.
float toUnit(float value) {
    const float atLeastZero = value > 0.0f ? value : 0.0f;
    return atLeastZero < 1.0f ? atLeastZero : 1.0f;
}

}  // namespace

TinyFigure::Box TinyFigure::boxAround(std::span<const WindowPoint> points) {
    Box box{points.front().x, points.front().y, points.front().x, points.front().y};
    for (const WindowPoint& p : points) {
        box.minX = std::min(box.minX, p.x);
        box.minY = std::min(box.minY, p.y);
        box.maxX = std::max(box.maxX, p.x);
        box.maxY = std::max(box.maxY, p.y);
    }
    return box;
}

bool TinyFigure::fitsIn(const Box& box, Pixels& area) const {
    if (box.maxX - box.minX > kMaxExtent || box.maxY - box.minY > kMaxExtent) return false;
    area = pixelsOf(box);
    return area.width * area.height <= kMaxPixels;
}

TinyFigure::TinyFigure(const std::vector<WindowPoint>& outline, float lineWidth) {
    if (outline.size() < 2) return;
    box_ = boxAround(outline);
    reach_ = std::max(lineWidth, 1.0f) * 0.5f + 0.5f;
    fits_ = fitsIn(box_, pixels_);
}

WindowPoint TinyFigure::lowCorner() const { return lowOf(box_); }

WindowPoint TinyFigure::highCorner() const { return highOf(box_); }

WindowPoint TinyFigure::lowOf(const Box& box) const { return {box.minX - reach_ - 0.02f, box.minY - reach_ - 0.02f}; }

WindowPoint TinyFigure::highOf(const Box& box) const { return {box.maxX + reach_ + 0.02f, box.maxY + reach_ + 0.02f}; }

bool TinyFigure::addFill(const std::vector<WindowPoint>& fill) {
    if (fill.size() < 3 || fill.size() > kMaxFillCorners) return false;
    const Box own = boxAround(fill);
    const Box both{std::min(own.minX, box_.minX), std::min(own.minY, box_.minY), std::max(own.maxX, box_.maxX),
                   std::max(own.maxY, box_.maxY)};
    Pixels area{};
    if (!fitsIn(both, area)) return false;
    box_ = both;
    pixels_ = area;
    return true;
}

std::uint64_t TinyFigure::fillMask(std::span<const WindowPoint> fill, WindowPoint& origin) {
    const Box own = boxAround(fill);
    origin = {std::ceil(own.minX - 0.5f), std::ceil(own.minY - 0.5f)};
    // A centre lies inside a convex outline of either winding when it is on
    // no two sides of its edges at once. Worked out a row of centres at a
    // time, which the compiler spreads over vector lanes.
    struct Edge {
        float fromX, fromY, alongX, alongY;
    };
    Edge edges[kMaxFillCorners];
    const std::size_t count = std::min(fill.size(), kMaxFillCorners);
    const WindowPoint first = snapped(fill[0]);
    WindowPoint from = first;
    for (std::size_t i = 0; i < count; ++i) {
        const WindowPoint to = i + 1 == count ? first : snapped(fill[i + 1]);
        edges[i] = {from.x, from.y, to.x - from.x, to.y - from.y};
        from = to;
    }
    float centreX[kMaskSide];
    for (int column = 0; column < kMaskSide; ++column) centreX[column] = origin.x + static_cast<float>(column) + 0.5f;
    std::uint64_t mask = 0;
    for (int row = 0; row < kMaskSide; ++row) {
        const float y = origin.y + static_cast<float>(row) + 0.5f;
        if (y > own.maxY) break;
        int anyLeft[kMaskSide] = {};
        int anyRight[kMaskSide] = {};
        for (std::size_t i = 0; i < count; ++i) {
            const Edge& edge = edges[i];
            const float rise = edge.alongX * (y - edge.fromY);
            for (int column = 0; column < kMaskSide; ++column) {
                const float side = rise - edge.alongY * (centreX[column] - edge.fromX);
                anyLeft[column] |= side > 0.0f ? 1 : 0;
                anyRight[column] |= side < 0.0f ? 1 : 0;
            }
        }
        for (int column = 0; column < kMaskSide; ++column) {
            if (centreX[column] <= own.maxX && !(anyLeft[column] && anyRight[column])) {
                mask |= std::uint64_t{1} << (row * kMaskSide + column);
            }
        }
    }
    return mask;
}

TinyFigure::Pixels TinyFigure::pixelsOf(const Box& box) const {
    const WindowPoint low = lowOf(box);
    const WindowPoint high = highOf(box);
    const int x = firstCentre(low.x);
    const int y = firstCentre(low.y);
    return {x, y, lastCentre(high.x) - x + 1, lastCentre(high.y) - y + 1};
}

void TinyFigure::paint(Pixels area, std::span<const WindowPoint> outline, std::span<const WindowPoint> fill,
                       float halfWidth, float outlineAlpha, float* kept) {
    const float ink = std::clamp(outlineAlpha, 0.0f, 1.0f);
    // A smooth line covers a pixel centre by halfWidth + 0.5 - |distance|
    // across (the width at least 1) times the distance from the nearer end +
    // 0.5 along, a line shorter than a pixel weakened by 2 length / (length +
    // 1), as the driver's smooth lines do. A segment of no length covers
    // nothing. Beyond halfWidth + 1 of its ends along either axis a segment
    // covers no centre and leaves the pixel exactly as it was: only the
    // rows within that reach are walked.
    struct Segment {
        float fromX, fromY, alongX, alongY, length, alpha;
        int firstRow, lastRow;
    };
    const float reach = halfWidth + 1.0f + kReachMargin;
    Segment segments[kMaxSegments];
    int segmentCount = 0;
    for (std::size_t i = 0; i + 1 < outline.size(); i += 2) {
        const WindowPoint from = outline[i];
        const WindowPoint to = outline[i + 1];
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length == 0.0f) continue;
        const float alpha = length < 1.0f ? ink * (2.0f * length / (length + 1.0f)) : ink;
        segments[segmentCount++] = {from.x,
                                    from.y,
                                    dx / length,
                                    dy / length,
                                    length,
                                    alpha,
                                    std::max(firstCentre(std::min(from.y, to.y) - reach) - area.y, 0),
                                    std::min(lastCentre(std::max(from.y, to.y) + reach) - area.y, area.height - 1)};
    }
    // Each segment walks its rows whole, as one run the compiler spreads over
    // vector lanes: the pixels in them beyond its reach get no coverage.
    float centreX[kMaxPixels];
    float centreY[kMaxPixels];
    for (int row = 0, pixel = 0; row < area.height; ++row) {
        for (int column = 0; column < area.width; ++column, ++pixel) {
            centreX[pixel] = static_cast<float>(area.x + column) + 0.5f;
            centreY[pixel] = static_cast<float>(area.y + row) + 0.5f;
            kept[pixel] = 1.0f;
        }
    }
    for (int i = 0; i < segmentCount; ++i) {
        const Segment& segment = segments[i];
        const int last = (segment.lastRow + 1) * area.width;
        for (int pixel = segment.firstRow * area.width; pixel < last; ++pixel) {
            const float x = centreX[pixel] - segment.fromX;
            const float y = centreY[pixel] - segment.fromY;
            const float along = x * segment.alongX + y * segment.alongY;
            const float across = y * segment.alongX - x * segment.alongY;
            const float beyondEnd = segment.length - along;
            const float nearerEnd = along < beyondEnd ? along : beyondEnd;
            const float coverage = toUnit(halfWidth + 0.5f - std::abs(across)) * toUnit(nearerEnd + 0.5f);
            kept[pixel] *= 1.0f - segment.alpha * coverage;
        }
    }
    if (fill.empty()) return;
    WindowPoint maskOrigin{};
    const std::uint64_t mask = fillMask(fill, maskOrigin);
    const int maskX = static_cast<int>(maskOrigin.x);
    const int maskY = static_cast<int>(maskOrigin.y);
    for (int row = 0; row < area.height; ++row) {
        const int cellY = area.y + row - maskY;
        if (cellY < 0 || cellY >= kMaskSide) continue;
        float* keptRow = kept + row * area.width;
        for (int column = 0; column < area.width; ++column) {
            const int cellX = area.x + column - maskX;
            const bool filled =
                cellX >= 0 && cellX < kMaskSide && ((mask >> (cellY * kMaskSide + cellX)) & 1u) != 0;
            if (filled) keptRow[column] = -keptRow[column];
        }
    }
}
