/*
 * Encodes Renderer calls as 32-bit words in a WordPipe on one thread and decodes them onto a real
 * renderer on another. Each call is a code followed by a word for each argument, with floats
 * carried bit for bit. For an OpenGL target, primitives are gathered here and sent whole as one
 * Points call, which replay hands to GLRenderer::drawPrimitive. Other targets get each begin,
 * vertex and end as it is made. Copies of the target's smooth, line width and texturing states are
 * taken at construction and updated by the setters.
 */
#include "framework/render/piped_renderer.h"

#include "engine/core/exception.h"
#include "framework/render/word_pipe.h"

#include <bit>
#include <cstring>
#include <vector>

namespace {

// Each call is its code followed by its arguments, a word each.
enum Code : std::uint32_t {
    Begin,
    End,
    Clear,
    Vertex,
    Color,
    TexCoord,
    Smooth,
    Texture,
    LineWidth,
    Blending,
    LineStipple,
    Texturing,
    // The primitive, the count of points and the points, a word for each
    // of their numbers.
    Points,
};

// The words each call takes, its code included; a primitive's length is
// worked out from its count.
constexpr unsigned kLength[] = {2, 1, 4, 4, 5, 3, 2, 3, 2, 3, 4, 2, 3};

constexpr std::size_t kPointWords = sizeof(BatchPoint) / sizeof(std::uint32_t);
static_assert(kPointWords * sizeof(std::uint32_t) == sizeof(BatchPoint));

// Floats go through the pipe bit for bit, so replay gets back exactly the values that were sent.
std::uint32_t word(float f) { return std::bit_cast<std::uint32_t>(f); }
float real(std::uint32_t w) { return std::bit_cast<float>(w); }

}  // namespace

PipedRenderer::PipedRenderer(WordPipe& pipe, Renderer& target)
    : pipe_(pipe),
      smooth_(target.isSmooth()),
      lineWidth_(target.lineWidth()),
      texturing_(target.isTexturing()),
      gathers_(dynamic_cast<GLRenderer*>(&target) != nullptr) {
    // Points gathered before any color or texCoord call take the target's current colour and
    // texture coordinate.
    if (gathers_) current_ = static_cast<GLRenderer&>(target).attributes();
}

void PipedRenderer::send(std::initializer_list<std::uint32_t> words) {
    std::memcpy(pipe_.claim(words.size()), words.begin(), words.size() * sizeof(std::uint32_t));
    pipe_.send(words.size());
}

void PipedRenderer::begin(int primitive) {
    if (!gathers_) {
        send({Begin, static_cast<std::uint32_t>(primitive)});
        return;
    }
    // While gathering, nothing goes out until end, which sends the whole primitive.
    primitive_ = primitive;
    points_.clear();
}

void PipedRenderer::end() {
    if (!gathers_) {
        send({End});
        return;
    }
    // An end without a begin sends nothing.
    if (primitive_ == 0) return;
    sendPrimitive();
    primitive_ = 0;
    points_.clear();
    // A colour or texture coordinate set inside the primitive, or left behind by the call-by-call
    // path, reaches the target only now, after the points.
    if (attributesChanged_) sendAttributes();
}

void PipedRenderer::sendPrimitive() {
    const std::size_t count = points_.size();
    // For example, with nine-word points, a primitive of four points takes 3 + 4 × 9 = 39 words.
    const std::size_t length = kLength[Points] + count * kPointWords;
    // A single claim holds at most groupLimit words, so a longer primitive goes out call by call.
    if (length <= pipe_.groupLimit()) {
        std::uint32_t* words = pipe_.claim(length);
        words[0] = Points;
        words[1] = static_cast<std::uint32_t>(primitive_);
        words[2] = static_cast<std::uint32_t>(count);
        std::memcpy(words + kLength[Points], points_.data(), count * sizeof(BatchPoint));
        pipe_.send(length);
        return;
    }
    // Each vertex carries its own colour and texture coordinate, which leaves the target's
    // attributes at the last point's values. attributesChanged_ makes end send the current ones
    // back.
    send({Begin, static_cast<std::uint32_t>(primitive_)});
    for (const BatchPoint& p : points_) {
        send({Color, word(p.r), word(p.g), word(p.b), word(p.a)});
        send({TexCoord, word(p.u), word(p.v)});
        send({Vertex, word(p.x), word(p.y), word(p.z)});
    }
    send({End});
    attributesChanged_ = true;
}

void PipedRenderer::sendAttributes() {
    send({Color, word(current_.r), word(current_.g), word(current_.b), word(current_.a)});
    send({TexCoord, word(current_.u), word(current_.v)});
    attributesChanged_ = false;
}

void PipedRenderer::clear(float r, float g, float b) { send({Clear, word(r), word(g), word(b)}); }

