/*
 * Component calls that need the engine are passed to the current Engine, which holds the timers
 * and routines, while the component keeps just its own flags. Timers are found again by owner and
 * method key together, so cancelling a method on one component leaves the same method running on
 * another.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/FastCast.h"
#include "engine/core/GameObject.h"

namespace haulage {

// Thread-local, so lookups on different threads share no entries and need no lock.
detail::CastEntry* detail::CastTable() {
    thread_local CastEntry table[kCastTableSize];
    return table;
}

Component::~Component() { MarkDead(); }

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->tag == tag; }

// The flag is stored even when no hook may run yet; Activate or WakeScene reads it once the object
// wakes.
void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (isTransform_ || !gameObject_ || !awoken_ || destroyPending_) return;
    if (!gameObject_->activeInHierarchy()) return;
    if (value)
        Engine::Current().EnableComponent(*this);
    else
        Engine::Current().DisableComponent(*this);
}

// A negative rate, as Invoke passes, means one call; the sequence number keeps timers due at the
// same moment in the order they were scheduled.
void Component::ScheduleInvoke(std::string key, std::function<void()> fn, float delay, float rate) {
    Engine& e = Engine::Current();
    e.timers_.push_back(Engine::Timer{this, LifeToken(), std::move(key), e.gameTime_ + delay, rate, e.timerSeq_++,
                                      std::move(fn)});
}

void Component::CancelInvokeKey(const std::string& key) {
    auto& t = Engine::Current().timers_;
    std::erase_if(t, [&](const Engine::Timer& x) { return x.owner == this && x.key == key; });
}

bool Component::IsInvokingKey(const std::string& key) const {
    for (const auto& x : Engine::Current().timers_)
        if (x.owner == this && x.key == key && x.life->alive) return true;
    return false;
}

void Component::CancelInvoke() { Engine::Current().CancelTimersOf(*this); }

bool Component::IsInvoking() const {
    for (const auto& x : Engine::Current().timers_)
        if (x.owner == this && x.life->alive) return true;
    return false;
}

RoutineId Component::StartCoroutine(Routine routine) { return Engine::Current().StartRoutine(*this, std::move(routine)); }
void Component::StopCoroutine(RoutineId id) { Engine::Current().StopRoutine(id); }
void Component::StopAllCoroutines() { Engine::Current().StopRoutinesOf(*this); }

}  // namespace haulage
