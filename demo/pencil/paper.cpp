/*
 * Loads the paper grain picture once. Each frame it draws that picture as a textured 640-unit
 * square over the pencil layers, faded by the pencil envelopes' paper alpha.
 */
#include "demo/pencil/paper.h"

#include "demo/pencil/pencil_envelopes.h"
#include "figures/smooth_blend.h"
#include "framework/render/draw_probe.h"
#include "framework/render/image_cache.h"
#include "framework/render/renderer.h"
#include "framework/window/viewport.h"

namespace {

Image* paper = nullptr;

// The paper square's side; its lower quarter lies below the screen.
constexpr float kSide = 640.0f;

}  // namespace

void loadPaperTexture() {
    paper = ImageCache::instance().get("data/bg.png");
    // The 640x480 virtual screen spans the window.
    const Viewport& window = Viewport::instance();
    // With kSide at 640, both tests pass only when the picture is as wide as the window and 4/3 as
    // tall. For example, a 1280x960 window with a 1280x1280 picture gives 819200 on both sides and
    // 614400 on both sides.
    paper->setDrawnTexelForPixel(window.width() * kSide == 640.0f * static_cast<float>(paper->getWidth()) &&
                                 window.height() * kSide == 480.0f * static_cast<float>(paper->getHeight()));
}

void drawPaper(Renderer& renderer) {
    const float alpha = PencilEnvelopes::instance().paperAlpha();
    // Negating the comparison also skips a NaN alpha. Before loadPaperTexture has run, nothing is
    // drawn.
    if (!(alpha > 0.0f) || paper == nullptr) return;
    const draw_probe::SourceMark mark("paper");
    setSmoothBlend(renderer, true, false);
    renderer.setTexturing(true);
    renderer.setTexture(paper);
    renderer.color(0, 0, 0, alpha);
    renderer.begin(Renderer::Polygon);
    renderer.texCoord(0, 0);
    renderer.vertex(0, 0, 1);
    renderer.texCoord(0, 1);
    renderer.vertex(0, kSide, 1);
    renderer.texCoord(1, 1);
    renderer.vertex(kSide, kSide, 1);
    renderer.texCoord(1, 0);
    renderer.vertex(kSide, 0, 1);
    renderer.end();
    renderer.setTexturing(false);
}
