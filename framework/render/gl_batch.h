#pragma once

#include "framework/render/batch_shader.h"
#include "framework/render/draw_ring.h"
#include "framework/render/guard_band.h"
#include "framework/render/parallel_loop.h"
#include "framework/render/tiny_figure.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

// One corner of a primitive as the renderer was given it.
struct BatchPoint {
    float x, y, z;
    float r, g, b, a;
    float u, v;
};

// Everything the renderers of one OpenGL context draw, gathered into one array
// of triangles and drawn only when something the triangles cannot carry
// changes: blending, the texture in use, or anything drawn or set outside
// (frame buffers, matrices, viewport, clears, raw drawing), which calls flush
// or beginRaw first; matrices and viewport set through gl_matrices are known
// without asking the driver. Colour, texturing, line width, smoothing and
// stipple travel with the vertices. A figure of a few pixels (a fill and its
// smooth outline) becomes one triangle whose pixels' coverage is worked out
// here. A batch once ended is finished on threads of its own (its tiny figures
// painted, its triangles copied where the driver reads them) while the next one
// gathers, and drawn before anything that follows.
class GLBatch {
public:
    // The batch of the current context, made on first use. Inline: every
    // call a renderer takes asks for it.
    static GLBatch& current() { return active_ != nullptr ? *active_ : make(); }
    // The current context's batch, or null when none was made: everything
    // is drawn straight through OpenGL.
    static GLBatch* made() { return active_; }
    // The context is gone, with all its objects: forget the batch unseen.
    static void discard();
    // Draws what is pending; nothing when no batch was made.
    static void flushCurrent();
    // Around OpenGL drawing of one's own: before, the batch is drawn and the
    // fixed-function state made what the renderers set; while raw, state
    // changes reach OpenGL at once; after, the state is read back, as the
    // raw drawing may have changed it. Nothing when no batch was made.
    static void beginRawCurrent();
    static void endRawCurrent();
    // After raw drawing that popped every state it pushed and changed
    // nothing else: nothing need be read back, which would make a driver
    // with a thread of its own finish all it was sent first.
    static void endRawRestoredCurrent();

    void setBlending(bool enable, bool saturate);
    // For a target laid over the screen later: blending also gathers in its
    // alpha how much each primitive covers, so its colour is weighted by
    // alpha, and laying it over by that colour and alpha gives what blending
    // each primitive onto the screen gives.
    void setPremultiplying(bool on);
    // Smoothing on also turns blending on; off leaves blending as it is.
    void setSmooth(bool on);
    void setLineStipple(bool on, int factor, unsigned pattern);
    void setLineWidth(float width);
    float lineWidth() const { return lineWidth_; }
    void setTexturing(bool on);
    bool isTexturing() const { return texturing_; }
    // The texture name textured primitives use from now on.
    void useTexture(unsigned texture);
    // Something bound a texture directly.
    void forgetBoundTexture() { boundTexture_ = kUnknown; }

    void clear(float r, float g, float b);
    // Line segments from pairs of points; an odd last point is dropped.
    void addLines(const std::vector<BatchPoint>& points);
    // A convex outline, filled as a fan.
    void addPolygon(const std::vector<BatchPoint>& points);
    // Draws what is pending; the matrices and viewport are read again before
    // the next primitive.
    void flush();

private:
    // The current context's batch, if made.
    static inline GLBatch* active_ = nullptr;
    static GLBatch& make();

    struct Vertex {
        float start[3];
        float end[3];
        float corner[2];
        float color[4];
        float texCoord[3];
        float line[4];
    };
    static constexpr unsigned kUnknown = ~0u;
    struct Batch;