void PipedRenderer::vertex(float x, float y, float z) {
    if (!gathers_) {
        send({Vertex, word(x), word(y), word(z)});
        return;
    }
    // As OpenGL takes it: a vertex outside a primitive draws nothing.
    if (primitive_ == 0) return;
    points_.push_back(current_.at(x, y, z));
}

void PipedRenderer::color(float r, float g, float b, float a) {
    if (gathers_) {
        current_.r = r;
        current_.g = g;
        current_.b = b;
        current_.a = a;
        // Inside a primitive the target hears the colour at its end.
        if (primitive_ != 0) {
            attributesChanged_ = true;
            return;
        }
    }
    send({Color, word(r), word(g), word(b), word(a)});
}

void PipedRenderer::texCoord(float u, float v) {
    if (gathers_) {
        current_.u = u;
        current_.v = v;
        if (primitive_ != 0) {
            attributesChanged_ = true;
            return;
        }
    }
    send({TexCoord, word(u), word(v)});
}

void PipedRenderer::setSmooth(bool on) {
    smooth_ = on;
    send({Smooth, on});
}

void PipedRenderer::setTexture(Image* image) {
    const auto address = reinterpret_cast<std::uintptr_t>(image);
    // The address is split into its low and high 32 bits. Shifting twice by 16 stays defined where
    // uintptr_t is only 32 bits wide, and in that case it gives a high word of 0.
    send({Texture, static_cast<std::uint32_t>(address), static_cast<std::uint32_t>(address >> 16 >> 16)});
}

void PipedRenderer::setLineWidth(float width) {
    // As OpenGL takes it: a width of 0 or less is refused.
    if (width > 0.0f) lineWidth_ = width;
    send({LineWidth, word(width)});
}

void PipedRenderer::setBlending(bool enable, bool saturate) { send({Blending, enable, saturate}); }

void PipedRenderer::setLineStipple(bool on, int factor, unsigned pattern) {
    send({LineStipple, on, static_cast<std::uint32_t>(factor), pattern});
}

void PipedRenderer::setTexturing(bool on) {
    texturing_ = on;
    send({Texturing, on});
}

void PipedRenderer::replay(WordPipe& pipe, Renderer& target) {
    // This is null for any other target, which then refuses Points calls.
    auto* gl = dynamic_cast<GLRenderer*>(&target);
    // Reused for every Points call, so its storage grows only to fit the largest primitive.
    std::vector<BatchPoint> points;
    for (auto words = pipe.receive(); !words.empty(); words = pipe.receive()) {
        std::size_t at = 0;
        while (at < words.size()) {
            const std::uint32_t* w = words.data() + at;
            if (w[0] == WordPipe::kPadding) {
                // Padding ends the group: the rest of the group is skipped and released with it.
                at = words.size();
                break;
            }
            switch (w[0]) {
                case Points: {
                    // Only a piped renderer made for an OpenGL target sends these.
                    if (gl == nullptr) ZENTAC_THROW("Whole primitives replayed on a renderer not made for them");
                    points.resize(w[2]);
                    std::memcpy(points.data(), w + kLength[Points], points.size() * sizeof(BatchPoint));
                    gl->drawPrimitive(static_cast<int>(w[1]), points);
                    // Only the points are stepped over here; the three words of the call itself
                    // are added after the switch, as for any other call.
                    at += points.size() * kPointWords;
                    break;
                }
                case Begin: target.begin(static_cast<int>(w[1])); break;
                case End: target.end(); break;
                case Clear: target.clear(real(w[1]), real(w[2]), real(w[3])); break;
                case Vertex: target.vertex(real(w[1]), real(w[2]), real(w[3])); break;
                case Color: target.color(real(w[1]), real(w[2]), real(w[3]), real(w[4])); break;
                case TexCoord: target.texCoord(real(w[1]), real(w[2])); break;
                case Smooth: target.setSmooth(w[1] != 0); break;
                case Texture: {
                    // Rebuilt from the two words setTexture split it into; the pointer is the
                    // sender's own, so the image must still exist when replayed.
                    const std::uintptr_t address = w[1] | (static_cast<std::uintptr_t>(w[2]) << 16 << 16);
                    target.setTexture(reinterpret_cast<Image*>(address));
                    break;
                }
                case LineWidth: target.setLineWidth(real(w[1])); break;
                case Blending: target.setBlending(w[1] != 0, w[2] != 0); break;
                case LineStipple: target.setLineStipple(w[1] != 0, static_cast<int>(w[2]), w[3]); break;
                case Texturing: target.setTexturing(w[1] != 0); break;
            }
            at += kLength[w[0]];
        }
        // Hands back every decoded word at once, so a drawer waiting for room in the pipe can go
        // on.
        pipe.release(at);
    }
}
