// The layout checks of a drift track: what the race, the opponents and the scene builder
// rely on, so that a track that loads can be raced.
#include "scenes/drift/DriftTrackLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace haulage {

using L = DriftTrackLimits;

namespace {

// Drops the height, so in the 2D code below a Vec2's y holds the world's z, not a height.
Vec2 XZ(const Vec3& v) { return {v.x, v.z}; }
std::string At(Vec3 p) { return fmt::format("{:.1f}, {:.1f}, {:.1f}", p.x, p.y, p.z); }

// Twice the signed area of the triangle spanned by a and b. The sign tells on which side of a the
// vector b lies, and zero means they are parallel.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Each segment's ends must lie strictly on opposite sides of the other. For (0,0)-(2,0) and
// (1,-1)-(1,1) the four values are -2, 2, 2 and -2, so they cross. Segments that only touch, or
// lie along one line, give a zero and do not count.
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
    const float d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
    return ((d1 > 0.0f && d2 < 0.0f) || (d1 < 0.0f && d2 > 0.0f)) && ((d3 > 0.0f && d4 < 0.0f) || (d3 < 0.0f && d4 > 0.0f));
}

// Even-odd rule: a ray from p towards +x flips the flag at each side it meets, so an odd number of
// hits means inside. The winding of the corners does not matter, and j trails i so that the last
// corner joins the first.
bool InsidePolygon(Vec2 p, const Vec2* poly, int n) {
    bool in = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        // The first test holds only when the side's ends lie at different y around p. It also
        // keeps the division in the second test from being by zero, so it has to come first.
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    }
    return in;
}

// The road (or the road with its run-offs) as one quad per centre segment, sorted into
// cells so that "is this point on it" is cheap.
class RoadArea {
public:
    // `left[i]`, `right[i]`: how far the area reaches each side of centre point i.
    RoadArea(const DriftTrack& t, const std::vector<float>& left, const std::vector<float>& right) {
        // Quad i spans centre points i and Next(i), so a quad's index is also the index of its
        // centre segment. Find hands this number back and the messages print it as a point.
        const int n = t.Count();
        quads_.resize(static_cast<std::size_t>(n));
        // The bounds start inside out, so that the first quad's box replaces both.
        Vec2 lo(1e30f), hi(-1e30f);
        for (int i = 0; i < n; ++i) {
            const int j = t.Next(i);
            Quad& q = quads_[static_cast<std::size_t>(i)];
            const Vec2 ci = XZ(t.centre[i].position), cj = XZ(t.centre[j].position);
            const Vec2 ri = XZ(t.Right(i)), rj = XZ(t.Right(j));
            // The corners run round the outline: left and right at i, then right and left at j.
            // InsidePolygon takes neighbours in the array as sides, so another order would test a
            // bow tie instead of the road.
            q.p[0] = ci - ri * left[i];
            q.p[1] = ci + ri * right[i];
            q.p[2] = cj + rj * right[j];
            q.p[3] = cj - rj * left[j];
            q.lo = glm::min(glm::min(q.p[0], q.p[1]), glm::min(q.p[2], q.p[3]));
            q.hi = glm::max(glm::max(q.p[0], q.p[1]), glm::max(q.p[2], q.p[3]));
            lo = glm::min(lo, q.lo);
            hi = glm::max(hi, q.hi);
        }
        // Without quads the bounds are still inside out and give no usable grid size. Leaving here
        // keeps count_ at 0, which makes Find answer -1.
        if (n == 0) return;
        origin_ = lo;
        // The added 1 covers the part cell at the end: a span of 100 m gives 100 / 24 = 4, plus 1,
        // so 5 columns. The cap of 400 a side bounds the memory that a far-flung point could ask
        // for.
        cols_ = std::min(400, static_cast<int>((hi.x - lo.x) / kCell) + 1);
        rows_ = std::min(400, static_cast<int>((hi.y - lo.y) / kCell) + 1);
        cells_.assign(static_cast<std::size_t>(cols_ * rows_), {});
        for (int i = 0; i < n; ++i) {
            const Quad& q = quads_[static_cast<std::size_t>(i)];
            // A quad is listed in each cell its bounding box touches, not just the one at its
            // middle. That is why Find may look in a single cell and still see the quads that
            // could hold the point.
            const int x0 = Col(q.lo.x), x1 = Col(q.hi.x), y0 = Row(q.lo.y), y1 = Row(q.hi.y);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) cells_[static_cast<std::size_t>(y * cols_ + x)].push_back(i);
        }
        // Set last: a count above zero tells Find that the cells are filled.
        count_ = n;
    }

    // The quad p lies in, leaving out quads `skipFrom`..`skipTo` (cyclic, inclusive; -1 none);
    // -1 when it lies in none.
    int Find(Vec2 p, int skipFrom = -1, int skipTo = -1) const {
        // Points below the origin are turned away before the cast, which rounds towards zero and
        // would put -0.5 of a cell into cell 0.
        if (count_ == 0 || p.x < origin_.x || p.y < origin_.y) return -1;
        const int x = static_cast<int>((p.x - origin_.x) / kCell), y = static_cast<int>((p.y - origin_.y) / kCell);
        if (x >= cols_ || y >= rows_) return -1;
        // The constructor added the quads in rising order, so where several overlap at p the
        // lowest index that is not skipped is returned.
        for (int i : cells_[static_cast<std::size_t>(y * cols_ + x)]) {
            if (skipFrom >= 0 && Within(i, skipFrom, skipTo)) continue;
            const Quad& q = quads_[static_cast<std::size_t>(i)];
            // The box test is cheap and spares most of a cell's quads the polygon test.
            if (p.x < q.lo.x || p.y < q.lo.y || p.x > q.hi.x || p.y > q.hi.y) continue;
            if (InsidePolygon(p, q.p, 4)) return i;
        }
        return -1;
    }

