#pragma once
// The parking scene as the game builds it, for the parking tests: a fresh profile, the
// play selection set to a course and a truck, the game's subsystems (physics among them),
// and helpers to reach what the scene holds.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/UI.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/parking/ParkingManager.h"
#include "game/parking/ParkingUIManager.h"
#include "packages/analytics/EventLog.h"
#include "packages/vehicle/VehicleRig.h"
#include "scenes/Scenes.h"
#include "scenes/parking/ParkingSceneBuilder.h"
#include "tests/support/ServicesFixture.h"

#include <string>
#include <vector>

namespace haulage::test {

class ParkingSceneTest : public ServicesTest {
protected:
    using M = MainMenuHandler;

    ParkingSceneTest() {
        M::ResetPlaySelection();
        Time::timeScale = 1.0f;
        RegisterScenes();
        AddGameSubsystems(engine, false);
        ProfileStore::SetInt("Coins", 1000);
        ProfileStore::SetInt("UnlockTruck0", 1);
        EventLog::ClearEvents();
    }
    ~ParkingSceneTest() override {
        Time::timeScale = 1.0f;
        M::ResetPlaySelection();
    }


    // The course scene of course index `level` with truck `truck`, started.
    ParkingManager& Load(int level, int truck = 0) {
        M::selectedLevel = level;
        M::selectedGameplayTruck = truck;
        engine.BuildScene([] { ParkingSceneBuilder::BuildCourseScene(); }, ParkingSceneBuilder::sceneName,
                          ParkingSceneBuilder::buildIndex);
        engine.Step();
        return Manager();
    }
    static ParkingManager& Manager() {
        ParkingManager* m = ParkingManager::instance.get();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    static ParkingUIManager& UI() { return *ParkingUIManager::instance.get(); }
    static VehicleRig& Rig() { return *Manager().SelectedRig(); }
    static bool Shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

    // Analytics names sent so far, of one kind ("progression" or "named").
    static std::vector<std::string> Sent(const std::string& kind) {
        std::vector<std::string> out;
        for (const AnalyticsEvent& e : EventLog::Events())
            if (e.kind == kind) out.push_back(e.name);
        return out;
    }
    static int Count(const std::vector<std::string>& names, const std::string& name) {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    // Obstacles of the live course that count hits, in course order.
    static std::vector<GameObject*> Obstacles() {
        std::vector<GameObject*> out;
        int level = M::selectedLevel;
        Transform* obstacles = Manager().allParkingLevels[static_cast<std::size_t>(level)]->transform().Find("Obstacles");
        for (Transform* t : obstacles->children()) out.push_back(&t->gameObject());
        return out;
    }
    // Taps a shown widget in the middle, as a finger does (down, then up a frame later).
    void Tap(const std::string& name) {
        GameObject* o = NameLookup::Find(name);
        ASSERT_NE(o, nullptr) << name;
        Vec2 p = o->GetComponent<RectTransform>()->ScreenCenter();
        EventSystem::InjectPointerDown(77, p.x, p.y);
        engine.Step();
        EventSystem::InjectPointerUp(77, p.x, p.y);
        engine.Step();
    }
};

}  // namespace haulage::test
