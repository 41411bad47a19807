#include "engine/core/Object.h"

namespace haulage::detail {
namespace {
thread_local CloneContext* g_current = nullptr;
}

CloneContext* CloneContext::Current() { return g_current; }

void CloneContext::Register(void* ref, Fixer fixer) {
    if (g_current) g_current->refs_.emplace_back(ref, fixer);
}

CloneContext::CloneContext() : previous_(g_current) { g_current = this; }

CloneContext::~CloneContext() { g_current = previous_; }

void CloneContext::FixAll() {
    // Stop registering before fixing: fixing assigns, it does not copy, but be safe.
    CloneContext* self = g_current;
    g_current = previous_;
    for (auto& [ref, fixer] : refs_) fixer(ref, map_);
    refs_.clear();
    g_current = self;
}

}  // namespace haulage::detail
