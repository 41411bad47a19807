/*
 * Drives the game one Step at a time: clocks, Start calls, fixed steps, Update, timers, routines,
 * LateUpdate, and last EndOfFrame, which carries out queued destroys and scene loads. Hooks may
 * create, hide or destroy objects at nearly any point, so the loops here work on snapshots or by
 * index, and life tokens tell whether a stored pointer may still be used. Components sit in
 * per-frame lists that are only tidied between passes. New scenes are built aside and woken once
 * they have become the active one.
 */
#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace haulage {

namespace detail {
const SceneBuilder* FindBuilder(int index, std::string* name);
}

namespace {
Engine* g_engine = nullptr;
Engine::RunningRoutine* g_resuming = nullptr;  // the routine being resumed, for nested waits
// Keeps counting across engines; a waiting routine only compares it with the value it noted
// itself.
std::int64_t g_fixedSteps = 0;

// Visits a parent before its children and walks the live child list, so f must not change the
// tree.
template <class F> void ForTree(GameObject& o, F&& f) {
    f(o);
    for (Transform* c : o.transform().children()) ForTree(c->gameObject(), f);
}
}  // namespace

Engine::Engine() {
    // Engines nest like a stack: the newest is current, and its destructor puts the previous one
    // back. They must therefore be destroyed in reverse order of creation.
    previous_ = g_engine;
    g_engine = this;
    active_ = std::make_unique<Scene>(-1, "Untitled");
    kept_ = std::make_unique<Scene>(-2, "DontDestroyOnLoad");
    Time::deltaTime = Time::unscaledDeltaTime = 0.0f;
    Time::fixedDeltaTime = 0.02f;
    Time::time = Time::unscaledTime = Time::timeSinceLevelLoad = Time::realtimeSinceStartup = 0.0f;
    Time::timeScale = 1.0f;
    Time::frameCount = 0;
    Time::inFixedTimeStep = false;
    MainThread::SetMainThread(std::this_thread::get_id());
}

Engine::~Engine() {
    pendingLoad_.reset();
    for (auto& s : subsystems_) s->BeforeSceneUnload(*active_);
    // The trees go while this engine is still current, since their OnDisable and OnDestroy hooks
    // may call Engine::Current(). The subsystems are released only after both scenes.
    for (Scene* s : {active_.get(), kept_.get()}) {
        std::vector<GameObject*> roots = s->GetRootGameObjects();
        DestroyTrees(roots.data(), roots.size());
    }
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    timers_.clear();
    active_.reset();
    kept_.reset();
    subsystems_.clear();
    g_engine = previous_;
}

Engine& Engine::Current() {
    if (!g_engine) {
        std::fprintf(stderr, "haulage: no engine exists (create an Engine first)\n");
        std::abort();
    }
    return *g_engine;
}

bool Engine::Exists() { return g_engine != nullptr; }

// building_ is set only while a builder or slice runs, so between the slices of an async load this
// is the active scene again.
Scene& Engine::CreationScene() { return building_ ? *building_ : *active_; }

// --- Lifecycle ---------------------------------------------------------------------

static bool Wakeable(const Engine& e, const GameObject& o, const Scene* active, const Scene* kept) {
    // Objects of a scene under construction fail this test, so their hooks wait until SwapIn calls
    // WakeScene.
    return o.activeInHierarchy() && (o.scene() == active || o.scene() == kept);
}

void Engine::OnAttached(Component& c) {
    GameObject& o = c.gameObject();
    if (!Wakeable(*this, o, active_.get(), kept_.get())) return;
    AwakeComponent(c);
    // Awake may have cleared the enabled flag or hidden the object, so both are read again here.
    if (c.enabled_ && c.IsAlive() && o.activeInHierarchy()) EnableComponent(c);
}

void Engine::AwakeComponent(Component& c) {
    if (c.awoken_) return;
    // Set before the call, so an Awake that hides and shows its own object does not run twice.
    c.awoken_ = true;
    c.Awake();
}

