#pragma once
// A fresh engine and fresh outside services (adverts, analytics, cloud, crash reports,
// daily reward) for each test, with a scratch folder for the files they write.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/store/ProfileStore.h"
#include "game/services/AdService.h"
#include "game/services/CloudServicesManager.h"
#include "game/services/NativeBannerAdSCript.h"
#include "game/services/ServiceSettings.h"
#include "packages/ads/AdNetwork.h"
#include "packages/cloud/CloudApp.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace haulage::test {

inline std::vector<std::string> ReadLines(const std::filesystem::path& p) {
    std::vector<std::string> lines;
    std::ifstream in(p);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

inline std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteText(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::trunc) << text;
}

class ServicesTest : public ::testing::Test {
protected:
    ServicesTest() {
        ResetServices();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = std::filesystem::temp_directory_path() / ("haulage-services-" + RunId()) / name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~ServicesTest() override {
        // Nothing a service thread still holds may reach the next test.
        AdNetwork::WaitIdle();
        CloudApp::WaitIdle();
        MainThread::Drain();
        ResetServices();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        std::filesystem::remove(dir.parent_path(), ec);  // only once empty
    }
    // One name per test run, shared with the child processes of death tests (which
    // inherit the environment), so that a child writes where its parent looks.
    static std::string RunId() {
        if (const char* id = std::getenv("HAULAGE_SERVICES_TEST_RUN")) return id;
        std::string id = std::to_string(::getpid());
        ::setenv("HAULAGE_SERVICES_TEST_RUN", id.c_str(), 1);
        return id;
    }
    static void ResetServices() {
        ServiceSettings::Reset();
        ProfileStore::Use(nullptr);  // a fresh in-memory profile
        AdService::Instance().isRectangleBannerActive = false;
        NativeBannerAdSCript::isSceneLoading = false;
        CloudServicesManager::Instance = nullptr;
        CloudServicesManager::running = nullptr;
    }
    // Lets everything the service threads were handed arrive on the main thread.
    void Settle() {
        AdNetwork::WaitIdle();
        CloudApp::WaitIdle();
        engine.Step();
    }

    Engine engine;
    std::filesystem::path dir;
};

// A returning player: the first start done, the first truck owned with its standard parts, so the
// menu opens on the title with no welcome panel.
inline void WriteReturningPlayer() {
    ProfileStore::SetInt("IsGameStartedFirstTime", 1);
    ProfileStore::SetInt("UnlockTruck0", 1);
    for (const char* lock : {"TextureLock0", "RimLock0", "FrontLock0", "PropLock0", "TopLock0"})
        ProfileStore::SetInt(lock, 1);
}

}  // namespace haulage::test
