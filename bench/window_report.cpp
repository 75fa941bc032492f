/*
 * Collects one window's frame samples and prints them either as a detailed block or as one summary
 * line. Each row of a fixed table of measures pulls one number from a FrameSample and fixes its
 * label, column width and format, so the detail table, the summary header and the summary line
 * stay in step. Thread CPU is read around the window with beginThreads and endThreads, and draw
 * splits accumulate per key with addSplit. close records memory use and the last picture, and
 * printDetail then adds the thread and split sections.
 */
#include "bench/window_report.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace {

// The mean, 90th percentile and maximum of one measure over a window's frames.
struct Spread {
    double mean = 0;
    double p90 = 0;
    double max = 0;
};

// p90 by nearest rank: the smallest value that at least 90% of the frames reach.
Spread spreadOf(std::vector<double> values) {
    // An empty list gives all zeros.
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    // For example, 5 values give ceil(4.5) = 5, so p90 is the largest value; 1 value gives rank 1.
    const std::size_t rank = static_cast<std::size_t>(std::ceil(0.9 * static_cast<double>(values.size())));
    return {std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size()), values[rank - 1],
            values.back()};
}

// One row of the per-frame table: of pulls the measure from a sample, and isCount picks
// whole-number formatting.
struct Measure {
    const char* name;
    // Its column in the summary.
    const char* shortName;
    int width;
    bool isCount;
    double (*of)(const FrameSample&);
};

// Built once, on the first call. Its order is the order of the rows in printDetail and of the
// columns in the summary.
const std::vector<Measure>& measures() {
    static const std::vector<Measure> all = {
        {"wall ms", "wall ms", 9, false, [](const FrameSample& s) { return s.wallMs; }},
        {"wall ms to finish", "finish", 7, false, [](const FrameSample& s) { return s.finishWallMs; }},
        {"main-thread CPU ms", "main ms", 9, false, [](const FrameSample& s) { return s.mainThreadCpuMs; }},
        {"process CPU ms", "proc ms", 9, false, [](const FrameSample& s) { return s.processCpuMs; }},
        {"draw calls", "draws", 8, true, [](const FrameSample& s) { return static_cast<double>(s.calls.drawCalls); }},
        {"vertices", "vertices", 9, true, [](const FrameSample& s) { return static_cast<double>(s.calls.vertices); }},
        {"state calls", "states", 8, true,
         [](const FrameSample& s) { return static_cast<double>(s.calls.stateCalls); }},
        {"state changes", "changes", 8, true,
         [](const FrameSample& s) { return static_cast<double>(s.calls.stateChanges); }},
        {"fragments drawn", "fragments", 10, true,
         [](const FrameSample& s) { return static_cast<double>(s.fragments); }},
    };
    return all;
}

// Gathers the measure from every sample, in sample order; spreadOf then sorts its own copy.
Spread spreadOf(const std::vector<FrameSample>& samples, const Measure& measure) {
    std::vector<double> values;
    values.reserve(samples.size());
    for (const FrameSample& sample : samples) values.push_back(measure.of(sample));
    return spreadOf(std::move(values));
}

}  // namespace

// Adds each key's tallies into the window's running table; operator[] starts a key seen for the
// first time from a default tally.
void WindowReport::addSplit(const DrawSplitTable& split) {
    for (const auto& [key, tally] : split) {
        DrawTally& sum = split_[key];
        sum.draws += tally.draws;
        sum.triangles += tally.triangles;
        sum.fragments += tally.fragments;
        sum.rasterMs += tally.rasterMs;
    }
}

void WindowReport::beginThreads(std::vector<ThreadTime> threads, double wallMs) {
    threadsAtStart_ = std::move(threads);
    wallAtStart_ = wallMs;
}

void WindowReport::endThreads(const std::vector<ThreadTime>& threads, double wallMs) {
    // Without a beginThreads reading nothing is stored, threadsWallMs_ stays 0, and printThreads
    // prints nothing.
    if (threadsAtStart_.empty()) return;
    threads_ = ThreadGroupTimes::between(threadsAtStart_, threads);
    threadsWallMs_ = wallMs - wallAtStart_;
}