void Engine::EnableComponent(Component& c) {
    if (c.live_ || c.isTransform_ || c.destroyPending_) return;
    c.live_ = true;
    // Lists keep disabled entries until the next compaction; re-enabling before then
    // must not add a second entry (the component knows which lists hold it).
    auto add = [&](std::vector<Component*>& list, std::uint8_t bit) {
        if (c.listed_ & bit) return;
        c.listed_ |= bit;
        list.push_back(&c);
    };
    if (c.hasFixedUpdate_) add(fixedList_, Component::kInFixed);
    if (c.hasUpdate_) add(updateList_, Component::kInUpdate);
    if (c.hasLateUpdate_) add(lateList_, Component::kInLate);
    // Disabling and re-enabling before the first Start can list a component twice; RunStarts
    // checks started_, so Start still runs once.
    if (!c.started_) startList_.push_back(&c);
    c.OnEnable();
}

void Engine::DisableComponent(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    // The entry stays in its lists, because erasing it now would shift the elements under a
    // CallAll that may be running. EndOfFrame compacts them later.
    listsHaveHoles_ = true;
    c.OnDisable();
}

void Engine::Activate(GameObject& root) {
    // Snapshot: hooks may change the tree.
    std::vector<GameObject*> objs;
    // Parents come before children, and a hidden object cuts off its whole subtree.
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        objs.push_back(&o);
        for (Transform* c : o.transform().children()) collect(c->gameObject());
    };
    collect(root);
    // The shared tokens outlive their objects, so the loop can tell that a hook destroyed a later
    // object without touching that object.
    std::vector<std::shared_ptr<detail::Life>> lives;
    for (GameObject* o : objs) lives.push_back(o->LifeToken());
    for (std::size_t i = 0; i < objs.size(); ++i) {
        if (!lives[i]->alive) continue;
        GameObject& o = *objs[i];
        if (!Wakeable(*this, o, active_.get(), kept_.get())) continue;
        // Copied because Awake or OnEnable may add components, which could reallocate the vector
        // being walked.
        std::vector<Component*> comps;
        for (auto& c : o.components_) comps.push_back(c.get());
        for (Component* c : comps) {
            if (c->isTransform_ || c->destroyPending_ || !o.activeInHierarchy()) continue;
            AwakeComponent(*c);
            if (c->enabled_ && o.activeInHierarchy()) EnableComponent(*c);
        }
    }
}

// Expects the active state to have changed already: a root that is still active in the hierarchy
// yields nothing. Children switched off themselves are skipped, as they were hidden before.
void Engine::Deactivate(GameObject& root) {
    std::vector<GameObject*> objs;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        if (o.activeInHierarchy()) return;  // still active: not part of what was hidden
        objs.push_back(&o);
        for (Transform* c : o.transform().children())
            if (c->gameObject().activeSelf()) collect(c->gameObject());
    };
    collect(root);
    for (GameObject* o : objs) {
        for (auto& c : o->components_)
            if (c->live_) DisableComponent(*c);
        // Takes in the routines of disabled components too. Timers are left alone and go on while
        // the object is hidden.
        StopRoutinesOfObject(*o);
    }
}

// Goes component by component: Awake and OnEnable of one are done before the Awake of the next.
// Start comes later, from RunStarts in the next Step.
void Engine::WakeScene(Scene& s) {
    std::vector<GameObject*> objs = s.AllObjects();
    std::vector<std::shared_ptr<detail::Life>> lives;
    for (GameObject* o : objs) lives.push_back(o->LifeToken());
    for (std::size_t i = 0; i < objs.size(); ++i) {
        if (!lives[i]->alive || !objs[i]->activeInHierarchy()) continue;
        std::vector<Component*> comps;
        for (auto& c : objs[i]->components_) comps.push_back(c.get());
        for (Component* c : comps) {
            if (c->isTransform_ || c->destroyPending_ || !objs[i]->activeInHierarchy()) continue;
            AwakeComponent(*c);
            if (c->enabled_ && objs[i]->activeInHierarchy()) EnableComponent(*c);
        }
    }
}

