// The test track is drivable: a bot that only presses the keys a player presses (gas,
// brake, left, right) laps it on the tarmac.
#include "tests/game/drift/DriftTestFixture.h"

#include <cmath>
#include <string>

using namespace haulage;
using namespace haulage::test;

namespace {

// Holds one key of a pair at a time, as fingers on a keyboard do.
class KeyPair {
public:
    KeyPair(const char* a, const char* b) : a_(a), b_(b) {}
    // -1 holds the first key, +1 the second, 0 neither.
    void Set(int which) {
        if (which == now_) return;
        if (now_ < 0) Lift(a_);
        if (now_ > 0) Lift(b_);
        if (which < 0) Press(a_);
        if (which > 0) Press(b_);
        now_ = which;
    }

private:
    static void Press(const std::string& k) { EventHub::Dispatch(Event(SDL_KEYDOWN, k)); }
    static void Lift(const std::string& k) { EventHub::Dispatch(Event(SDL_KEYUP, k)); }
    static SDL_Event Event(Uint32 type, const std::string& k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = KeyNames::FromName(k);
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        return e;
    }
    std::string a_, b_;
    int now_ = 0;
};

}  // namespace

TEST_F(DriftTrack, KeyboardBotLapsTheLoopOnTheTarmac) {
    Build();
    Seconds(1.0f);
    const std::vector<Vec3> line = DriftTestScene::CentreLine();
    const std::size_t n = line.size();
    KeyPair steering("a", "d"), pedals("s", "w");

    std::size_t last = 0;
    int laps = 0, forward = 0;
    float worst = 0.0f;
    bool penalty = false;
    for (int frame = 0; frame < 60 * 50 && laps < 2; ++frame) {
        const Vec3 p = Car().transform().position();
        std::size_t near = 0;
        float dist = 1e9f;
        for (std::size_t k = 0; k < n; ++k) {
            const float d = glm::length(Vec2(line[k].x - p.x, line[k].z - p.z));
            if (d < dist) {
                dist = d;
                near = k;
            }
        }
        if (near == (last + 1) % n) {
            ++forward;
            if (near == 0) ++laps;
        }
        last = near;
        worst = std::max(worst, dist);
        penalty = penalty || UI().carPenalty;

        // Steer at a point a little ahead on the line; slow down before the bends.
        const Vec3 aim = Car().transform().InverseTransformPoint(line[(near + 3) % n]);
        const float heading = std::atan2(aim.x, aim.z) * Mathf::Rad2Deg;
        steering.Set(heading > 3.0f ? 1 : heading < -3.0f ? -1 : 0);
        const float bend = Angle(line[(near + 1) % n] - line[near], line[(near + 7) % n] - line[(near + 6) % n]);
        const float target = bend > 10.0f ? 45.0f : 75.0f;
        WheelHit hit;
        const bool spinning = Wheel(2).GetGroundHit(hit) && hit.forwardSlip < -2.0f;
        if (Car().speed > target + 8.0f)
            pedals.Set(-1);
        else
            pedals.Set(Car().speed < target && !spinning ? 1 : 0);
        Frame();
    }
    EXPECT_EQ(laps, 2) << "after " << forward << " points of the line";
    EXPECT_LT(worst, DriftTestScene::kRoadWidth * 0.5f) << "never off the tarmac";
    EXPECT_FALSE(penalty);
}
