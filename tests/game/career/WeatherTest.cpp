// Weather by mode: zones toggling rain (City) and snow (Jungle) once each, nothing in Snow
// and Dessert; the storm's lightning timing; scrolling textures; self-hiding panels.
#include "game/career/CareerFixture.h"

#include "engine/audio/Audio.h"
#include "game/career/DeactivateNow.h"
#include "game/career/Lightning.h"
#include "game/career/OffsetMove.h"
#include "game/career/WeatherChange.h"
#include "packages/imagefx/RainEffect.h"
#include "packages/imagefx/SnowEffect.h"

using namespace haulage;
using haulage::test::CareerTest;

namespace {

// Each test calls StartWeather first, which fills the pointers below, then drives the truck into
// zones by index and reads the effects' enabled flags. The pointers belong to the scene built
// last.
class WeatherTest : public CareerTest {
protected:
    // The callback hangs the weather parts on the camera rig that Start provides, so rig_Camera
    // must already exist when it runs. Zones are appended, not replaced: a test that starts twice
    // has to clear the list in between.
    void StartWeather(int mode) {
        Start(mode, 6, {}, [&] {
            GameObject* pivot = GameObject::Create("Pivot", &gm->rig_Camera->transform());
            gm->rig_PivotCamTransform = &pivot->transform();
            rain = pivot->AddComponent<RainEffect>();
            snow = pivot->AddComponent<SnowEffect>();
            // Both effects begin switched off, so one found enabled later was turned on during
            // play.
            rain->SetEnabled(false);
            snow->SetEnabled(false);
            gm->rainSound = GameObject::Create("rainSound")->AddComponent<AudioSource>();
            gm->rainSound->clip = ClipFactory::Tone(100.0f, 1.0f);
            gm->rainSound->loop = true;
            // The sound must not start by itself, or the isPlaying checks would pass without a
            // zone.
            gm->rainSound->playOnAwake = false;
            for (int i = 0; i < 2; ++i) {
                GameObject* zone = GameObject::Create("WeatherZone" + std::to_string(i));
                // The zones sit at x = -60 and x = -100. With volumes 8 wide they cover -64 to -56
                // and -104 to -96, which leaves 32 units between them.
                zone->transform().SetPosition(Vec3(-60.0f - 40.0f * i, 0.0f, 0.0f));
                // The trigger is a child of the zone, while the tests look at the zone object
                // itself: using the trigger has to hide its parent.
                GameObject* volume = GameObject::Create("WeatherChangeVolume", &zone->transform());
                auto* box = volume->AddComponent<BoxCollider>();
                box->isTrigger = true;
                box->size = Vec3(8.0f, 4.0f, 8.0f);
                // Half the height of 4 is added to the centre, so the volume reaches from the
                // zone's origin up to 4 above it.
                box->center = Vec3(0.0f, 2.0f, 0.0f);
                volume->AddComponent<WeatherChange>();
                zones.push_back(zone);
            }
        });
    }
    // Puts the truck just above the zone's origin and runs three frames, so that the physics can
    // report the trigger and the zone can react. A hidden zone still has its position, so a spent
    // one can be entered again.
    void EnterZone(int i) {
        Teleport(truck(), zones[i]->transform().position() + Vec3(0.0f, 0.2f, 0.0f));
        Frames(3);
    }
    RainEffect* rain = nullptr;
    SnowEffect* snow = nullptr;
    std::vector<GameObject*> zones;
};

}  // namespace

TEST_F(WeatherTest, CityZonesTurnTheRainOnThenOffAndEachActsOnce) {
    StartWeather(1);
    EnterZone(0);
    EXPECT_TRUE(rain->enabled());
    EXPECT_FALSE(snow->enabled());
    EXPECT_TRUE(gm->rainSound->isPlaying());
    EXPECT_FALSE(zones[0]->activeSelf()) << "the zone's marker goes";
    EnterZone(0);  // the spent zone again: nothing
    EXPECT_TRUE(rain->enabled());
    EnterZone(1);
    EXPECT_FALSE(rain->enabled()) << "a second zone turns the rain off again";
    EXPECT_FALSE(gm->rainSound->isPlaying());
}

TEST_F(WeatherTest, JungleZonesToggleTheSnowAndSnowOrDessertZonesDoNothing) {
    StartWeather(2);
    EnterZone(0);
    EXPECT_TRUE(snow->enabled());
    EXPECT_FALSE(rain->enabled());
    // The rain's sound has to stay silent when the zone brings snow.
    EXPECT_FALSE(gm->rainSound->isPlaying());
    EnterZone(1);
    EXPECT_FALSE(snow->enabled());
    for (int mode : {3, 4}) {
        SCOPED_TRACE(mode);
        // Without this, zones[0] would still be a zone of the scene built before, as StartWeather
        // appends.
        zones.clear();
        StartWeather(mode);
        EnterZone(0);
        EXPECT_FALSE(snow->enabled()) << "the snow mode's zones switch nothing on";
        EXPECT_FALSE(rain->enabled());
        EXPECT_FALSE(zones[0]->activeSelf());
    }
}