void WindowReport::printThreads(std::FILE* out) const {
    // No thread reading, or a reading with no wall time between its ends, prints nothing.
    if (threadsWallMs_ <= 0) return;
    // printDetail returns early on an empty window, so frames is never 0 here.
    const double frames = static_cast<double>(samples_.size());
    // Percent of one core: 500 ms of CPU over 1000 ms of wall is 50%.
    const auto busy = [this](double ms) { return 100.0 * ms / threadsWallMs_; };
    std::fprintf(out, "  CPU by thread, ms a frame (%% of one core over the window's %.1f s of wall):\n",
                 threadsWallMs_ / 1000.0);
    std::fprintf(out,
                 "    main %.2f (%.0f%%), figures %.2f (%.0f%%), pen figures %.2f (%.0f%%), GL thread %.2f (%.0f%%), "
                 "other %.2f (%.0f%%)\n",
                 threads_.mainMs / frames, busy(threads_.mainMs), threads_.figuresMs / frames,
                 busy(threads_.figuresMs), threads_.penMs / frames, busy(threads_.penMs),
                 threads_.glThreadMs / frames, busy(threads_.glThreadMs), threads_.otherMs / frames,
                 busy(threads_.otherMs));
    // The average spreads the group's percentage over its threads: 4 threads with 2000 ms in 1000
    // ms of wall are 200% together, or 50% each.
    if (threads_.rasterThreads > 0) {
        std::fprintf(out, "    %d rasteriser threads %.2f together; each %.0f%% busy on average, the busiest %.0f%%\n",
                     threads_.rasterThreads, threads_.rasterMs / frames,
                     busy(threads_.rasterMs) / threads_.rasterThreads, busy(threads_.busiestRasterMs));
    }
}

void WindowReport::printSplit(std::FILE* out) const {
    if (split_.empty()) return;
    std::vector<std::pair<DrawKey, DrawTally>> rows(split_.begin(), split_.end());
    // Rows with the most fragments come first.
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.second.fragments > b.second.fragments; });
    uint64_t total = 0;
    for (const auto& row : rows) total += row.second.fragments;
    const double frames = static_cast<double>(samples_.size());
    std::fprintf(out, "  fragments and draws a frame by target, kind, source and program (draws split apart):\n");
    std::fprintf(out, "    %-7s %-14s %-15s %-22s %8s %9s %11s %6s %9s %8s\n", "into", "kind", "source", "program",
                 "draws", "triangles", "fragments", "share", "rast ms", "ns/frag");
    for (const auto& [key, tally] : rows) {
        // KindCount marks draws with no probe kind; any other value names a DrawProbe kind.
        const char* kind = key.kind == DrawProbe::KindCount ? "unprobed"
                                                            : DrawProbe::kindName(static_cast<DrawProbe::Kind>(key.kind));
        const double fragments = static_cast<double>(tally.fragments);
        // share is this row's fraction of all fragments. ns/frag turns ms into ns per fragment, so
        // 2 ms over 1000000 fragments is 2 ns, and rows with no fragments show 0.
        std::fprintf(out, "    %-7s %-14s %-15s %-22s %8.1f %9.0f %11.0f %5.1f%% %9.2f %8.1f\n",
                     key.intoWindow ? "window" : "layer", kind, key.source.empty() ? "-" : key.source.c_str(),
                     DrawSplit::programName(key.features, key.kind).c_str(), static_cast<double>(tally.draws) / frames,
                     static_cast<double>(tally.triangles) / frames, fragments / frames,
                     total > 0 ? 100.0 * fragments / static_cast<double>(total) : 0.0,
                     tally.rasterMs / frames, fragments > 0 ? tally.rasterMs * 1e6 / fragments : 0.0);
    }
}

