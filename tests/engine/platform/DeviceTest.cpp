/*
 * Checks which addresses Device::OpenURL passes on, and how the static device state (quit flag,
 * network setting, screen-awake flag) reads back. A recording opener stands in for the real one,
 * so each address that gets through lands in a list. Since the state outlives a test, the fixture
 * puts back the opener, quit flag and offline setting afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/platform/Device.h"

using namespace haulage;

namespace {
struct DeviceTest : ::testing::Test {
    std::vector<std::string> opened;
    void SetUp() override {
        // The opener captures this fixture, so TearDown has to replace it before the fixture is
        // destroyed.
        Device::SetURLOpener([this](const std::string& u) {
            opened.push_back(u);
            return true;
        });
    }
    void TearDown() override {
        Device::SetURLOpener(nullptr);
        Device::ResetQuit();
        Device::SetOffline(false);
    }
};
}  // namespace

TEST_F(DeviceTest, OpensOnlyHttpAndHttpsAddresses) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://play.example.com/store/apps/details?id=com.haulage.truckgame", true},
        {"http://example.com", true},
        {"HTTPS://Example.com:8443/privacy#top", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/x", false},
        {"market://details?id=x", false},
        {"https://", false},
        {"https://exa mple.com", false},
        {"https://example.com/\nrm -rf", false},
        {"https://example.com/$(reboot)|x", false},
        {"https://user@example.com/", false},
        {"https://example.com:99999999/", false},
        {"https://ex\xc3\xa4mple.com/", false},
        {"", false},
    };
    LogCapture log;
    for (const Case& c : cases) {
        // Cleared per case so the size is exactly 1 for an accepted address and 0 for a refused
        // one; a refusal must never reach the opener.
        opened.clear();
        EXPECT_EQ(Device::OpenURL(c.url), c.opens) << c.url;
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    }
    EXPECT_TRUE(log.Contains("OpenURL refused: file:///etc/passwd (scheme 'file' is not http or https)"));
}

TEST_F(DeviceTest, QuitEndsTheRunAndTheNetworkIsASetting) {
    Engine engine;
    EXPECT_FALSE(engine.quitRequested);
    Device::Quit();
    EXPECT_TRUE(Device::quitRequested());
    // One Quit call shows up both in Device and in an engine that already existed.
    EXPECT_TRUE(engine.quitRequested);
    EXPECT_TRUE(Device::internetReachable());
    Device::SetOffline(true);
    EXPECT_EQ(Device::internetReachability, NetworkReachability::NotReachable);
    EXPECT_FALSE(Device::internetReachable());
    EXPECT_EQ(Device::packageIdentifier, "com.haulage.truckgame");
    Device::SetKeepScreenAwake(false);
    EXPECT_FALSE(Device::keepScreenAwake());
    Device::SetKeepScreenAwake(true);
    EXPECT_TRUE(Device::keepScreenAwake());
}