private:
    struct Quad {
        Vec2 p[4];
        Vec2 lo, hi;
    };
    static constexpr float kCell = 24.0f;
    // Clamped so that a box reaching the far rim still gets a valid column. Find does not clamp;
    // it rejects such points instead.
    int Col(float x) const { return std::clamp(static_cast<int>((x - origin_.x) / kCell), 0, cols_ - 1); }
    int Row(float y) const { return std::clamp(static_cast<int>((y - origin_.y) / kCell), 0, rows_ - 1); }
    // A range may run over the end of the loop. With 100 points, from 99 to 0 holds just 99 and 0,
    // while from 3 to 4 is an ordinary range.
    bool Within(int i, int from, int to) const {
        if (from <= to) return i >= from && i <= to;
        return i >= from || i <= to;  // wraps past the end
    }
    std::vector<Quad> quads_;
    // One list of quad indices per cell, stored row by row: the cell at column x and row y is y *
    // cols_ + x.
    std::vector<std::vector<int>> cells_;
    Vec2 origin_{0.0f};
    int cols_ = 1, rows_ = 1, count_ = 0;
};

// Runs the checks on one track and appends a readable message for each problem to the caller's
// list. It keeps references to both the track and the list, so they must outlive it. The methods
// depend on one another through length_, road_ and drivable_, so they are meant to be reached
// through Run, which sets these in order.
class Checker {
public:
    Checker(const DriftTrack& t, std::vector<std::string>& errors) : t_(t), errors_(errors), start_(errors.size()) {}

    // After 50 messages from this checker one closing line is added, and further calls add
    // nothing, so a badly broken track yields at most 51 entries. Messages that were in the list
    // beforehand do not count towards the limit.
    void Error(const std::string& field, const std::string& what) {
        if (errors_.size() - start_ >= kMaxMessages) {
            if (errors_.size() - start_ == kMaxMessages) errors_.push_back(t_.file + ": (file): more problems not listed");
            return;
        }
        errors_.push_back(fmt::format("{}: {}: {}", t_.file, field, what));
    }
    // Compares with the size at construction, so errors left in the list by an earlier step do not
    // fail this track.
    bool ok() const { return errors_.size() == start_; }

    // The order matters. Counts guards the later indexing, Loop sets length_ for Nodes and Grid,
    // and BuildAreas must come before Crossings, Lamps and Scenery, which look points up in its
    // areas.
    void Run() {
        if (!Counts()) return;  // the rest needs the lists in shape
        // The result is kept rather than acted on at once, because Edges reads only the stretch
        // lists and can still report its problems on a loop with bad spacing.
        const bool loopOk = Loop();
        Edges();
        if (!loopOk) return;  // the placements are measured along the loop
        BuildAreas();
        Crossings();
        RacingLine();
        Nodes();
        Grid();
        Nitros();
        Lamps();
        Scenery();
        Cutscene();
        Stars();
    }

private:
    static constexpr std::size_t kMaxMessages = 50;
    const DriftTrack& t_;
    std::vector<std::string>& errors_;
    // Size of the message list when the checker was made; Error and ok both count from here.
    std::size_t start_;
    // Null until BuildAreas. road_ is the road alone, and drivable_ adds the run-offs and ledges.
    std::unique_ptr<RoadArea> road_, drivable_;
    // Length of the closed loop, set by Loop. Ahead needs it above zero, since its loops would not
    // end otherwise.
    float length_ = 0.0f;

    // Returns false when a list is too short or its size does not match, but only after going
    // through them all, so that one run reports each wrong list.
    bool Counts() {
        bool good = true;
        const int n = t_.Count();
        if (n < L::minCentre) {
            Error("centre", fmt::format("a loop needs at least {} points ({})", L::minCentre, n));
            good = false;
        }
        // EdgeIndex has no stretch to give for an empty list. When both sides are empty only the
        // left one is named.
        if (t_.leftEdges.empty() || t_.rightEdges.empty()) {
            Error(t_.leftEdges.empty() ? "left" : "right", "needs at least one stretch");
            good = false;
        }
        if (t_.opponents.size() < static_cast<std::size_t>(L::minOpponents) ||
            t_.opponents.size() > static_cast<std::size_t>(L::maxOpponents)) {
            Error("opponents", fmt::format("a race has {} to {} opponents ({})", L::minOpponents, L::maxOpponents,
                                           t_.opponents.size()));
            good = false;
        }
        // With 5 opponents the grid must hold exactly 6 slots; a spare slot is as wrong as a
        // missing one.
        if (t_.grid.size() != t_.opponents.size() + 1) {
            Error("grid", fmt::format("needs one slot for the player and one per opponent, {} ({})",
                                      t_.opponents.size() + 1, t_.grid.size()));
            good = false;
        }
        if (t_.nodes.size() < static_cast<std::size_t>(L::minNodes)) {
            Error("nodes", fmt::format("a path needs at least {} nodes ({})", L::minNodes, t_.nodes.size()));
            good = false;
        }
        // This is reported without stopping the run, because none of the later checks read
        // startPoint.
        if (t_.startPoint != 0)
            Error("startPoint", fmt::format("must be the first node, 0: a lap is counted as a truck reaches it ({})",
                                            t_.startPoint));
        if (t_.cutscene.size() < static_cast<std::size_t>(L::minCameraKeys)) {
            Error("cutscene", fmt::format("needs at least {} camera keys ({})", L::minCameraKeys, t_.cutscene.size()));
            good = false;
        }
        return good;
    }

