#pragma once
// Smoke, dust, sparks: particles simulated on the CPU every frame (headless too, so the
// state is the same in tests) and drawn as camera-facing quads.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"

#include <cstdint>
#include <vector>

namespace haulage {

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShape { Cone, Sphere, Box };

class ParticleSystem : public Component {
public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);

    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        bool playOnAwake = true;
        float startLifetime = 2.0f;
        float startSpeed = 2.0f;
        float startSize = 0.5f;
        Vec4 startColor{1.0f};
        float gravityModifier = 0.0f;  // times 9.81 m/s^2 downwards
        int maxParticles = 500;
        ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;
        // Random spread of lifetime, speed and size: each start value times 1 -/+ this.
        float randomness = 0.2f;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles a second
    };
    struct ShapeModule {
        ParticleShape shape = ParticleShape::Cone;
        float angle = 25.0f;  // cone half-angle, degrees; emits along the object's +Z
        float radius = 0.2f;
        Vec3 boxSize{1.0f};
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    // Over each particle's life, size and colour go from 1x to these multipliers.
    float endSizeMultiplier = 1.5f;
    Vec4 endColorMultiplier{1.0f, 1.0f, 1.0f, 0.0f};
    Ref<Material> material;  // null: soft round particles, alpha blended

    struct Particle {
        Vec3 position;  // world, or local to the object in Local space
        Vec3 velocity;
        Vec4 color;
        float size;
        float age;
        float lifetime;
    };

    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Pause() { paused_ = true; }
    void Clear() { particles_.clear(); }
    // Emits `count` particles at once (a burst), whether or not emission is on.
    void Emit(int count);
    // Advances by dt seconds (the frame update calls it with the frame's time).
    void Simulate(float dt);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return isPlaying() && emission.enabled; }
    // Playing, or particles still alive.
    bool IsAlive() const { return isPlaying() || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return time_; }

    // Quads facing `cameraPos`, back to front, in world space.
    void BuildMesh(const Vec3& cameraPos, const Vec3& cameraUp, MeshBuilder& out) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static const std::vector<ParticleSystem*>& All();

private:
    float Rand();  // 0..1
    void Spawn();
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    float emitCarry_ = 0.0f;
    std::uint32_t rng_ = 0x9e3779b9u;
};

}  // namespace haulage