// --- Destruction ---------------------------------------------------------------------

void Engine::CancelTimersOf(const Component& c) {
    std::erase_if(timers_, [&](const Timer& t) { return t.owner == &c; });
}

// Only marks them, since the caller may be one of these routines and its frame cannot be freed
// while it runs.
void Engine::StopRoutinesOf(const Component& c) {
    for (auto& r : routines_)
        if (r->owner == &c) r->done = true;
}

void Engine::StopRoutinesOfObject(const GameObject& o) {
    // The life test must come before owner is followed, because the owner of a dead routine may
    // already be freed.
    for (auto& r : routines_)
        if (!r->done && r->life->alive && &r->owner->gameObject() == &o) r->done = true;
}

void Engine::DestroyNow(GameObject& root) {
    GameObject* r = &root;
    DestroyTrees(&r, 1);
}

// Each tree hears its hooks in turn and is dead before the next one's start, as one
// destroy after another would have it; the engine's lists are swept once for them all
// and the objects freed at the end, so that unloading a scene is linear in its size.
void Engine::DestroyTrees(GameObject* const* roots, std::size_t count) {
    std::vector<std::shared_ptr<detail::Life>> rootLives;
    rootLives.reserve(count);
    // Taken for the whole batch before the first hook runs; afterwards a later root may be gone
    // and roots[i] no longer readable.
    for (std::size_t i = 0; i < count; ++i) rootLives.push_back(roots[i]->LifeToken());
    std::vector<GameObject*> objs;
    std::vector<std::size_t> treeStart;
    for (std::size_t i = 0; i < count; ++i) {
        if (!rootLives[i]->alive) continue;  // an earlier tree's hooks destroyed it
        GameObject& root = *roots[i];
        const std::size_t begin = objs.size();
        treeStart.push_back(begin);
        ForTree(root, [&](GameObject& o) { objs.push_back(&o); });
        // Three passes over the tree: OnDisable throughout, then OnDestroy throughout, then the
        // dead marks. An OnDestroy hook can thus still reach other objects of its tree as living
        // ones.
        for (std::size_t k = begin; k < objs.size(); ++k) {
            GameObject* o = objs[k];
            o->destroyPending_ = true;
            for (auto& c : o->components_)
                if (c->live_) DisableComponent(*c);
        }
        for (std::size_t k = begin; k < objs.size(); ++k)
            for (auto& c : objs[k]->components_) {
                c->destroyPending_ = true;
                // A component that never woke gets no OnDestroy, so the hook can count on Awake
                // having run.
                if (c->awoken_ && !c->isTransform_) c->OnDestroy();
            }
        for (std::size_t k = begin; k < objs.size(); ++k) {
            objs[k]->MarkDead();
            for (auto& c : objs[k]->components_) c->MarkDead();
        }
        // Unlinks the root alone, so that a surviving parent does not keep a child about to be
        // freed; the links inside the tree go with it.
        root.transform().Detach();
    }
    if (objs.empty()) return;
    // Everything of these trees is marked dead by now: the sweeps go by the life tokens.
    std::erase_if(timers_, [](const Timer& t) { return !t.life->alive; });
    for (auto& r : routines_)
        if (!r->life->alive) r->done = true;
    // Free the routine frames now, before their owners go.
    std::erase_if(routines_, [](const std::unique_ptr<RunningRoutine>& r) {
        // The routine being resumed right now is spared, as destroying a running coroutine frame
        // is undefined. It is marked done, and RunRoutines frees it later.
        if (!r->done || r->life->alive || g_resuming == r.get()) return false;
        if (r->handle) r->handle.destroy();
        return true;
    });
    for (auto* list : {&fixedList_, &updateList_, &lateList_, &startList_})
        std::erase_if(*list, [](Component* c) { return c && !c->IsAlive(); });
    // Tree by tree, children first.
    treeStart.push_back(objs.size());
    // objs lists parents before children, so counting down frees children first. With trees of 3
    // and 2 objects treeStart is {0, 3, 5}, and the order is 2, 1, 0, then 4, 3.
    for (std::size_t t = 0; t + 1 < treeStart.size(); ++t)
        for (std::size_t k = treeStart[t + 1]; k-- > treeStart[t];) {
            GameObject* o = objs[k];
            auto owned = o->scene_->Remove(o);
            owned.reset();
        }
}