    // Spacing and grade round the closed loop.
    bool Loop() {
        bool good = true;
        const int n = t_.Count();
        // Segment i runs to point j, and a problem is reported at j, the later point. At the last
        // i, j is 0 and the segment is the one closing the loop.
        for (int i = 0; i < n; ++i) {
            const int j = t_.Next(i);
            const Vec3 a = t_.centre[i].position, b = t_.centre[j].position;
            // Spacing is measured on the ground plane, so a steep segment does not pass as longer
            // than it is.
            const float run = glm::length(XZ(b) - XZ(a));
            const std::string field = j == 0 ? "centre (last to first)" : fmt::format("centre[{}]", j);
            if (run < L::minSpacing || run > L::maxSpacing) {
                Error(field, fmt::format("{:.2f} m from the point before; points stand {} to {} m apart{} ({})",
                                         run, L::minSpacing, L::maxSpacing,
                                         j == 0 ? " and the last joins the first to close the loop" : "", At(b)));
                // Only bad spacing makes the loop unusable for the checks that follow. Grade, turn
                // and path length are reported, but the run goes on.
                good = false;
            } else if (std::fabs(b.y - a.y) > L::maxGrade * run) {
                Error(field, fmt::format("the road climbs {:.0f} % from the point before, at most {:.0f} % ({})",
                                         100.0f * std::fabs(b.y - a.y) / run, 100.0f * L::maxGrade, At(b)));
            }
            // Once a spacing has failed, the turns from there on are no longer judged.
            if (good && i + 1 < n) {
                // A corner sharper than a hairpin's cannot be driven and folds the edges.
                const Vec3 f0 = t_.Forward(i), f1 = t_.Forward(j);
                // Rounding can push the dot product of two equal directions just above 1, where
                // acos gives NaN. NaN fails each comparison, so the clamp keeps the test below
                // meaningful.
                const float turn = std::acos(std::clamp(glm::dot(f0, f1), -1.0f, 1.0f)) * Mathf::Rad2Deg;
                if (turn > 30.0f)
                    Error(field, fmt::format("the road turns {:.0f} degrees from one point to the next, at most 30 ({})",
                                             turn, At(b)));
            }
        }
        length_ = t_.CentreLength();
        // The tolerance is 0.5 % of the loop but never under 1 m: 5 m on a loop of 1000 m, 1 m on
        // one of 150 m.
        if (good && std::fabs(t_.pathLength - length_) > std::max(1.0f, 0.005f * length_))
            Error("pathLength", fmt::format("must be the centre line's length, {:.1f} m ({})", length_, t_.pathLength));
        return good;
    }

    // A stretch holds from its first point until the next one begins. Starting at 0 and strictly
    // rising leaves no point uncovered and no stretch empty, and EdgeIndex relies on that order.
    void Edges() {
        for (DriftSide side : {DriftSide::Left, DriftSide::Right}) {
            const auto& list = side == DriftSide::Left ? t_.leftEdges : t_.rightEdges;
            const char* key = side == DriftSide::Left ? "left" : "right";
            for (std::size_t k = 0; k < list.size(); ++k) {
                if (k == 0 && list[k].from != 0)
                    Error(fmt::format("{}[0].from", key), fmt::format("the first stretch starts at point 0 ({})", list[k].from));
                if (k > 0 && list[k].from <= list[k - 1].from)
                    Error(fmt::format("{}[{}].from", key, k),
                          fmt::format("stretches follow the loop: after {} ({})", list[k - 1].from, list[k].from));
                // The missing water is named at each drop that needs it, and once more for the
                // whole track below. A drop in another place needs no water.
                if (list[k].kind == DriftEdgeKind::Drop) {
                    if (!t_.waterHeight && t_.place == DriftPlace::Harbour)
                        Error(fmt::format("{}[{}]", key, k), "a harbour's drops fall into the water: the track needs \"water\"");
                }
            }
        }
        if (t_.place == DriftPlace::Harbour && !t_.waterHeight) Error("water", "a harbour needs the water's height");
    }

    // How far the road, and the road with its run-offs and ledges, reach each side.
    void BuildAreas() {
        // l and r hold the bare road's reach at each centre point, dl and dr the reach with what
        // lies beyond the edge.
        const int n = t_.Count();
        std::vector<float> l(n), r(n), dl(n), dr(n);
        for (int i = 0; i < n; ++i) {
            l[i] = t_.centre[i].left;
            r[i] = t_.centre[i].right;
            // A wall stands at the road's edge, so it adds nothing whatever its runoff says. A
            // road reaching 6 m with a runoff of 3 m gives 9 m, or 6 m at a wall.
            auto reach = [&](DriftSide s, float w) {
                const DriftEdge& e = t_.EdgeAt(s, i);
                return w + (e.kind == DriftEdgeKind::Wall ? 0.0f : e.runoff);
            };
            dl[i] = reach(DriftSide::Left, l[i]);
            dr[i] = reach(DriftSide::Right, r[i]);
        }
        road_ = std::make_unique<RoadArea>(t_, l, r);
        drivable_ = std::make_unique<RoadArea>(t_, dl, dr);
    }

