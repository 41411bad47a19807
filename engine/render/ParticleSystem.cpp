/*
 * Simulates particles on the CPU and turns them into quads facing the camera. Update passes the
 * frame time to Simulate, which moves the living particles, removes expired ones and then adds new
 * ones through Emit and Spawn; BuildMesh only reads the outcome. Positions and velocities are kept
 * in the space named by main.simulationSpace, and Spawn, Simulate and BuildMesh each convert on
 * that basis. Stopping ends emission only: particles already in flight live out their time unless
 * a clear is requested.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace haulage {
namespace {
std::vector<ParticleSystem*>& List() {
    static std::vector<ParticleSystem*> l;
    return l;
}
constexpr float kGravity = 9.81f;
}  // namespace

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      main(other.main),
      emission(other.emission),
      shape(other.shape),
      endSizeMultiplier(other.endSizeMultiplier),
      endColorMultiplier(other.endColorMultiplier),
      material(other.material) {}  // a copy starts fresh: no particles, not yet playing

void ParticleSystem::Awake() {
    // Its own generator, seeded once from the game's: effects never shift the game's sequence later.
    rng_ = Random::Next() | 1u;
    if (main.playOnAwake) Play();
}

// A xorshift step. A state of zero would stay zero for good, which is why Awake sets the lowest
// bit of the seed.
float ParticleSystem::Rand() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Keeps 24 bits, which a float holds exactly, so the result is at least 0 and never rounds up
    // to 1.
    return static_cast<float>(rng_ & 0xffffffu) / static_cast<float>(0x1000000);
}

void ParticleSystem::Play() {
    // Calling Play on a system that is already playing just lifts a pause; the clock and the
    // emission remainder carry on.
    if (!playing_) {
        time_ = 0.0f;
        emitCarry_ = 0.0f;
    }
    playing_ = true;
    paused_ = false;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    paused_ = false;
    if (clear) particles_.clear();
}

// Does not look at playing_, so bursts also work on a stopped system; a count of zero or less does
// nothing.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    // At the limit new particles are dropped, not queued for later.
    if (static_cast<int>(particles_.size()) >= std::max(0, main.maxParticles)) return;
    // Varies a value by the randomness fraction either way: 5 with randomness 0.2 gives from 4 up
    // to just under 6.
    auto spread = [&](float v) { return v * (1.0f + main.randomness * (Rand() * 2.0f - 1.0f)); };
    Vec3 pos(0.0f), dir(0, 0, 1);
    switch (shape.shape) {
        case ParticleShape::Cone: {
            float a = Rand() * 2.0f * Mathf::PI;
            // The square root spreads particles evenly over the disc; a plain random radius would
            // crowd them at the centre.
            float r = std::sqrt(Rand());
            // Particles at the centre go straight ahead and those at the rim lean by the full
            // angle: at 45 degrees, r = 0.5 leans about 27. The clamp stays clear of 90, where the
            // tangent has no finite value.
            float tilt = std::tan(Mathf::Clamp(shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad) * r;
            pos = Vec3(std::cos(a), std::sin(a), 0.0f) * (shape.radius * r);
            dir = glm::normalize(Vec3(std::cos(a) * tilt, std::sin(a) * tilt, 1.0f));
            break;
        }
        case ParticleShape::Sphere: {
            Vec3 d(Rand() * 2 - 1, Rand() * 2 - 1, Rand() * 2 - 1);
            dir = glm::length(d) > 1e-4f ? glm::normalize(d) : kUp;
            pos = dir * (shape.radius * Rand());
            break;
        }
        case ParticleShape::Box:
            pos = (Vec3(Rand(), Rand(), Rand()) - 0.5f) * shape.boxSize;
            dir = kForward;
            break;
    }
    Particle p;
    p.velocity = dir * spread(main.startSpeed);
    p.position = pos;
    // World particles are converted once here and then ignore the object's movement; local ones
    // keep following it.
    if (main.simulationSpace == ParticleSimulationSpace::World) {
        p.position = transform().TransformPoint(pos);
        p.velocity = transform().TransformDirection(p.velocity);
    }
    p.color = main.startColor;
    p.size = std::max(0.0f, spread(main.startSize));
    p.age = 0.0f;
    // The lower limit keeps BuildMesh from dividing the age by zero.
    p.lifetime = std::max(1e-3f, spread(main.startLifetime));
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0.0f) return;
    Vec3 g(0.0f, -kGravity * main.gravityModifier, 0.0f);
    // Gravity points down in the world, so it is turned into the object's axes to match local
    // velocities.
    if (main.simulationSpace == ParticleSimulationSpace::Local) g = transform().InverseTransformDirection(g);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    // Removal comes before emission, so the freed places count towards maxParticles in the same
    // step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // Placed after the movement above so that a stopped system's remaining particles still fly and
    // expire.
    if (!playing_) return;
    time_ += dt;
    if (!main.loop && time_ >= main.duration) {
        playing_ = false;
        return;
    }
    if (emission.enabled && emission.rateOverTime > 0.0f) {
        emitCarry_ += emission.rateOverTime * dt;
        // The fraction is carried over so low rates work at any frame rate: 10 per second at 0.016
        // s adds 0.16 a step, giving the first particle on the seventh step with 0.12 left.
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
    } else {
        emitCarry_ = 0.0f;
    }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

void ParticleSystem::BuildMesh(const Vec3& cameraPos, const Vec3& cameraUp, MeshBuilder& out) const {
    if (particles_.empty()) return;
    struct Item {
        Vec3 pos;
        float dist;
        const Particle* p;
    };
    std::vector<Item> items;
    items.reserve(particles_.size());
    bool local = main.simulationSpace == ParticleSimulationSpace::Local;
    for (const Particle& p : particles_) {
        Vec3 w = local ? transform().TransformPoint(p.position) : p.position;
        items.push_back({w, glm::length(w - cameraPos), &p});
    }
    // Farthest first, so that nearer particles blend over those behind them.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.dist > b.dist; });
    for (const Item& it : items) {
        const Particle& p = *it.p;
        float t = Mathf::Clamp01(p.age / p.lifetime);
        // Goes from full size at birth to the end multiplier at death: with 0.5, a particle
        // halfway through its life has 0.75 of its size.
        float size = p.size * Mathf::LerpUnclamped(1.0f, endSizeMultiplier, t);
        Vec4 c = p.color * glm::mix(Vec4(1.0f), endColorMultiplier, t);
        Vec3 toCam = cameraPos - it.pos;
        Vec3 fwd = glm::length(toCam) > 1e-6f ? glm::normalize(toCam) : kForward;
        Vec3 right = glm::cross(cameraUp, fwd);
        // Looking straight along cameraUp leaves no sideways direction, and normalising a zero
        // vector would give NaN corners.
        if (glm::length(right) < 1e-6f) right = kRight;
        right = glm::normalize(right);
        Vec3 up = glm::cross(fwd, right);
        Vec3 r = right * (size * 0.5f), u = up * (size * 0.5f);
        // `right` points to the viewer's left; wind clockwise as the viewer sees it.
        out.AddQuad(it.pos + r - u, it.pos + r + u, it.pos - r + u, it.pos - r - u, c);
    }
}

void ParticleSystem::OnEnable() { List().push_back(this); }

void ParticleSystem::OnDisable() { std::erase(List(), this); }

const std::vector<ParticleSystem*>& ParticleSystem::All() { return List(); }

}  // namespace haulage