// Stores what is known only at the window's end; isClosed reports this afterwards.
void WindowReport::close(double residentMb, double peakResidentMb, std::string picturePath) {
    residentMb_ = residentMb;
    peakResidentMb_ = peakResidentMb;
    picturePath_ = std::move(picturePath);
    closed_ = true;
}

double WindowReport::framesPerSecond() const {
    double wallMs = 0;
    for (const FrameSample& sample : samples_) wallMs += sample.wallMs;
    // Frames divided by the summed frame wall time: 50 frames over 1000 ms is 50 fps, and no wall
    // time gives 0.
    return wallMs > 0 ? static_cast<double>(samples_.size()) * 1000.0 / wallMs : 0.0;
}

void WindowReport::printDetail(std::FILE* out) const {
    std::fprintf(out, "\nwindow %s: ", window_.label.c_str());
    if (samples_.empty()) {
        std::fprintf(out, "no frames (the show ended before it)\n");
        return;
    }
    std::fprintf(out, "%zu frames, show time %.3f to %.3f s, %.1f frames per second of wall time\n", samples_.size(),
                 samples_.front().showMs / 1000.0, samples_.back().showMs / 1000.0, framesPerSecond());
    std::fprintf(out, "  %-20s %12s %12s %12s\n", "per frame", "mean", "p90", "max");
    for (const Measure& measure : measures()) {
        Spread spread = spreadOf(samples_, measure);
        // Counts print without decimals, times with two.
        if (measure.isCount) {
            std::fprintf(out, "  %-20s %12.0f %12.0f %12.0f\n", measure.name, spread.mean, spread.p90, spread.max);
        } else {
            std::fprintf(out, "  %-20s %12.2f %12.2f %12.2f\n", measure.name, spread.mean, spread.p90, spread.max);
        }
    }
    printThreads(out);
    printSplit(out);
    std::fprintf(out, "  resident memory at its end: %.1f MB (peak so far %.1f MB)\n", residentMb_, peakResidentMb_);
    if (!picturePath_.empty()) std::fprintf(out, "  its last frame: %s\n", picturePath_.c_str());
}

void WindowReport::printSummaryHeader(std::FILE* out) {
    std::fprintf(out, "\n%-12s %7s %7s", "window", "frames", "fps");
    // Each measure's heading takes that measure's own width, so the header lines up with
    // printSummaryLine.
    for (const Measure& measure : measures()) std::fprintf(out, " %*s", measure.width, measure.shortName);
    // These trailing headings must stay in the order in which printSummaryLine writes its last
    // seven values.
    std::fprintf(out, " %8s %7s %7s %7s %7s %7s %6s\n", "RSS MB", "fig ms", "pen ms", "gl ms", "rast ms", "rast %",
                 "main %");
}

void WindowReport::printSummaryLine(std::FILE* out) const {
    std::fprintf(out, "%-12s %7zu %7.1f", window_.label.c_str(), samples_.size(), framesPerSecond());
    for (const Measure& measure : measures()) {
        const double mean = spreadOf(samples_, measure).mean;
        std::fprintf(out, measure.isCount ? " %*.0f" : " %*.2f", measure.width, mean);
    }
    // Both clamps keep an empty window or a missing thread reading from dividing by zero. With no
    // reading, threads_ keeps its zeros, so those columns print 0.
    const double frames = std::max<double>(1.0, static_cast<double>(samples_.size()));
    const double wall = std::max(threadsWallMs_, 1e-9);
    // The average busy percentage of one rasteriser thread, worked out as in printThreads.
    const double rasterBusy = threads_.rasterThreads > 0 ? 100.0 * threads_.rasterMs / threads_.rasterThreads / wall : 0;
    std::fprintf(out, " %8.1f %7.2f %7.2f %7.2f %7.2f %7.0f %6.0f\n", residentMb_, threads_.figuresMs / frames,
                 threads_.penMs / frames, threads_.glThreadMs / frames, threads_.rasterMs / frames, rasterBusy,
                 100.0 * threads_.mainMs / wall);
}
