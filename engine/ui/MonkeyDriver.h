#pragma once
// A monkey: random input, seeded, on whatever the screen shows, through the same events a
// player's fingers and keys produce (`haulage --monkey SEED`). It taps and holds shown widgets
// (buttons, toggles, sliders, input fields, pedals), drags across drag areas, sliders and the
// free screen, taps anywhere, presses game keys and types text, with short pauses between.
// When the game quits, it starts again at the first scene, as a player reopening the app.
//
// It watches for a game that stops answering: when nothing on the screen or in the world
// changes (the scene, the shown widgets and their states, every shown text, progress bars, where
// the scene's root objects stand) for `stuckSeconds` of frames while it keeps acting, it reports what the
// screen shows and stops the run (exit code 1). A crash or a sanitizer report ends the
// process by itself.
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace haulage {

class MonkeyDriver : public Subsystem {
public:
    explicit MonkeyDriver(std::uint64_t seed);

    float stuckSeconds = 30.0f;
    // Ask the engine to stop once stuck (the app's loop ends).
    bool quitWhenStuck = true;
    // The first scene, loaded again when the game quits.
    int restartScene = 0;

    void EndFrame() override;
    void AfterSceneLoad(Scene& scene) override;

    bool stuck() const { return !stuckReport_.empty(); }
    // What the screen showed when the game stopped answering.
    const std::string& stuckReport() const { return stuckReport_; }
    int exitCode() const { return stuck() ? 1 : 0; }
    // A line: actions, scene loads, scenes seen, stuck or not.
    std::string Summary() const;

    long long actions() const { return actions_; }
    const std::map<std::string, int>& scenesSeen() const { return scenesSeen_; }

private:
    struct Target {
        std::string name;
        Vec2 centre{0.0f};
        Vec2 half{0.0f};  // half the screen rectangle, for a point inside it
        bool drag = false;
    };
    std::uint64_t Next();
    float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }
    std::vector<Target> Targets(std::uint64_t& fingerprint);
    void Begin();
    void Continue(float dt);
    void ReleaseAll();
    void Watch(float dt, std::uint64_t fingerprint);
    Vec2 InsideScreen(Vec2 p) const;

    std::uint64_t state_;
    enum class Act { Idle, Tap, Hold, Drag, Key, Done } act_ = Act::Idle;
    float left_ = 0.0f, length_ = 0.0f;
    int pointer_ = 0, nextPointer_ = 5000;
    Vec2 from_{0.0f}, to_{0.0f};
    int key_ = 0;
    long long actions_ = 0;
    int sceneLoads_ = 0, restarts_ = 0;
    std::map<std::string, int> scenesSeen_;
    std::uint64_t lastFingerprint_ = 0;
    float sameFor_ = 0.0f, sinceCheck_ = 0.0f;
    std::string stuckReport_;
};

}  // namespace haulage