    // The loop must not cross itself, nor its road overlap itself, nor a barrier stand on it.
    void Crossings() {
        // Three tests in turn, each stopping after 3 finds: one fault in the layout tends to show
        // at many neighbouring points and would fill the message list. The first compares each
        // pair of segments once, so its work grows with the square of the point count.
        const int n = t_.Count();
        int found = 0;
        for (int i = 0; i < n && found < 3; ++i) {
            const Vec2 a = XZ(t_.centre[i].position), b = XZ(t_.centre[t_.Next(i)].position);
            // Starts at i + 2, because segments i and i + 1 share a point and are not a crossing.
            for (int j = i + 2; j < n && found < 3; ++j) {
                if (i == 0 && j == n - 1) continue;  // neighbours across the start
                const Vec2 c = XZ(t_.centre[j].position), d = XZ(t_.centre[t_.Next(j)].position);
                if (SegmentsCross(a, b, c, d)) {
                    Error(fmt::format("centre[{}]", i),
                          fmt::format("the road crosses itself: the segment from point {} crosses the one from point {} ({})",
                                      i, j, At(t_.centre[i].position)));
                    ++found;
                }
            }
        }
        // Each point's edges must lie on no other part of the road (two stretches side by
        // side, or an inner edge folding over in too tight a corner).
        found = 0;
        for (int i = 0; i < n && found < 3; ++i) {
            const Vec3 edges[2] = {t_.LeftEdgePoint(i), t_.RightEdgePoint(i)};
            for (int s = 0; s < 2 && found < 3; ++s) {
                // The edge point at i is a corner of the quads Prev(i) and i, so these two are
                // left out. At point 0 of 100 the range is 99 to 0, which Find takes as wrapping.
                const int q = road_->Find(XZ(edges[s]), t_.Prev(i), i);
                if (q >= 0) {
                    Error(fmt::format("centre[{}]", i),
                          fmt::format("the road's {} edge here lies on the road at point {}: the track overlaps itself "
                                      "or folds in too tight a corner ({})",
                                      s == 0 ? "left" : "right", q, At(edges[s])));
                    ++found;
                }
            }
        }
        // The barriers behind the run-offs and the drops beyond the ledges must not lie on
        // the road either.
        found = 0;
        for (int i = 0; i < n && found < 3; ++i) {
            for (DriftSide side : {DriftSide::Left, DriftSide::Right}) {
                const DriftEdge& e = t_.EdgeAt(side, i);
                if (e.kind == DriftEdgeKind::Wall) continue;
                // Signed distance along Right(i): negative to the left, positive to the right.
                const float w = side == DriftSide::Left ? -t_.centre[i].left : t_.centre[i].right;
                const float sign = side == DriftSide::Left ? -1.0f : 1.0f;
                // Where the barrier stands, or where a truck goes over the ledge and falls.
                const float out = w + sign * (e.runoff + (e.kind == DriftEdgeKind::Drop ? 4.0f : 0.0f));
                const Vec3 p = t_.centre[i].position + t_.Right(i) * out;
                // No quads are skipped here, so a barrier that reaches onto a neighbouring segment
                // on the inside of a bend is found too.
                const int q = road_->Find(XZ(p));
                if (q >= 0) {
                    Error(fmt::format("{}[{}]", side == DriftSide::Left ? "left" : "right", EdgeIndex(side, i)),
                          fmt::format("the {} beyond point {} lies on the road at point {} ({})",
                                      e.kind == DriftEdgeKind::Drop ? "drop" : "run-off's barrier", i, q, At(p)));
                    ++found;
                }
            }
        }
    }

    // The stretch that point i belongs to, used to name it in a message. Later matches overwrite
    // earlier ones: with starts at 0, 40 and 90, point 50 ends on index 1. If no start is at or
    // before i, the last stretch is given, as the loop wraps.
    int EdgeIndex(DriftSide side, int i) const {
        const auto& list = side == DriftSide::Left ? t_.leftEdges : t_.rightEdges;
        int k = static_cast<int>(list.size()) - 1;
        for (int m = 0; m < static_cast<int>(list.size()); ++m)
            if (list[m].from <= i) k = m;
        return k;
    }

