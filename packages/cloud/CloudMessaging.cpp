/*
 * Subscriptions, the token and undelivered messages live in one shared state under one mutex.
 * Subscribing and delivering only change that state and post a job; the job then takes the lock on
 * the library's thread and calls the handlers while holding it. That held lock is what lets
 * Unsubscribe wait for a running handler.
 */
#include "packages/cloud/CloudMessaging.h"

#include "packages/cloud/CloudApp.h"

#include <deque>
#include <mutex>
#include <random>
#include <vector>

namespace haulage {

namespace {

struct State {
    // Recursive: a handler may subscribe or unsubscribe from inside a dispatch.
    std::recursive_mutex mutex;
    // Both handler lists draw from this counter, so an id is unique across them and Unsubscribe
    // can search both.
    int nextId = 1;
    std::vector<std::pair<int, CloudMessaging::TokenHandler>> tokenHandlers;
    std::vector<std::pair<int, CloudMessaging::MessageHandler>> messageHandlers;
    std::string token;
    std::deque<CloudMessage> waiting;
};

State& S() {
    static State s;
    return s;
}

const int kSender = 0;  // what handlers get as the sender: the service itself

std::string MakeToken() {
    std::random_device rd;
    // Two draws fill the upper and lower halves of the 64-bit seed.
    std::mt19937_64 gen((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
    static const char* kHex = "0123456789abcdef";
    std::string t;
    for (int i = 0; i < 64; ++i) t.push_back(kHex[gen() & 15]);
    return t;
}

// A new token subscriber hears the device's registration token.
void DispatchTokenTo(int subscription) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (!CloudApp::PlatformServicesAvailable()) return;  // the device cannot register
    // Made once and kept until Reset, so later subscribers get the same token.
    if (s.token.empty()) s.token = MakeToken();
    TokenReceivedEventArgs args{s.token};
    for (auto& [id, h] : s.tokenHandlers)
        if (id == subscription) {
            // Erasing the entry would destroy the function while it runs, hence the copy.
            // Returning right after the call also avoids stepping an iterator that a handler's
            // change to the list may have invalidated.
            CloudMessaging::TokenHandler handler = h;  // the handler may unsubscribe itself
            handler(&kSender, args);
            return;
        }
}

void DispatchWaiting() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Both conditions are tested again for each message: if the last handler unsubscribes during a
    // dispatch, the remaining messages stay queued for the next subscriber.
    while (!s.messageHandlers.empty() && !s.waiting.empty()) {
        MessageReceivedEventArgs args{std::move(s.waiting.front())};
        s.waiting.pop_front();
        // Handlers may change the list while they run, so the loop walks a copy.
        auto handlers = s.messageHandlers;
        for (auto& [id, h] : handlers) h(&kSender, args);
    }
}

}  // namespace

int CloudMessaging::SubscribeTokenReceived(TokenHandler handler) {
    State& s = S();
    int id;
    {
        std::lock_guard lock(s.mutex);
        id = s.nextId++;
        s.tokenHandlers.emplace_back(id, std::move(handler));
    }
    // The job carries the id, not the handler; if the subscription is removed first, the job finds
    // no match and does nothing.
    CloudApp::PostToLibraryThread([id] { DispatchTokenTo(id); });
    return id;
}

int CloudMessaging::SubscribeMessageReceived(MessageHandler handler) {
    State& s = S();
    int id;
    {
        std::lock_guard lock(s.mutex);
        id = s.nextId++;
        s.messageHandlers.emplace_back(id, std::move(handler));
    }
    CloudApp::PostToLibraryThread(DispatchWaiting);
    return id;
}

void CloudMessaging::Unsubscribe(int subscription) {
    State& s = S();
    // Taking the lock waits for a dispatch in progress, so the handler's owner may go.
    std::lock_guard lock(s.mutex);
    std::erase_if(s.tokenHandlers, [&](auto& p) { return p.first == subscription; });
    std::erase_if(s.messageHandlers, [&](auto& p) { return p.first == subscription; });
}

int CloudMessaging::TokenSubscribers() {
    std::lock_guard lock(S().mutex);
    return static_cast<int>(S().tokenHandlers.size());
}

int CloudMessaging::MessageSubscribers() {
    std::lock_guard lock(S().mutex);
    return static_cast<int>(S().messageHandlers.size());
}

void CloudMessaging::Deliver(CloudMessage message) {
    {
        std::lock_guard lock(S().mutex);
        S().waiting.push_back(std::move(message));
    }
    CloudApp::PostToLibraryThread(DispatchWaiting);
}

// The id counter keeps running, so a job still queued for an old subscription can't match a new
// one.
void CloudMessaging::Reset() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.tokenHandlers.clear();
    s.messageHandlers.clear();
    s.token.clear();
    s.waiting.clear();
}

}  // namespace haulage