void Engine::DestroyComponentNow(Component& c) {
    // A transform cannot be removed alone; it goes with its object.
    if (c.isTransform_) return;
    GameObject& o = c.gameObject();
    if (c.live_) DisableComponent(c);
    c.destroyPending_ = true;
    if (c.awoken_) c.OnDestroy();
    // Follows OnDestroy, so timers and routines the hook itself started are removed as well.
    CancelTimersOf(c);
    StopRoutinesOf(c);
    std::erase_if(routines_, [&](const std::unique_ptr<RunningRoutine>& r) {
        if (r->owner != &c || g_resuming == r.get()) return false;
        if (r->handle) r->handle.destroy();
        return true;
    });
    // These lists hold raw pointers, so the component must leave them before the erase below frees
    // it.
    for (auto* list : {&fixedList_, &updateList_, &lateList_, &startList_}) std::erase(*list, &c);
    c.MarkDead();
    std::erase_if(o.components_, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

// Only queues the request; EndOfFrame carries it out. The delay runs in scaled time, so a call at
// game time 10 with delay 2 is due at 12, and a negative delay counts as 0. Repeated calls are
// harmless, because later entries find the object dead.
void Destroy(GameObject* object, float delay) {
    if (!object || !object->IsAlive()) return;
    Engine& e = Engine::Current();
    if (delay <= 0.0f) object->destroyPending_ = true;
    e.destroys_.push_back(Engine::Deferred{object, object->LifeToken(), true, e.gameTime_ + std::max(0.0f, delay)});
}

void Destroy(Component* component, float delay) {
    if (!component || !component->IsAlive()) return;
    Engine& e = Engine::Current();
    e.destroys_.push_back(
        Engine::Deferred{component, component->LifeToken(), false, e.gameTime_ + std::max(0.0f, delay)});
}

// Hooks and freeing happen before this returns, so the caller must not use the pointer afterwards.
void DestroyImmediate(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    Engine::Current().DestroyNow(*object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Engine& e = Engine::Current();
    // The whole tree moves, even when a child was passed. SwapIn destroys only the roots of the
    // active scene, so this tree lasts until the engine ends.
    GameObject* root = &object->transform().root().gameObject();
    root->MoveTreeTo(*e.kept_);
}

// --- Timers and routines ------------------------------------------------------------------

// Frame times and delays arrive as floats, so a delay of whole frames can add up a hair
// short of itself (five 0.01f frames fall 2e-9 below 0.05f). A microsecond of slack lets
// such a wait end on its frame instead of slipping to the next one.
constexpr double kTimeSlack = 1e-6;

// Runs the earliest due timer, then searches afresh, so calls come in time order even when
// callbacks add or cancel timers. A repeating timer catches up: due at 1.0 with rate 0.1, it fires
// three times at game time 1.25, for 1.0, 1.1 and 1.2. The guard ends the frame's work if a
// callback keeps scheduling itself with no delay.
void Engine::RunTimers() {
    for (int guard = 0; guard < 100000; ++guard) {
        Timer* due = nullptr;
        for (auto& t : timers_)
            if (t.at <= gameTime_ + kTimeSlack && (!due || t.at < due->at || (t.at == due->at && t.seq < due->seq)))
                due = &t;
        if (!due) return;
        if (!due->life->alive) {
            std::erase_if(timers_, [&](const Timer& t) { return &t == due; });
            continue;
        }
        // Copied because the entry may be erased below, or moved when the callback schedules
        // another timer.
        std::function<void()> fn = due->fn;
        // Moved on from the due time rather than from now, so late frames do not make the rhythm
        // drift. A rate of 0 fires once, like Invoke.
        if (due->rate > 0.0f) {
            due->at += due->rate;
        } else {
            std::erase_if(timers_, [&](const Timer& t) { return &t == due; });
        }
        fn();
    }
}

void Routine::promise_type::unhandled_exception() {
    Log::Error("a routine threw an exception; it is stopped");
}

namespace {
std::suspend_always Wait(detail::WaitState& w, detail::WaitState::Kind kind) {
    // Starts from a blank state, so no predicate or child of an earlier wait is left over. The
    // frame number stops Ready from resuming the routine within this same frame.
    w = detail::WaitState{};
    w.kind = kind;
    w.frame = Time::frameCount;
    return {};
}
}  // namespace

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    auto r = Wait(wait, detail::WaitState::Kind::Scaled);
    // Counts game time, so the wait stands still while timeScale is 0; the realtime form below
    // goes on.
    wait.until = Engine::Current().gameTime_ + w.seconds;
    return r;
}
std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    auto r = Wait(wait, detail::WaitState::Kind::Realtime);
    wait.until = Engine::Current().realTime_ + w.seconds;
    return r;
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    return Wait(wait, detail::WaitState::Kind::NextFrame);
}
std::suspend_always Routine::promise_type::await_transform(WaitForFixedUpdate) {
    auto r = Wait(wait, detail::WaitState::Kind::FixedStep);
    // Replaces the frame number with the step count: a wait begun during step 7 ends in step 8,
    // even if both fall in one frame.
    wait.frame = g_fixedSteps;
    return r;
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    auto r = Wait(wait, detail::WaitState::Kind::Until);
    wait.pred = std::move(w.pred);
    return r;
}
std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
    auto r = Wait(wait, detail::WaitState::Kind::Until);
    // Becomes an Until wait with the answer reversed, so Ready needs no case of its own for it.
    wait.pred = [p = std::move(w.pred)] { return !p(); };
    return r;
}
std::suspend_always Routine::promise_type::await_transform(Routine child) {
    Engine& e = Engine::Current();
    Engine::RunningRoutine* parent = g_resuming;
    // The child runs up to its first wait right here and belongs to the parent's owner, so hiding
    // that object stops both. Even if the child finishes at once, the parent goes on in the next
    // frame at the earliest.
    RoutineId id = parent ? e.StartRoutine(*parent->owner, std::move(child)) : 0;
    g_resuming = parent;
    auto r = Wait(wait, detail::WaitState::Kind::Child);
    wait.child = id;
    return r;
}