    // Checks where the line lies first and its speeds second, because the bends in the second part
    // are computed from the offsets tested in the first.
    void RacingLine() {
        int found = 0;
        for (int i = 0; i < t_.Count() && found < 3; ++i) {
            const DriftCentrePoint& c = t_.centre[i];
            // Offsets are negative to the left. On a road reaching 6 m left and 5 m right, a
            // margin of 1 m would allow -5 to 4.
            if (c.lineOffset < -c.left + L::lineMargin || c.lineOffset > c.right - L::lineMargin) {
                Error(fmt::format("centre[{}][5]", i),
                      fmt::format("the racing line must keep {} m inside the edges, -{:.1f} to {:.1f} m ({:.2f})",
                                  L::lineMargin, c.left - L::lineMargin, c.right - L::lineMargin, c.lineOffset));
                ++found;
            }
        }
        if (found > 0) return;
        // The speed profile: no faster in a corner than the tyres hold, and no harder a
        // slow-down than the brakes give (a climb helps, a descent does not).
        const int n = t_.Count();
        for (int i = 0; i < n && found < 3; ++i) {
            // The bend is taken over two points to each side, so it spans four segments. Adding n
            // before the remainder keeps the index from going negative at points 0 and 1.
            const Vec2 a = XZ(t_.RacingLinePoint((i + n - 2) % n)), b = XZ(t_.RacingLinePoint(i)),
                       c = XZ(t_.RacingLinePoint((i + 2) % n));
            const float v = t_.centre[i].lineSpeed;
            // The pull towards the inside of a bend is v squared over the radius: 20 m/s at a
            // radius of 50 m is 400 / 50 = 8 m/s^2. The message turns this round, with v * v /
            // sideways giving back the 50 m.
            const float sideways = v * v * std::fabs(Curvature(a, b, c));
            if (sideways > L::maxCornerGrip) {
                Error(fmt::format("centre[{}][6]", i),
                      fmt::format("the racing line's speed asks {:.1f} m/s^2 of the tyres in this bend, at most {} "
                                  "(radius {:.1f} m: at most {:.1f} m/s; {:.2f})",
                                  sideways, L::maxCornerGrip, v * v / sideways,
                                  std::sqrt(L::maxCornerGrip * v * v / sideways), v));
                ++found;
                // One message per point is enough; the braking from this point is not judged while
                // its speed is itself wrong.
                continue;
            }
            const int j = t_.Next(i);
            const float ds = glm::length(XZ(t_.RacingLinePoint(j)) - b);
            const float vj = t_.centre[j].lineSpeed;
            // The part of gravity that acts along the slope, positive uphill. A rise of 1 m over
            // 20 m gives about 0.49 m/s^2. Points almost on top of each other count as flat, which
            // avoids dividing by nearly zero.
            const float climb = ds > 1e-3f ? 9.81f * (t_.centre[j].position.y - t_.centre[i].position.y) / ds : 0.0f;
            // Constant deceleration from v to vj over ds. From 30 to 20 m/s in 25 m it is (900 -
            // 400) / 50 = 10 m/s^2. Speeding up gives a negative value and passes.
            const float slowing = ds > 1e-3f ? (v * v - vj * vj) / (2.0f * ds) : 0.0f;
            if (slowing > L::maxBraking + std::max(0.0f, climb)) {
                // Reported at j, the point whose speed is too low for the distance left to reach
                // it.
                Error(fmt::format("centre[{}][6]", j),
                      fmt::format("the racing line slows from {:.1f} to {:.2f} m/s in {:.1f} m: {:.1f} m/s^2, the "
                                  "brakes give at most {}",
                                  v, vj, ds, slowing, L::maxBraking));
                ++found;
            }
        }
    }

    // Signed curvature of the circle through a, b and c (1 / its radius).
    static float Curvature(Vec2 a, Vec2 b, Vec2 c) {
        const float ab = glm::length(b - a), bc = glm::length(c - b), ca = glm::length(a - c);
        const float denom = ab * bc * ca;
        return denom > 1e-6f ? 2.0f * Cross(b - a, c - a) / denom : 0.0f;
    }

    // The racing line's speed at a spot, between its two centre points.
    float LineSpeedAt(const DriftTrackSpot& s) const {
        const float a = t_.centre[s.segment].lineSpeed, b = t_.centre[t_.Next(s.segment)].lineSpeed;
        return a + (b - a) * s.t;
    }

    // Where a point lies along the loop; with a message when it is not on the road.
    bool OnRoad(const std::string& field, Vec3 p, float margin, DriftTrackSpot& spot, const char* what) {
        spot = t_.Locate(XZ(p));
        const DriftCentrePoint& a = t_.centre[spot.segment];
        const DriftCentrePoint& b = t_.centre[t_.Next(spot.segment)];
        // The road's width changes between centre points, so both sides are interpolated at the
        // spot instead of being taken from the nearer point.
        const float left = a.left + (b.left - a.left) * spot.t, right = a.right + (b.right - a.right) * spot.t;
        if (spot.lateral < -left + margin || spot.lateral > right - margin) {
            Error(field, fmt::format("{} must stand on the road, {} m inside its edges ({:.1f} m {} of the centre "
                                     "line where the road is {:.1f} | {:.1f} m wide; {})",
                                     what, margin, std::fabs(spot.lateral), spot.lateral < 0 ? "left" : "right", left,
                                     right, At(p)));
            return false;
        }
        // Locate gets only x and z, so a point floating above the road or sunk below it is caught
        // here, with 1.5 m of play.
        if (std::fabs(p.y - spot.height) > 1.5f) {
            Error(field, fmt::format("{} must stand on the road's surface, at height {:.1f} ({})", what, spot.height, At(p)));
            return false;
        }
        return true;
    }

    // Arc distance going forward from a to b round the loop.
    float Ahead(float a, float b) const {
        float d = b - a;
        while (d < 0.0f) d += length_;
        while (d >= length_) d -= length_;
        return d;
    }