TEST_F(WeatherTest, OnlyThePlayerEntersAZone) {
    StartWeather(1);
    GameObject* car = GameObject::Create("Traffic Car");
    car->tag = "Traffic";
    car->AddComponent<Rigidbody>();
    // The car has a body and a solid 2-unit box. Set 1 above the zone's origin, it fills heights 0
    // to 2 of the 4-unit volume, so it does overlap the trigger and is ignored for what it is.
    car->AddComponent<BoxCollider>()->size = Vec3(2.0f);
    Teleport(car, zones[0]->transform().position() + Vec3(0.0f, 1.0f, 0.0f));
    Frames(3);
    EXPECT_FALSE(rain->enabled());
    // A zone still showing has not been used up by the car.
    EXPECT_TRUE(zones[0]->activeSelf());
}

// --- Storm ----------------------------------------------------------------------------------

namespace {

// Times are in seconds on Watch's clock. Thunder and off stay at -1 until they happen, so a flash
// cut short by the end of the recording keeps its -1.
struct Flash {
    float on, thunder, off;
};

class LightningTest : public CareerTest {
protected:
    // Headless mixing, so the thunder's one-shot is heard (and ends) in real time.
    LightningTest() { engine.AddSubsystem(std::make_unique<Audio>(AudioSettings{.useDevice = false})); }
    // Equal limits make the dark wait a fixed length, which lets a test predict the flash to
    // within a frame or so.
    void Build(float offMin = 5.0f, float offMax = 30.0f) {
        engine.BuildScene([&] {
            GameObject* storm = GameObject::Create("thunderStorm");
            storm->AddComponent<AudioSource>();
            l = storm->AddComponent<Lightning>();
            l->lightningOffMin = offMin;
            l->lightningOffMax = offMax;
            l->lightning = GameObject::Create("Flash", &storm->transform());
            l->lightning->SetActive(false);
            l->Thunder = {ClipFactory::Tone(60.0f, 0.1f), ClipFactory::Tone(80.0f, 0.1f)};
        });
    }
    // Records the flashes of `seconds`, frame by frame (the thunder is its clip starting).
    std::vector<Flash> Watch(float seconds, float start = 0.0f) {
        std::vector<Flash> out;
        auto* source = l->GetComponent<AudioSource>();
        // Both states start as false, so a flash already lit when the recording begins is counted
        // as a new one in its first frame.
        bool was = false, sounding = false;
        float t = start;
        for (float end = start + seconds; t < end; t += kFrame) {
            engine.Step(kFrame);
            const bool on = l->lightning->activeSelf();
            const bool playing = source->isPlaying();
            // A new flash is stored before the thunder check below, so thunder in the same frame
            // is credited to it. Stamps use t + kFrame, the time at the end of the step.
            if (on && !was) out.push_back({t + kFrame, -1.0f, -1.0f});
            if (playing && !sounding && !out.empty() && out.back().thunder < 0.0f) out.back().thunder = t + kFrame;
            // A flash seen lit earlier has already been stored, so back() is valid here.
            if (!on && was) out.back().off = t + kFrame;
            was = on;
            sounding = playing;
        }
        return out;
    }
    Lightning* l = nullptr;
};

}  // namespace

