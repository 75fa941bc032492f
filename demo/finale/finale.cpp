/*
 * Couples the cloth to the crawler. The cloth is built on the crawler's anchor. Each frame after
 * the demo clock is over, the cloth is re-pinned to the moving anchor, simulated and drawn, and
 * then hands its wind to the crawler before the crawler draws.
 */
#include "demo/finale/finale.h"

#include "demo/finale/cloth.h"
#include "demo/finale/crawler.h"
#include "demo/shared/demo_clock.h"
#include "framework/render/gl_batch.h"
#include "framework/render/gl_matrices.h"
#include "framework/render/renderer.h"

#include <GL/glew.h>

Finale::Finale(Renderer* screen) : crawler_(std::make_unique<Crawler>(screen)), cloth_(std::make_unique<Cloth>()) {
    cloth_->setup(crawler_->anchor());
}

// Defaulted here, where cloth.h and crawler.h are included.
Finale::~Finale() = default;

void Finale::frame(Renderer& screen) {
    if (!DemoClock::instance().isOver()) return;
    // Pinning comes before cloth_->frame, so this frame's steps already use the new anchor.
    cloth_->pin(crawler_->anchor());
    cloth_->frame(screen, 0.0f, 0.0f, 0.0f);
    // This comes after cloth_->frame, so the crawler gets the wind of this frame's simulation.
    crawler_->setWind(cloth_->windDirection(), cloth_->windStrength());
    crawler_->frame(0.0f, 0.0f, 0.0f);
    screen.setLineWidth(1.0f);
    GLBatch::flushCurrent();
    gl_matrices::loadIdentity();
}