    void Nodes() {
        const int n = static_cast<int>(t_.nodes.size());
        std::vector<DriftTrackSpot> spots(n);
        bool placed = true;
        // OnRoad stands before the && so that it runs for each node even after a failure. The
        // other way round, only the first misplaced node would be reported.
        for (int i = 0; i < n; ++i)
            placed = OnRoad(fmt::format("nodes[{}].at", i), t_.nodes[i].position, 0.5f, spots[i], "a path node") && placed;
        if (!placed) return;
        // Distance to the finish line in either direction: on a loop of 1000 m, arcs of 2 and of
        // 998 both give 2 m.
        if (std::min(spots[0].arc, length_ - spots[0].arc) > 3.0f)
            Error("nodes[0].at", fmt::format("the first node stands on the finish line (centre point 0), not {:.1f} m "
                                             "along the loop ({})",
                                             spots[0].arc, At(t_.nodes[0].position)));
        float round = 0.0f;
        int found = 0;
        // The opponents drive to the nodes' speeds: they are the racing line's.
        for (int i = 0; i < n && found < 3; ++i) {
            const float line = LineSpeedAt(spots[i]);
            if (std::fabs(t_.nodes[i].speed - line) > L::maxNodeSpeedGap) {
                Error(fmt::format("nodes[{}].speed", i),
                      fmt::format("the racing line is driven at {:.1f} m/s here; a node's speed is the line's, within "
                                  "{} ({:.2f})",
                                  line, L::maxNodeSpeedGap, t_.nodes[i].speed));
                ++found;
            }
        }
        found = 0;
        // Looks at three nodes in a row, wrapping at the end: the step from i to j, then the turn
        // at j towards k. Problems are reported at j, and a failed test skips the later ones for
        // this i because they build on it.
        for (int i = 0; i < n && found < 4; ++i) {
            const int j = (i + 1) % n, k = (i + 2) % n;
            const std::string field = fmt::format("nodes[{}].at", j);
            const Vec3 a = t_.nodes[i].position, b = t_.nodes[j].position, c = t_.nodes[k].position;
            const float gap = glm::length(XZ(b) - XZ(a));
            const float most = L::maxNodeSpacing;
            if (gap < L::minNodeSpacing || gap > most) {
                Error(field, fmt::format("{:.1f} m from node {}; nodes stand {} to {} m apart so that an opponent "
                                         "reaches each one and never strays from the next ({})",
                                         gap, i, L::minNodeSpacing, most, At(b)));
                ++found;
                continue;
            }
            // Two nodes can be close in a straight line and still far apart along the road, for
            // instance on both legs of a hairpin or in reversed order. The arc distance tells
            // these apart.
            const float step = Ahead(spots[i].arc, spots[j].arc);
            if (step > 2.0f * L::maxNodeSpacing) {
                Error(field, fmt::format("comes {:.1f} m along the road after node {}: nodes follow the loop in "
                                         "driving order ({})",
                                         step, i, At(b)));
                ++found;
                continue;
            }
            round += step;
            const Vec2 h0 = glm::normalize(XZ(b) - XZ(a)), d1 = XZ(c) - XZ(b);
            // If k lies on top of j there is no direction to normalise. The spacing test reports
            // that pair when i reaches j.
            if (glm::length(d1) < 1e-3f) continue;
            const Vec2 h1 = glm::normalize(d1);
            const float turn = std::acos(std::clamp(glm::dot(h0, h1), -1.0f, 1.0f)) * Mathf::Rad2Deg;
            if (turn > L::maxNodeTurn) {
                Error(field, fmt::format("the path turns {:.0f} degrees at this node, at most {} (place nodes closer in "
                                         "tight corners; {})",
                                         turn, L::maxNodeTurn, At(b)));
                ++found;
                continue;
            }
            // A truck anywhere across the road at node i has not yet passed node j's plane,
            // and one anywhere across at node j is past node i's (a truck advances by
            // crossing the next node's plane and goes back behind the current one's).
            const Vec2 fi = h0, fj = h1;  // node i faces j; node j faces k
            // A node's plane passes through the node, square to the direction of the next one.
            // Both ends of the road's cross-section are tested, because a plane at a slant to the
            // road may be right at the centre and wrong at an edge.
            for (const DriftTrackSpot* s : {&spots[i], &spots[j]}) {
                const int seg = s->segment;
                const Vec2 cross[2] = {XZ(t_.LeftEdgePoint(seg)), XZ(t_.RightEdgePoint(seg))};
                for (Vec2 e : cross) {
                    const bool atI = s == &spots[i];
                    // Positive when the edge point lies on the proper side: still short of j's
                    // plane when tested at i, already beyond i's plane when tested at j. Zero,
                    // exactly on the plane, fails as well.
                    const float d = atI ? glm::dot(XZ(b) - e, fj) : glm::dot(e - XZ(a), fi);
                    if (d <= 0.0f) {
                        Error(field, fmt::format("the road's edge at node {} lies {} node {}'s plane: node planes "
                                                 "must cut the road in order ({})",
                                                 atI ? i : j, atI ? "past" : "behind", atI ? j : i, At(b)));
                        ++found;
                        // Leaves only the loop over the two edges, so each of the two nodes can
                        // still give a message of its own.
                        break;
                    }
                }
            }
        }
        // Since each step is taken round the loop, the sum comes out near a whole number of laps:
        // 1000 m for one lap, 2000 m when the nodes go round twice. It is judged only when no pair
        // was skipped, as skipped steps are missing from the sum.
        if (found == 0 && std::fabs(round - length_) > 0.02f * length_)
            Error("nodes", fmt::format("must go round the loop once, {:.0f} m; they cover {:.0f} m", length_, round));
    }

