#pragma once
// The local push-messaging service. Subscribing to token events registers the device:
// when the platform services are there, a registration token is made and handed to
// every token handler. Messages arrive through Deliver() (tests, tools) and wait until
// someone subscribes to them. Handlers run on the cloud library's thread; an
// unsubscribe returns only once no handler of that subscription is running.
#include <functional>
#include <map>
#include <string>

namespace haulage {

struct CloudMessage {
    std::string from;
    std::string messageId;
    std::map<std::string, std::string> data;
};

struct TokenReceivedEventArgs {
    std::string token;
};

struct MessageReceivedEventArgs {
    CloudMessage message;
};

class CloudMessaging {
public:
    using TokenHandler = std::function<void(const void* sender, const TokenReceivedEventArgs&)>;
    using MessageHandler = std::function<void(const void* sender, const MessageReceivedEventArgs&)>;

    static int SubscribeTokenReceived(TokenHandler handler);
    static int SubscribeMessageReceived(MessageHandler handler);
    static void Unsubscribe(int subscription);
    static int TokenSubscribers();
    static int MessageSubscribers();

    static void Deliver(CloudMessage message);
    // No subscriptions, no token, no waiting messages.
    static void Reset();
};

}  // namespace haulage