TEST_F(LightningTest, FlashesComeEveryFiveToThirtySecondsAndLastZeroPointThreeToTwoPointOne) {
    // A fixed seed repeats the same draws on each run.
    Random::InitState(11);
    Build();
    std::vector<Flash> flashes = Watch(400.0f);
    // The slowest cycle is 30 dark plus 2.1 lit, or 32.1 seconds. The twelfth flash then starts no
    // later than 30 + 11 * 32.1 = 383.1, inside the 400 recorded.
    ASSERT_GE(flashes.size(), 12u);
    // Events are seen at whole frames, so a measured span can differ from the drawn one at both
    // ends.
    const float slack = 2 * kFrame;
    EXPECT_GE(flashes[0].on, 5.0f - slack);
    EXPECT_LE(flashes[0].on, 30.0f + slack);
    float shortest = 100.0f, longest = 0.0f;
    // The last flash is left out: it may be unfinished, and no later flash exists to measure its
    // dark time.
    for (std::size_t i = 0; i + 1 < flashes.size(); ++i) {
        const Flash& f = flashes[i];
        ASSERT_GT(f.thunder, 0.0f) << "flash " << i << " had its thunder";
        ASSERT_GT(f.off, 0.0f);
        EXPECT_GE(f.thunder - f.on, 0.25f - slack);
        EXPECT_LE(f.thunder - f.on, 2.0f + slack);
        EXPECT_GE(f.off - f.thunder, 0.05f - slack);
        EXPECT_LE(f.off - f.thunder, 0.1f + slack);
        const float lasts = f.off - f.on;
        shortest = std::min(shortest, lasts);
        longest = std::max(longest, lasts);
        const float dark = flashes[i + 1].on - f.off;
        EXPECT_GE(dark, 5.0f - slack);
        EXPECT_LE(dark, 30.0f + slack);
    }
    // The two parts add up: 0.25 + 0.05 = 0.3 at the shortest and 2.0 + 0.1 = 2.1 at the longest.
    EXPECT_GE(shortest, 0.3f - slack);
    EXPECT_LE(longest, 2.1f + slack);
    EXPECT_LT(shortest + 0.3f, longest) << "the times are drawn, not fixed";
}

TEST_F(LightningTest, HiddenItStopsAndShownAgainStartsFromTheFirstWait) {
    Random::InitState(3);
    Build(4.0f, 4.0f);
    // The wait is exactly 4 seconds and the next flash cannot come before 4 + 0.3 + 4 = 8.3, so
    // 4.5 seconds hold one flash.
    std::vector<Flash> flashes = Watch(4.5f);
    ASSERT_EQ(flashes.size(), 1u);
    l->gameObject().SetActive(false);
    Run(20.0f);
    // The storm may have been hidden in mid-flash. Left lit, the flash would be counted by the
    // next Watch at once.
    l->lightning->SetActive(false);
    l->gameObject().SetActive(true);
    flashes = Watch(3.9f);
    EXPECT_TRUE(flashes.empty()) << "the first wait again";
    // 3.9 + 0.3 = 4.2 seconds since the storm was shown, just past the 4-second wait.
    flashes = Watch(0.3f);
    EXPECT_EQ(flashes.size(), 1u);
}

// --- Scrolling texture and self-hiding panel ------------------------------------------------

TEST_F(CareerTest, ScrollingTextureMovesAlongItsAxisWithTheGameTime) {
    // The dir field is the expected direction: with both flags set the texture moves along x
    // alone, and with neither it stands still.
    struct Case {
        bool x, y;
        Vec2 dir;
    };
    for (Case c : {Case{true, false, {1, 0}}, Case{false, true, {0, 1}}, Case{true, true, {1, 0}}, Case{false, false, {0, 0}}}) {
        auto mat = std::make_shared<Material>(ShaderKind::Lit, Vec4(1.0f));
        auto other = std::make_shared<Material>(ShaderKind::Lit, Vec4(1.0f));
        OffsetMove* m = nullptr;
        engine.BuildScene([&] {
            auto* r = GameObject::Create("Water")->AddComponent<MeshRenderer>();
            r->materials = {other.get(), mat.get()};
            m = r->gameObject().AddComponent<OffsetMove>();
            m->OffsetX = c.x;
            m->OffsetY = c.y;
            m->materialno = 1;
            m->scrollSpeed = 0.5f;
        });
        Run(1.0f);
        // The offset is compared with the clock itself, not with the second just run: at
        // Time::time 1.0 it is 0.5.
        const Vec2 expected = c.dir * (Time::time * 0.5f);
        EXPECT_LT(glm::distance(mat->GetTextureOffset("_MainTex"), expected), 1e-4f) << c.x << c.y;
        EXPECT_EQ(other->GetTextureOffset("_MainTex"), Vec2(0.0f)) << "only material materialno";
    }
}

TEST_F(CareerTest, SelfHidingPanelGoesTwoRealSecondsAfterEveryShowingEvenPaused) {
    GameObject* panel = nullptr;
    engine.BuildScene([&] {
        panel = GameObject::Create("notice");
        panel->AddComponent<DeactivateNow>();
    });
    Run(1.9f);
    EXPECT_TRUE(panel->activeSelf());
    Run(0.2f);
    EXPECT_FALSE(panel->activeSelf());
    // Game time is stopped before the panel is shown, so the whole second wait passes while
    // paused.
    Time::timeScale = 0.0f;
    panel->SetActive(true);
    Run(2.1f);
    EXPECT_FALSE(panel->activeSelf()) << "real time, not the paused game's";
    // The time scale is static and would otherwise carry over into later tests.
    Time::timeScale = 1.0f;
}