    void Grid() {
        const int n = static_cast<int>(t_.grid.size());
        std::vector<DriftTrackSpot> spots(n);
        for (int i = 0; i < n; ++i) {
            const DriftPose& g = t_.grid[i];
            const std::string field = fmt::format("grid[{}]", i);
            // The margin is measured from the truck's centre, so half its width plus 0.3 m keeps
            // the whole body on the road.
            if (!OnRoad(field + ".at", g.position, L::truckHalfWidth + 0.3f, spots[i], "a grid slot")) continue;
            const Vec3 f = t_.Forward(spots[i].segment);
            if (std::fabs(Mathf::DeltaAngle(g.yaw, DriftYawOf({f.x, f.z}))) > 20.0f)
                Error(field + ".yaw", fmt::format("a grid slot faces the way the road runs, about {:.0f} degrees ({:.0f})",
                                                  DriftYawOf({f.x, f.z}), g.yaw));
            // Past the finish line: the line is crossed at the end of the lap, not at the start.
            if (spots[i].arc < 2.0f || spots[i].arc > L::maxGridBehind)
                Error(field + ".at", fmt::format("the grid stands 2 to {} m past the finish line so that the race ends "
                                                 "when the line is next crossed ({:.1f} m along the loop; {})",
                                                 L::maxGridBehind, spots[i].arc, At(g.position)));
            // The nose of the truck, half its length ahead of the slot along its yaw. The
            // distances to nodes below are taken from here and not from the slot.
            const Vec2 front = XZ(g.position) + DriftDirectionOf(g.yaw) * L::truckHalfLength;
            // Both of the first two nodes must be in reach, with 3 m to spare before the stray
            // limit.
            for (int k = 0; k < 2 && k < static_cast<int>(t_.nodes.size()); ++k) {
                const float d = glm::length(XZ(t_.nodes[k].position) - front);
                if (d > L::strayLimit - 3.0f)
                    Error(field + ".at", fmt::format("a truck here is {:.1f} m from node {}; at {} m it is put back on "
                                                     "the path at the start ({})",
                                                     d, k, L::strayLimit, At(g.position)));
            }
            // A truck starts for the first node ahead of it: one must stand within reach, in
            // the first metres of the lap.
            float nearestAhead = 1e9f;
            // Only the first four nodes can matter this close to the line. A node at 995 m on a
            // loop of 1000 m would seem far ahead by its arc, and the half-lap test drops it. The
            // second test asks that the node lie at least 0.5 m beyond the nose.
            for (std::size_t k = 0; k < t_.nodes.size() && k < 4; ++k) {
                const DriftTrackSpot s = t_.Locate(XZ(t_.nodes[k].position));
                if (s.arc < length_ * 0.5f && s.arc - spots[i].arc >= L::truckHalfLength + 0.5f)
                    nearestAhead = std::min(nearestAhead, glm::length(XZ(t_.nodes[k].position) - front));
            }
            // When no node qualified, the start value of 1e9 is still there and fails this test
            // too.
            if (nearestAhead > L::strayLimit - 3.0f)
                Error(field + ".at", fmt::format("no path node stands ahead of the truck here within {} m of its front "
                                                 "({})",
                                                 L::strayLimit - 3.0f, At(g.position)));
            // Comparing with earlier slots only reports each pair once.
            for (int k = 0; k < i; ++k) {
                const float along = std::fabs(spots[i].arc - spots[k].arc);
                const float across = std::fabs(spots[i].lateral - spots[k].lateral);
                // Slots overlap only when they are close both along and across the road. With a
                // half length of 3 m, two slots side by side in the same lane need 6.6 m between
                // their centres.
                if (along < 2.0f * L::truckHalfLength + 0.6f && across < 2.0f * L::truckHalfWidth + 0.6f)
                    Error(field + ".at", fmt::format("overlaps grid slot {} ({})", k, At(g.position)));
            }
        }
    }

    // How far p lies from a drop on the side it is nearest, or a large number.
    float FromDrop(const DriftTrackSpot& s) const {
        const DriftSide side = s.lateral < 0.0f ? DriftSide::Left : DriftSide::Right;
        float best = 1e9f;
        for (int i : {s.segment, t_.Next(s.segment)})
            if (t_.EdgeAt(side, i).kind == DriftEdgeKind::Drop) {
                const float w = side == DriftSide::Left ? t_.centre[i].left : t_.centre[i].right;
                best = std::min(best, w - std::fabs(s.lateral));
            }
        return best;
    }

    void Nitros() {
        int white = 0, yellow = 0;
        std::vector<DriftTrackSpot> spots;
        for (std::size_t i = 0; i < t_.nitros.size(); ++i) {
            const DriftNitro& p = t_.nitros[i];
            (p.kind == DriftNitroKind::White ? white : yellow)++;
            const std::string field = fmt::format("nitros[{}].at", i);
            DriftTrackSpot s;
            if (!OnRoad(field, p.position, 1.0f, s, "a nitro pick-up")) continue;
            // Keeps 10 m clear beyond the furthest place a grid slot may have.
            if (s.arc < L::maxGridBehind + 10.0f)
                Error(field, fmt::format("stands on the grid or the first metres of the lap ({:.1f} m along; {})", s.arc,
                                         At(p.position)));
            // Measured to the road's edge, not to the end of the ledge beyond it.
            if (FromDrop(s) < 2.5f)
                Error(field, fmt::format("stands {:.1f} m from a drop's edge, at least 2.5 ({})", FromDrop(s), At(p.position)));
            for (std::size_t k = 0; k < spots.size(); ++k)
                if (glm::length(XZ(t_.nitros[k].position) - XZ(p.position)) < 10.0f)
                    Error(field, fmt::format("stands within 10 m of pick-up {} ({})", k, At(p.position)));
            spots.push_back(s);
        }
        if (white == 0 || yellow == 0)
            Error("nitros", fmt::format("a track has white and yellow pick-ups ({} white, {} yellow)", white, yellow));
    }