    GLBatch();
    // Ends the batch gathered, keeping what is known of the transform: it is
    // left to the painters and drawn next time, when nothing outside can
    // come between.
    void drawPending();
    // Draws the batch left to the painters, once they are done.
    void drawPainted();
    // Draws everything given so far.
    void drawAll();
    // Draws what is pending when the blending really changes.
    void changeBlending(bool enable, bool saturate);
    void beginRaw();
    void endRaw();
    void endRawRestored();
    // The primitive of these alphas can change no pixel.
    bool invisible(const std::vector<BatchPoint>& points) const;
    // All the window points lie beyond one edge of the viewport: the driver
    // clips the primitive away whole, lines before their width counts.
    bool beyondOneEdge(const WindowPoint* points, std::size_t count) const;
    // A fill's corners to window pixels, into fillCorners_; false when one
    // lies beyond the near or far plane.
    bool fillToWindow(const std::vector<BatchPoint>& points);
    // Draws the batch the painters are done with, and what is pending when
    // the batch is full.
    void makeRoom();
    // Flushes first when textured primitives would need another texture.
    void prepareTexture();
    void applyBlending(bool blending, bool saturate, bool premultiplying);
    // Sends a batch's triangles, a draw for each run.
    void draw(const Batch& batch);
    // Stores data into the buffer bound to target, growing its storage when
    // it is too small.
    static void store(unsigned target, const void* data, std::size_t bytes, std::size_t& storage);
    void applyFixedFunctionState();
    // The width kept, held to the widest line the driver draws.
    float drawnLineWidth() const { return std::min(lineWidth_, smooth_ ? widestSmoothLine_ : widestPlainLine_); }
    // A line whose ends lie at ends in the window, when seen.
    void addLine(const BatchPoint& from, const BatchPoint& to, const WindowPoint ends[2], bool seen);
    // Lays smooth lines too small to show their shape, with the fill just
    // before them (afterFill), as one spot; false when they are not such
    // lines, reach beyond the view, or are among the first of a row amid
    // lines.
    bool addTinyFigure(const std::vector<BatchPoint>& points, bool afterFill);
    // Reads the model-view-projection and viewport when not yet known.
    void knowTransform();
    // Where a point lands in the window, once the transform is known; false
    // when it lies beyond the near or far plane.
    bool project(float x, float y, float z, WindowPoint& out) const;
    // About how many window pixels a flat outline covers.
    float windowArea(const std::vector<BatchPoint>& points);
    // Takes room in the ring for a batch and sets the painters to fill it
    // in: they paint its tiny figures and copy its vertices and indices.
    // Without room, the batch's pixels are painted into it, and drawing
    // hands all over by copy.
    void startFilling(Batch& batch);
    // Rows of the texture a batch's tiny figures' pixels take.
    static std::size_t pixelRows(const Batch& batch);
    // Hands a batch's painted pixels to the shader, on texture unit 1.
    void storeTinyPixels(const Batch& batch);
    // What a run takes besides small fills. The driver runs every rule of a
    // program for every fragment: lines and tiny figures keep out of each
    // other's program, and a large textured fill has a program without
    // either. Amid lines a tiny figure is drawn as the lines it is, unless
    // many come in a row.
    enum class RunKind { Fills, Lines, Spots };
    // The triangles added next go into a run of this kind.
    void beginRun(RunKind kind);
    // With a probe installed, the primitives added next are of this kind
    // (a DrawProbe::Kind) and from the source marked now.
    void noteKind(int kind);
    // A batch's indices [from, to) of one run in a draw for each label, told
    // to the probe.
    void drawProbed(const Batch& batch, std::size_t from, std::size_t to, unsigned features,
                    std::size_t indexOffset);
    Vertex lineCorner(const BatchPoint& own, const BatchPoint& from, const BatchPoint& to, float along,
                      float side) const;

