#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct WindowPoint {
    float x, y;
};

// A figure (a fill followed by its smooth outline) so small on screen that
// one primitive can draw it: for each of its few pixels, what blending every
// outline segment over it would keep of what lay beneath is worked out
// beforehand, and the fill lights the pixel centres it holds. All in window
// pixels.
class TinyFigure {
public:
    // Larger figures are drawn as they are.
    static constexpr float kMaxExtent = 7.5f;
    // The fill's pixel centres along each axis: at most this many lie within
    // the extent.
    static constexpr int kMaskSide = 8;
    // An outline of more segments is drawn as it is: each of the figure's
    // pixels walks every segment.
    static constexpr std::size_t kMaxSegments = 64;
    // A figure covering more pixels (drawn with a wide line) is drawn as it
    // is.
    static constexpr int kMaxPixels = 256;
    // A fill with more corners is drawn as it is: its outline would have as
    // many segments.
    static constexpr std::size_t kMaxFillCorners = kMaxSegments;

    // outline: segment ends in pairs.
    TinyFigure(const std::vector<WindowPoint>& outline, float lineWidth);
    bool fits() const { return fits_; }
    // Takes in the fill drawn just before the outline; false (and the figure
    // unchanged) when both together do not fit. Its pixels are found when
    // painting, given the same corners.
    bool addFill(const std::vector<WindowPoint>& fill);

    // The corners of a rectangle holding every pixel the figure touches.
    WindowPoint lowCorner() const;
    WindowPoint highCorner() const;

    // The pixels whose centres lie between lowCorner and highCorner.
    struct Pixels {
        int x, y, width, height;
    };
    Pixels pixels() const { return pixels_; }
    // For each of a figure's pixels(), row by row, what it keeps of what
    // lies beneath once each outline segment (ends in pairs, half width
    // given) is blended over it by the outline's alpha (held to 0..1):
    // negated where the fill taken in (its corners, else none) lights the
    // pixel's centre. Only for a figure that fits, of at most kMaxSegments
    // segments. Given the pixels alone, so a painter needs no copy of the
    // figure.
    static void paint(Pixels area, std::span<const WindowPoint> outline, std::span<const WindowPoint> fill,
                      float halfWidth, float outlineAlpha, float* kept);

private:
    struct Box {
        float minX, minY, maxX, maxY;
    };
    static Box boxAround(std::span<const WindowPoint> points);
    // The fill's pixels: bit (row * kMaskSide + column) for the pixel
    // origin + (column, row).
    static std::uint64_t fillMask(std::span<const WindowPoint> fill, WindowPoint& origin);
    // Within the extent, and of no more pixels than painted at most: area
    // gets the box's pixels once within the extent.
    bool fitsIn(const Box& box, Pixels& area) const;
    // A box's corners widened by how far the outline reaches, and the
    // pixels between them.
    WindowPoint lowOf(const Box& box) const;
    WindowPoint highOf(const Box& box) const;
    Pixels pixelsOf(const Box& box) const;

    Box box_{};
    Pixels pixels_{};
    // How far a smooth line covers pixel centres beyond its ends and edges.
    float reach_ = 0.0f;
    bool fits_ = false;
};
