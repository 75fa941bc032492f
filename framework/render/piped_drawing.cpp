/*
 * Runs a drawing function on the drawer thread against a PipedRenderer that writes into the pipe.
 * Meanwhile the calling thread replays the pipe onto the real target.
 */
#include "framework/render/piped_drawing.h"

#include "framework/render/piped_renderer.h"

PipedDrawing::PipedDrawing(const char* threadName, std::size_t words) : calls_(words), drawer_(threadName) {}

void PipedDrawing::draw(Renderer& target, const std::function<void(Renderer&)>& draw) {
    calls_.open();
    // The PipedRenderer is made here, on the calling thread, so it reads the target's state before
    // the drawer starts.
    drawer_.start([this, &draw, piped = PipedRenderer(calls_, target)]() mutable {
        try {
            draw(piped);
        } catch (...) {
            calls_.close();
            throw;
        }
        calls_.close();
    });
    try {
        PipedRenderer::replay(calls_, target);
    } catch (...) {
        // The drawer may wait for room in the pipe.
        for (auto words = calls_.receive(); !words.empty(); words = calls_.receive()) calls_.release(words.size());
        // If the drawer threw too, wait throws its exception in place of the replay's.
        drawer_.wait();
        throw;
    }
    drawer_.wait();
}