RoutineId Engine::StartRoutine(Component& owner, Routine r) {
    if (!r.Valid()) return 0;
    if (!owner.gameObject().activeInHierarchy() || owner.destroyPending_) {
        Log::Warn("a routine of '{}' was not started: the object is hidden", owner.name());
        return 0;
    }
    auto run = std::make_unique<RunningRoutine>();
    run->id = nextRoutine_++;
    run->owner = &owner;
    run->life = owner.LifeToken();
    run->handle = r.Release();
    run->startFrame = Time::frameCount;
    // The body may start more routines and make the vector reallocate; that moves the unique_ptr,
    // not the RunningRoutine it points to.
    RunningRoutine* raw = run.get();
    routines_.push_back(std::move(run));
    Resume(*raw);
    return raw->id;
}

void Engine::StopRoutine(RoutineId id) {
    for (auto& r : routines_)
        if (r->id == id) r->done = true;
}

// An unknown id counts as finished. That is what lets a parent go on after its child has been
// swept from the list.
bool Engine::RoutineRunning(RoutineId id) const {
    for (auto& r : routines_)
        if (r->id == id) return !r->done;
    return false;
}

void Engine::Resume(RunningRoutine& r) {
    // Resumes nest when a routine starts another, so the outer one is put back afterwards.
    RunningRoutine* prev = g_resuming;
    g_resuming = &r;
    r.handle.resume();
    g_resuming = prev;
    if (r.handle.done()) r.done = true;
}