    BatchShader shader_;
    GuardBand guardBand_;
    // Where batches go when the driver takes them, else into these buffers.
    std::unique_ptr<DrawRing> ring_;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    // Bytes of storage each buffer has; a batch that fits writes into it.
    std::size_t vertexBufferSize_ = 0;
    std::size_t indexBufferSize_ = 0;
    // Sent to the driver since it was last told to flush.
    std::size_t unflushedVertices_ = 0;
    // Where in indices each run starts, and what its primitives need of the
    // program.
    struct Run {
        std::size_t firstIndex;
        RunKind kind;
        unsigned features;
    };
    // The rules of the program a run is drawn with.
    static unsigned drawnFeatures(const std::vector<Run>& runs, std::size_t run);
    // Tiny figures drawn as lines in a row, in the current run.
    std::size_t tinyFiguresAsLines_ = 0;
    // Only while a draw probe is installed: where in indices each stretch of
    // one kind of primitive from one source starts.
    struct Label {
        std::size_t firstIndex;
        int kind;
        const char* source;
    };
    // A tiny figure as added, painted before the batch is drawn: its outline
    // is tinyPoints[firstPoint, firstPoint + points), the corners of the
    // fill it took in the fillCorners after.
    struct TinyJob {
        TinyFigure::Pixels pixels;
        std::size_t firstPoint;
        std::size_t points;
        std::size_t fillCorners;
        float halfWidth;
        float outlineAlpha;
        std::size_t firstPixel;
    };
    enum Piece { Vertices, Indices, Pixels, PieceCount };
    // What one batch draws, and the blending and texture it is drawn with.
    struct Batch {
        std::vector<Vertex> vertices;
        std::vector<unsigned> indices;
        std::vector<Run> runs;
        std::vector<Label> labels;
        std::vector<TinyJob> tinyJobs;
        std::vector<WindowPoint> tinyPoints;
        std::size_t tinyPixelCount = 0;
        // The tiny figures' pixels, each figure's row by row: what each keeps
        // of what lies beneath, negated where the fill lights it. Here when
        // the ring has no room for them.
        std::vector<float> tinyPixels;
        unsigned texture = kUnknown;
        // Where in the ring its pieces went, when they did.
        bool inRing = false;
        std::size_t placed[PieceCount] = {};
        bool blending = false;
        bool saturate = false;
        bool premultiplying = false;
        // Empty, keeping the storage.
        void clear();
    };
    // The batch primitives are added to.
    Batch gathering_;
    // A batch ended, which the painters fill in while the next one gathers:
    // drawn before anything after it.
    Batch painting_;
    // Declared after the batches it paints: it finishes before they go.
    ParallelLoop painters_;
    unsigned tinyPixelTexture_ = 0;
    // As many as a batch may hold and the tallest texture holds.
    std::size_t maxTinyPixels_ = 0;
    // A tiny figure's outline and the last fill's corners in window pixels,
    // kept between primitives.
    std::vector<WindowPoint> outline_;
    // addTinyFigure placed every point of the lines it declined in outline_.
    bool outlineKnown_ = false;
    std::vector<WindowPoint> fillCorners_;

    bool blending_ = false;
    bool saturate_ = false;
    bool premultiplying_ = false;
    bool smooth_ = false;
    bool stipple_ = false;
    int stippleFactor_ = 1;
    unsigned stipplePattern_ = 0xFFFF;
    float lineWidth_ = 1.0f;
    float widestSmoothLine_ = 1.0f;
    float widestPlainLine_ = 1.0f;
    bool texturing_ = false;
    unsigned texture_ = 0;
    bool raw_ = false;
    // The fill added last, when nothing came after it yet and it has one
    // colour, no texture and its corners in fillCorners_: a tiny outline
    // next may take it in.
    bool fillPending_ = false;
    std::size_t fillVertices_ = 0;
    std::size_t fillIndices_ = 0;
    // Model-view-projection and viewport, read once after each flush: they
    // change only around one.
    bool transformKnown_ = false;
    float transform_[16] = {};
    float viewport_[4] = {};
    // The transform leaves w at 1 for every point, as the show's orthographic
    // projections do.
    bool orthographic_ = false;

    // What OpenGL has now, as far as known.
    bool blendingKnown_ = false;
    bool appliedBlending_ = false;
    bool appliedSaturate_ = false;
    bool appliedPremultiplying_ = false;
    unsigned boundTexture_ = kUnknown;
};
