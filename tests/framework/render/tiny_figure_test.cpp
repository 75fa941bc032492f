#include "framework/render/tiny_figure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace {

// n corners on a circle of radius 0.4 around a pixel centre.
std::vector<WindowPoint> roundFill(int n) {
    std::vector<WindowPoint> corners;
    for (int k = 0; k < n; ++k) {
        const double angle = 6.283185307 * k / n;
        corners.push_back({static_cast<float>(10.5 + 0.4 * std::cos(angle)),
                           static_cast<float>(20.5 + 0.4 * std::sin(angle))});
    }
    return corners;
}

}  // namespace

TEST(TinyFigure, TakesInAFillWithinItsCornerLimitAndLeavesALargerOneAsItIs) {
    const std::vector<WindowPoint> square = roundFill(4);
    std::vector<WindowPoint> outline;
    for (std::size_t k = 0; k < square.size(); ++k) {
        outline.push_back(square[k]);
        outline.push_back(square[(k + 1) % square.size()]);
    }
    TinyFigure figure(outline, 1.0f);
    ASSERT_TRUE(figure.fits());

    // Every corner beyond the limit would be one more than the figure holds.
    EXPECT_FALSE(figure.addFill(roundFill(static_cast<int>(TinyFigure::kMaxFillCorners) + 16)));

    const std::vector<WindowPoint> fill = roundFill(static_cast<int>(TinyFigure::kMaxFillCorners));
    ASSERT_TRUE(figure.addFill(fill));
    const TinyFigure::Pixels area = figure.pixels();
    std::vector<float> kept(static_cast<std::size_t>(area.width * area.height));
    TinyFigure::paint(area, outline, fill, 0.5f, 1.0f, kept.data());
    // The fill lights the centre of its own pixel and of no other.
    for (int row = 0; row < area.height; ++row) {
        for (int column = 0; column < area.width; ++column) {
            const bool own = area.x + column == 10 && area.y + row == 20;
            EXPECT_EQ(kept[static_cast<std::size_t>(row * area.width + column)] < 0.0f, own) << column << "," << row;
        }
    }
}

// What the painting keeps of every pixel, pinned for figures of every kind the
// show draws (wide and thin outlines, faint and full ink, with and without a
// fill, segments of no length): a faster painting must keep exactly this.
TEST(TinyFigure, PaintsTheSamePixelsAsEver) {
    std::mt19937 random(19);
    // Quarter-pixel steps up to the figure's reach, so ends fall on and between
    // pixel centres.
    const auto offset = [&](int quarters) { return static_cast<float>(random() % quarters) * 0.25f; };
    std::uint64_t hash = 14695981039346656037u;
    std::vector<float> kept(TinyFigure::kMaxPixels);
    for (int k = 0; k < 3000; ++k) {
        const float x = 100.0f + offset(400);
        const float y = 50.0f + offset(400);
        const std::vector<WindowPoint> fill = {{x + offset(24), y + offset(8)},
                                               {x + 6.0f - offset(8), y + 6.0f - offset(8)},
                                               {x + offset(8), y + 6.0f - offset(8)}};
        std::vector<WindowPoint> outline;
        for (std::size_t corner = 0; corner < fill.size(); ++corner) {
            outline.push_back(fill[corner]);
            outline.push_back(fill[(corner + 1) % fill.size()]);
        }
        if (k % 5 == 0) outline.insert(outline.end(), 2, fill[0]);
        const float width = k % 4 == 0 ? 1.0f + offset(12) : 1.0f;
        TinyFigure figure(outline, width);
        ASSERT_TRUE(figure.fits());
        const bool withFill = k % 3 != 0 && figure.addFill(fill);
        const TinyFigure::Pixels area = figure.pixels();
        TinyFigure::paint(area, outline, withFill ? std::span(fill) : std::span<const WindowPoint>(),
                          std::max(width, 1.0f) * 0.5f, offset(6), kept.data());
        for (int pixel = 0; pixel < area.width * area.height; ++pixel) {
            hash = (hash ^ std::bit_cast<std::uint32_t>(kept[static_cast<std::size_t>(pixel)])) * 1099511628211u;
        }
    }
    EXPECT_EQ(hash, 2560981584106519648u);
}