bool Engine::Ready(const RunningRoutine& r, bool fixedPhase) const {
    const detail::WaitState& w = r.handle.promise().wait;
    using K = detail::WaitState::Kind;
    // Answered before the frame test, because here w.frame holds a step count.
    if (w.kind == K::FixedStep) return fixedPhase && g_fixedSteps > w.frame;
    if (fixedPhase) return false;
    if (Time::frameCount <= w.frame) return false;  // never twice in the frame that waited
    switch (w.kind) {
        case K::None: return true;
        case K::Scaled: return gameTime_ >= w.until - kTimeSlack;
        case K::Realtime: return realTime_ >= w.until - kTimeSlack;
        case K::NextFrame: return true;
        // The predicate is asked once per frame while it waits; an empty one is never ready.
        case K::Until: return w.pred && w.pred();
        case K::Child: return !RoutineRunning(w.child);
        case K::FixedStep: return false;
    }
    return true;
}

void Engine::RunRoutines(bool fixedPhase) {
    // Goes by index because Resume may append routines. The loop reaches those too, but the frame
    // or step they noted holds them back until later.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RunningRoutine* r = routines_[i].get();
        if (r->done || !r->life->alive) continue;
        if (!r->owner->gameObject().activeInHierarchy()) {
            // Hiding ends a routine for good; showing the object again does not continue it.
            r->done = true;
            continue;
        }
        if (Ready(*r, fixedPhase)) Resume(*r);
    }
    std::erase_if(routines_, [](const std::unique_ptr<RunningRoutine>& r) {
        if (!r->done) return false;
        if (r->handle) r->handle.destroy();
        return true;
    });
}

// --- The frame ---------------------------------------------------------------------------

void Engine::RunStarts() {
    // A Start that enables further components lengthens the list, and they get their Start in this
    // same pass. One disabled before its turn is skipped and listed again by EnableComponent.
    for (std::size_t i = 0; i < startList_.size(); ++i) {
        Component* c = startList_[i];
        if (c && c->live_ && !c->started_) {
            c->started_ = true;
            c->Start();
        }
    }
    startList_.clear();
}

void Engine::CallAll(std::vector<Component*>& list, void (Component::*hook)()) {
    // n is fixed at the start, so components added by a hook wait for the next pass; the second
    // bound covers a list that shrinks meanwhile.
    for (std::size_t i = 0, n = list.size(); i < n && i < list.size(); ++i) {
        Component* c = list[i];
        if (c->live_ && c->started_) (c->*hook)();
    }
}

void Engine::Compact(std::vector<Component*>& list, std::uint8_t bit) {
    std::erase_if(list, [bit](Component* c) {
        if (c->live_) return false;
        // Clearing the bit lets EnableComponent list the component again. With kInUpdate, a
        // listed_ of 3 becomes 1.
        c->listed_ &= std::uint8_t(~bit);
        return true;
    });
}

