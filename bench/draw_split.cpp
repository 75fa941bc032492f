/*
 * Splits one frame's fragment count across occlusion queries while installed as the draw probe,
 * from beginFrame to endFrame. Only one GL_SAMPLES_PASSED query is open at a time: each probed
 * draw closes the running query and opens its own, and endDraw opens a KindCount query for the
 * drawing that follows. Each switch calls glFinish and reads the rasteriser threads' CPU time, so
 * each query is charged the CPU spent between its begin and end. begun_, triangles_ and rasterMs_
 * are parallel per-query lists that endFrame adds into the table by key.
 */
#include "bench/draw_split.h"

#include <GL/glew.h>

#include "bench/gl_call_counter.h"
#include "bench/thread_times.h"
#include "framework/render/batch_shader.h"

DrawSplit::DrawSplit() = default;

DrawSplit::~DrawSplit() {
    // Uninstalls only if this object is still the installed probe, so another probe stays in
    // place.
    if (draw_probe::installed() == this) draw_probe::install(nullptr);
    if (!queries_.empty()) glDeleteQueries(static_cast<GLsizei>(queries_.size()), queries_.data());
}

void DrawSplit::beginFrame() {
    draw_probe::install(this);
    begun_.clear();
    triangles_.clear();
    rasterMs_.clear();
    // llvmpipe starts its rasterisers with the first context.
    if (rasterisers_.empty()) rasterisers_ = rasteriserThreads();
    // Counts whatever is drawn before the first probed draw.
    beginQuery({gl_call_counter::drawingIntoWindow(), KindCount, "", 0});
}

uint64_t DrawSplit::endFrame(DrawSplitTable& table) {
    endQuery();
    draw_probe::install(nullptr);
    uint64_t total = 0;
    for (std::size_t i = 0; i < begun_.size(); ++i) {
        const auto& [query, key] = begun_[i];
        GLuint64 fragments = 0;
        glGetQueryObjectui64v(query, GL_QUERY_RESULT, &fragments);
        // Queries with equal keys add into one tally; a new key starts from zero.
        DrawTally& tally = table[key];
        // Everything else is not a draw of its own.
        if (key.kind != KindCount) ++tally.draws;
        tally.triangles += triangles_[i];
        tally.fragments += fragments;
        tally.rasterMs += rasterMs_[i];
        total += fragments;
    }
    return total;
}

void DrawSplit::beginDraw(const Draw& draw) {
    endQuery();
    beginQuery({gl_call_counter::drawingIntoWindow(), draw.kind, draw.source ? draw.source : "", draw.features});
    // The entry beginQuery just pushed.
    triangles_.back() = draw.triangles;
}

void DrawSplit::endDraw() {
    endQuery();
    beginQuery({gl_call_counter::drawingIntoWindow(), KindCount, "", 0});
}

void DrawSplit::beginQuery(DrawKey key) {
    // The query pool is kept across frames and grows only past its largest frame so far.
    if (begun_.size() == queries_.size()) {
        GLuint query = 0;
        glGenQueries(1, &query);
        queries_.push_back(query);
    }
    const unsigned query = queries_[begun_.size()];
    rasterMsAtBegin_ = finishedRasterMs();
    glBeginQuery(GL_SAMPLES_PASSED, query);
    begun_.emplace_back(query, std::move(key));
    triangles_.push_back(0);
    counting_ = true;
}

void DrawSplit::endQuery() {
    // Only one query can be open at a time.
    if (!counting_) return;
    glEndQuery(GL_SAMPLES_PASSED);
    rasterMs_.push_back(finishedRasterMs() - rasterMsAtBegin_);
    counting_ = false;
}

double DrawSplit::finishedRasterMs() const {
    glFinish();
    return threadsCpuMs(rasterisers_);
}

std::string DrawSplit::programName(unsigned features, int kind) {
    // With Textured and Stipples set, the name is "textured+stipple".
    if (kind == RawQuad || kind == KindCount) return "fixed function";
    if (features == 0) return "fills";
    std::string name;
    for (auto [feature, word] : {std::pair{BatchShader::Textured, "textured"},
                                 std::pair{BatchShader::SmoothLines, "smooth"}, std::pair{BatchShader::PlainLines, "plain"},
                                 std::pair{BatchShader::Spots, "tiny"}, std::pair{BatchShader::Stipples, "stipple"}}) {
        if ((features & feature) == 0) continue;
        if (!name.empty()) name += '+';
        name += word;
    }
    return name;
}
