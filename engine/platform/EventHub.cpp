/*
 * Keeps one process-wide list of listeners and calls them in the order they were added.
 */
#include "engine/platform/EventHub.h"

#include <utility>

namespace haulage {
namespace {
std::vector<std::pair<int, EventHub::Listener>>& Listeners() {
    static std::vector<std::pair<int, EventHub::Listener>> l;
    return l;
}
// Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
// listener.
int g_next = 1;
}  // namespace

int EventHub::AddListener(Listener l) {
    Listeners().emplace_back(g_next, std::move(l));
    return g_next++;
}

void EventHub::RemoveListener(int id) {
    std::erase_if(Listeners(), [&](const auto& p) { return p.first == id; });
}

void EventHub::Dispatch(const SDL_Event& e) {
    auto copy = Listeners();  // listeners may unsubscribe while handling
    for (auto& [id, l] : copy) l(e);
}

}  // namespace haulage