void Engine::Step(float realSeconds) {
    realSeconds = std::max(0.0f, realSeconds);
    ++Time::frameCount;
    realTime_ += realSeconds;
    // Limits the unscaled delta to one second, while realTime_ above takes the full length of a
    // long pause.
    float unscaled = std::min(realSeconds, 1.0f);
    unscaledTime_ += unscaled;
    Time::realtimeSinceStartup = static_cast<float>(realTime_);
    Time::unscaledDeltaTime = unscaled;
    Time::unscaledTime = static_cast<float>(unscaledTime_);
    // The cap applies before the scale: with a maximum of 0.1 and timeScale 0.5, a frame of 0.3 s
    // gives dt 0.05.
    float dt = std::min(realSeconds, Time::maximumDeltaTime) * std::max(0.0f, Time::timeScale);
    Time::deltaTime = dt;
    gameTime_ += dt;
    Time::time = static_cast<float>(gameTime_);
    Time::timeSinceLevelLoad = static_cast<float>(gameTime_ - levelStart_);

    MainThread::Drain();
    for (auto& s : subsystems_) s->BeginFrame();
    RunStarts();

    fixedAccumulator_ += dt;
    int steps = 0;
    const double fixed = Time::fixedDeltaTime;
    // Whole steps are taken and the rest is carried over: at 0.02 per step, a dt of 0.05 makes two
    // steps and leaves 0.01. The tolerance keeps rounding from delaying a step by a frame.
    while (fixedAccumulator_ >= fixed - 1e-7 && steps < maxFixedStepsPerFrame) {
        Time::inFixedTimeStep = true;
        // Code running inside a step reads the step length as deltaTime; the frame's value is put
        // back below.
        Time::deltaTime = Time::fixedDeltaTime;
        ++g_fixedSteps;
        CallAll(fixedList_, &Component::FixedUpdate);
        for (auto& s : subsystems_) s->FixedStep(Time::fixedDeltaTime);
        RunRoutines(true);
        Time::inFixedTimeStep = false;
        Time::deltaTime = dt;
        fixedAccumulator_ -= fixed;
        ++steps;
        // Objects created in this step get their Start before the next step's FixedUpdate, which
        // CallAll would otherwise skip for them.
        RunStarts();
    }
    // At the limit the backlog is cut to one step, so a slow frame does not burden the following
    // ones. A leftover of 0.1 becomes 0.02, and the difference is dropped.
    if (steps == maxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, fixed);

    RunStarts();
    CallAll(updateList_, &Component::Update);
    // Timers and routines run between Update and LateUpdate, so LateUpdate sees what they moved.
    RunTimers();
    RunRoutines(false);
    CallAll(lateList_, &Component::LateUpdate);
    for (auto& s : subsystems_) s->AfterUpdate();
    for (auto& s : subsystems_) s->EndFrame();
    EndOfFrame();
}

void Engine::RunFor(float seconds, float frameSeconds) {
    // The slack absorbs float rounding: 100 frames of 0.01f add up to just under 1 s and would
    // otherwise cost an extra frame. frameSeconds must be above zero, or the clock does not
    // advance.
    double end = realTime_ + seconds - 1e-6;
    while (realTime_ < end && !quitRequested) Step(frameSeconds);
}

// The predicate is asked before the first Step, so a condition that already holds costs no frame.
bool Engine::RunUntil(const std::function<bool()>& pred, float limitSeconds, float frameSeconds) {
    double end = realTime_ + limitSeconds;
    while (!pred()) {
        if (realTime_ >= end || quitRequested) return pred();
        Step(frameSeconds);
    }
    return true;
}

void Engine::EndOfFrame() {
    if (!destroys_.empty()) {
        std::vector<Deferred> due;
        std::vector<Deferred> later;
        for (auto& d : destroys_) (d.at <= gameTime_ + kTimeSlack ? due : later).push_back(d);
        // Split off before any hook runs, so a Destroy called from OnDestroy lands in the new list
        // and waits for the next frame's end.
        destroys_ = std::move(later);
        for (auto& d : due) {
            // An earlier entry, or the destruction of a parent, may have taken this target
            // already.
            if (!d.life->alive) continue;
            if (d.isObject)
                DestroyNow(*static_cast<GameObject*>(d.target));
            else
                DestroyComponentNow(*static_cast<Component*>(d.target));
        }
    }
    if (listsHaveHoles_) {
        Compact(fixedList_, Component::kInFixed);
        Compact(updateList_, Component::kInUpdate);
        Compact(lateList_, Component::kInLate);
        listsHaveHoles_ = false;
    }
    ProcessLoads();
}

