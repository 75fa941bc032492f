#pragma once

#include "framework/render/job_thread.h"
#include "framework/render/word_pipe.h"

#include <cstddef>
#include <functional>

class Renderer;

// Drawing worked out on a thread of its own while the calling thread makes
// its calls on the renderer that really draws, in the same order: working
// out what to draw and handing it to the driver overlap. Whatever the drawing
// reads or changes must be left alone by the calling thread meanwhile.
class PipedDrawing {
public:
    // The thread's name (up to 15 characters) as profilers show it; words
    // is the pipe's size.
    PipedDrawing(const char* threadName, std::size_t words);

    // Runs draw on the thread and makes its calls on target here; returns
    // once both are done, throwing what either threw.
    void draw(Renderer& target, const std::function<void(Renderer&)>& draw);

private:
    WordPipe calls_;
    // Declared after the pipe: it stops before the pipe goes.
    JobThread drawer_;
};
