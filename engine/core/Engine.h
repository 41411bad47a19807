#pragma once
// The frame loop. One frame: main-thread jobs -> subsystems' BeginFrame (input) ->
// 0..n fixed 50 Hz steps (FixedUpdate, then each subsystem's FixedStep: physics and
// its contact callbacks) -> Update -> timers and routines -> LateUpdate -> subsystems'
// EndFrame (audio, render) -> destroys and scene loads.
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace haulage {

namespace detail {
// Instantiate's one body: copies a tree, places it, wakes it.
GameObject* CloneAndWake(const GameObject& original, Transform* parent, const Vec3* position, const Quat* rotation);
}  // namespace detail

class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep(float dt) {}
    virtual void AfterUpdate() {}
    virtual void EndFrame() {}
    // The active scene is about to be discarded (its objects are still there).
    virtual void BeforeSceneUnload(Scene& scene) {}
    virtual void AfterSceneLoad(Scene& scene) {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool Exists();

    // --- Driving time ------------------------------------------------------------
    // One frame after `realSeconds` of real time.
    void Step(float realSeconds = 1.0f / 60.0f);
    void RunFor(float seconds, float frameSeconds = 1.0f / 60.0f);
    // Steps until pred() holds or `limitSeconds` of real time passed; true when it held.
    bool RunUntil(const std::function<bool()>& pred, float limitSeconds, float frameSeconds = 1.0f / 60.0f);
    int maxFixedStepsPerFrame = 8;

    // --- Scenes ------------------------------------------------------------------
    // Builds and activates a scene at once (start-up, tests). Use SceneManager in game code.
    void LoadSceneNow(int buildIndex);
    // Builds a test scene from a function, as a registered builder would be.
    void BuildScene(const std::function<void()>& build, std::string name = "Test", int buildIndex = -1);
    Scene& activeScene() { return *active_; }
    Scene& keptScene() { return *kept_; }
    // True while a scene builder runs: new objects wait to wake until it finishes.
    bool building() const { return building_ != nullptr; }

    // --- Subsystems ----------------------------------------------------------------
    template <class T> T* AddSubsystem(std::unique_ptr<T> s) {
        T* raw = s.get();
        subsystems_.push_back(std::move(s));
        return raw;
    }
    template <class T> T* GetSubsystem() const {
        for (auto& s : subsystems_)
            if (auto* t = detail::FastCast<T>(s.get())) return t;
        return nullptr;
    }

    bool quitRequested = false;

    // Internal records (public only so the implementation's helpers can name them).
    struct RunningRoutine {
        RoutineId id;
        Component* owner;
        std::shared_ptr<detail::Life> life;
        Routine::Handle handle;
        std::int64_t startFrame;
        bool done = false;
    };

private:
    friend class Component;
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend struct Routine::promise_type;
    friend void Destroy(GameObject*, float);
    friend void Destroy(Component*, float);
    friend void DestroyImmediate(GameObject*);
    friend void DontDestroyOnLoad(GameObject*);
    friend GameObject* detail::CloneAndWake(const GameObject&, Transform*, const Vec3*, const Quat*);

    struct Timer {
        Component* owner;
        std::shared_ptr<detail::Life> life;
        std::string key;
        double at;
        float rate;
        std::uint64_t seq;
        std::function<void()> fn;
    };
    struct Deferred {
        Object* target;
        std::shared_ptr<detail::Life> life;
        bool isObject;
        double at;
    };
    struct PendingLoad {
        int buildIndex = -1;
        bool async = false;
        std::shared_ptr<AsyncOperation> op;
        std::unique_ptr<Scene> scene;
        SceneLoader loader;
        std::size_t done = 0;
        bool started = false;
    };

    // Lifecycle plumbing used by GameObject/Component.
    Scene& CreationScene();
    void OnAttached(Component& c);
    void Activate(GameObject& root);    // subtree just became active in hierarchy
    void Deactivate(GameObject& root);  // subtree just became hidden
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void AwakeComponent(Component& c);
    void DestroyNow(GameObject& o);
    void DestroyTrees(GameObject* const* roots, std::size_t count);
    void DestroyComponentNow(Component& c);
    void StopRoutinesOf(const Component& c);
    void StopRoutinesOfObject(const GameObject& o);
    void CancelTimersOf(const Component& c);
    void WakeScene(Scene& s);

    RoutineId StartRoutine(Component& owner, Routine r);
    void StopRoutine(RoutineId id);
    bool RoutineRunning(RoutineId id) const;
    void Resume(RunningRoutine& r);
    bool Ready(const RunningRoutine& r, bool fixedPhase) const;
    void RunRoutines(bool fixedPhase);
    void RunTimers();
    void RunStarts();
    void CallAll(std::vector<Component*>& list, void (Component::*hook)());
    void Compact(std::vector<Component*>& list, std::uint8_t bit);
    void EndOfFrame();
    void ProcessLoads();
    void SwapIn(std::unique_ptr<Scene> scene);
    std::unique_ptr<Scene> BuildAll(int buildIndex);

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> kept_;
    Scene* building_ = nullptr;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;

    std::vector<Component*> fixedList_, updateList_, lateList_, startList_;
    bool listsHaveHoles_ = false;
    std::vector<Timer> timers_;
    std::uint64_t timerSeq_ = 0;
    std::vector<std::unique_ptr<RunningRoutine>> routines_;
    RoutineId nextRoutine_ = 1;
    std::vector<Deferred> destroys_;
    std::unique_ptr<PendingLoad> pendingLoad_;

    double gameTime_ = 0.0, realTime_ = 0.0, unscaledTime_ = 0.0, levelStart_ = 0.0;
    double fixedAccumulator_ = 0.0;
    Engine* previous_ = nullptr;
};

}  // namespace haulage

namespace haulage {

template <class T> T* Scene::FindObjectOfType(bool includeInactive) {
    Engine& e = Engine::Current();
    for (Scene* s : {&e.activeScene(), &e.keptScene()})
        for (const auto& o : s->objects_) {
            if (!o || o->destroyPending() || (!includeInactive && !o->activeInHierarchy())) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
    return nullptr;
}

template <class T> std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    Engine& e = Engine::Current();
    for (Scene* s : {&e.activeScene(), &e.keptScene()})
        for (const auto& o : s->objects_) {
            if (!o || o->destroyPending() || (!includeInactive && !o->activeInHierarchy())) continue;
            for (T* t : o->GetComponents<T>()) out.push_back(t);
        }
    return out;
}

}  // namespace haulage