    void Lamps() {
        // The minimum applies to night tracks only, but the places of the lamps are checked on any
        // track.
        if (t_.lighting == DriftLighting::Night && t_.lamps.size() < static_cast<std::size_t>(L::minLamps))
            Error("lamps", fmt::format("a night track is lit by at least {} lamps ({})", L::minLamps, t_.lamps.size()));
        int found = 0;
        for (std::size_t i = 0; i < t_.lamps.size() && found < 3; ++i) {
            const Vec3 p = t_.lamps[i].position;
            // Uses the road with its run-offs, since a truck can leave the road and still be
            // driving there.
            const int q = drivable_->Find(XZ(p));
            if (q >= 0) {
                Error(fmt::format("lamps[{}].at", i),
                      fmt::format("a lamp post stands off the road and its run-off, not at point {} ({})", q, At(p)));
                ++found;
            }
        }
    }

    void Scenery() {
        int found = 0;
        for (std::size_t i = 0; i < t_.scenery.size() && found < 3; ++i) {
            const DriftScenery& s = t_.scenery[i];
            if (s.kind == DriftSceneryKind::Marking) {
                if (s.size.y > 0.3f)
                    Error(fmt::format("scenery[{}].size", i), fmt::format("a marking is paint, at most 0.3 m high ({})", s.size.y));
                continue;  // paint on the ground may lie anywhere
            }
            // r is the heading f turned by a quarter: f = (0, 1) gives r = (1, 0). size.x is thus
            // measured across the heading and size.z along it, so a turned object is tested as it
            // stands.
            const Vec2 c = XZ(s.position), f = DriftDirectionOf(s.yaw), r(f.y, -f.x);
            const Vec2 hw = r * (s.size.x * 0.5f), hd = f * (s.size.z * 0.5f);
            // The centre, the four corners and the middles of the four sides. The middles catch a
            // long object whose ends clear the road while its side reaches onto it.
            const Vec2 samples[] = {c, c + hw + hd, c + hw - hd, c - hw + hd, c - hw - hd, c + hw, c - hw, c + hd, c - hd};
            for (Vec2 p : samples) {
                const int q = drivable_->Find(p);
                if (q >= 0) {
                    Error(fmt::format("scenery[{}]", i),
                          fmt::format("a {} stands on the road or its run-off at point {} ({})", DriftSceneryKindName(s.kind),
                                      q, At(s.position)));
                    ++found;
                    // One hit is enough; without this a large object on the road could give nine
                    // messages.
                    break;
                }
            }
        }
    }

    // Reads the first and last key directly, which relies on Counts having made sure that there
    // are enough of them.
    void Cutscene() {
        const auto& keys = t_.cutscene;
        if (keys.front().time != 0.0f) Error("cutscene[0].t", fmt::format("the cut-scene starts at 0 s ({})", keys.front().time));
        // Equal times are refused too, so there is always some time to move from one key to the
        // next.
        for (std::size_t i = 1; i < keys.size(); ++i)
            if (keys[i].time <= keys[i - 1].time)
                Error(fmt::format("cutscene[{}].t", i),
                      fmt::format("keys follow in time, after {} s ({})", keys[i - 1].time, keys[i].time));
        // As the first key is at 0 and the times rise, the last key's time is the length of the
        // whole scene.
        if (keys.back().time < L::minCutscene || keys.back().time > L::maxCutscene)
            Error(fmt::format("cutscene[{}].t", keys.size() - 1),
                  fmt::format("the cut-scene lasts about 18 s, {} to {} ({})", L::minCutscene, L::maxCutscene, keys.back().time));
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (glm::length(keys[i].lookAt - keys[i].position) < 1.0f)
                Error(fmt::format("cutscene[{}].look", i), fmt::format("the camera looks at its own place ({})", At(keys[i].lookAt)));
    }

    void Stars() {
        // Written as a negated chain so that equal times fail as well, and so does a NaN, for
        // which each comparison is false.
        if (!(t_.star3Time < t_.star2Time && t_.star2Time < t_.star1Time))
            Error("stars", fmt::format("three stars take a faster lap than two, two than one ({}, {}, {})", t_.star3Time,
                                       t_.star2Time, t_.star1Time));
        const float ideal = t_.IdealLapTime();
        // A time equal to the ideal lap is accepted; only one below it is out of reach for the
        // racing line.
        if (t_.star3Time < ideal)
            Error("stars.three", fmt::format("faster than the racing line's ideal lap of {:.1f} s ({})", ideal, t_.star3Time));
    }
};

}  // namespace

// Appends to the caller's list without clearing it. The result is about this track alone, so it
// can be true although the list already holds errors from before.
bool DriftTrackLoader::Check(const DriftTrack& track, std::vector<std::string>& errors) {
    Checker c(track, errors);
    c.Run();
    return c.ok();
}

}  // namespace haulage