// --- Scene loading ------------------------------------------------------------------

std::unique_ptr<Scene> Engine::BuildAll(int buildIndex) {
    std::string name;
    const SceneBuilder* builder = detail::FindBuilder(buildIndex, &name);
    if (!builder) {
        Log::Error("no scene with build index {}", buildIndex);
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(buildIndex, name);
    SceneLoader loader;
    building_ = scene.get();
    (*builder)(loader);
    // A direct load runs its slices in one go; ProcessLoads spreads the same slices over frames.
    for (auto& slice : loader.slices_) slice();
    building_ = nullptr;
    return scene;
}

void Engine::SwapIn(std::unique_ptr<Scene> scene) {
    // Subsystems are told while the old objects still exist.
    for (auto& s : subsystems_) s->BeforeSceneUnload(*active_);
    std::vector<GameObject*> roots = active_->GetRootGameObjects();
    DestroyTrees(roots.data(), roots.size());
    std::erase_if(destroys_, [](const Deferred& d) { return !d.life->alive; });
    active_ = std::move(scene);
    // Reset before WakeScene, so that Awake and OnEnable already see a level time of 0.
    levelStart_ = gameTime_;
    Time::timeSinceLevelLoad = 0.0f;
    // active_ must already be the new scene, or Wakeable would refuse objects that these hooks
    // create or show.
    WakeScene(*active_);
    for (auto& s : subsystems_) s->AfterSceneLoad(*active_);
}

void Engine::LoadSceneNow(int buildIndex) {
    // Built before the old scene is touched, so an unknown index leaves the current scene running.
    auto scene = BuildAll(buildIndex);
    if (scene) SwapIn(std::move(scene));
}

void Engine::BuildScene(const std::function<void()>& build, std::string name, int buildIndex) {
    auto scene = std::make_unique<Scene>(buildIndex, std::move(name));
    building_ = scene.get();
    build();
    building_ = nullptr;
    SwapIn(std::move(scene));
}

void Engine::ProcessLoads() {
    if (!pendingLoad_) return;
    PendingLoad& p = *pendingLoad_;
    if (!p.async) {
        // Taken out of the member first, so a load requested by a hook during SwapIn is stored as
        // a new request and not lost.
        auto load = std::move(pendingLoad_);
        auto scene = BuildAll(load->buildIndex);
        if (scene) SwapIn(std::move(scene));
        return;
    }
    // The first frame runs only the builder, and later frames one slice each. With 4 slices,
    // progress reads 0, 0.225, 0.45, 0.675 and 0.9.
    if (!p.started) {
        std::string name;
        const SceneBuilder* builder = detail::FindBuilder(p.buildIndex, &name);
        if (!builder) {
            pendingLoad_.reset();
            return;
        }
        p.scene = std::make_unique<Scene>(p.buildIndex, name);
        building_ = p.scene.get();
        (*builder)(p.loader);
        building_ = nullptr;
        p.started = true;
    } else if (p.done < p.loader.slices_.size()) {
        // Set for the slice alone, as the active scene keeps running between slices and its new
        // objects must not land in this one.
        building_ = p.scene.get();
        p.loader.slices_[p.done++]();
        building_ = nullptr;
    }
    std::size_t total = p.loader.slices_.size();
    p.op->progress = total == 0 ? 0.9f : 0.9f * static_cast<float>(p.done) / static_cast<float>(total);
    // With activation held back, the finished scene waits at 0.9 and this is asked again each
    // frame. Without slices, it can swap in on the frame it was built.
    if (p.done >= total && p.op->allowSceneActivation) {
        auto load = std::move(pendingLoad_);
        SwapIn(std::move(load->scene));
        load->op->progress = 1.0f;
        load->op->isDone = true;
    }
}

}  // namespace haulage
