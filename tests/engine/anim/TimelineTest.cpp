/*
 * Checks a TimelinePlayer: timed events, transform and activation tracks, what happens at the end,
 * and how pausing, hiding and copying affect it. Build makes a hidden cutscene with a camera and a
 * player, the test adds tracks and events, and showing the object starts playback. From then on
 * time comes either from the player's own Step, for exact positions, or from engine frames, where
 * time scale matters. The fixture's stop counter and list of calls record what the callbacks did.
 */
#include <gtest/gtest.h>

#include "engine/anim/TimelinePlayer.h"
#include "engine/core/Core.h"

#include <string>
#include <vector>

using namespace haulage;

namespace {

class TimelineTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* cutscene = nullptr;
    GameObject* cam = nullptr;
    TimelinePlayer* tl = nullptr;
    std::vector<std::string> calls;
    int stops = 0;

    // A cutscene object, hidden until the mission script shows it.
    void Build(float duration, TimelineWrap wrap = TimelineWrap::None) {
        engine.BuildScene([&] {
            cutscene = GameObject::Create("CutScene");
            // Hidden before the player is added, so playback cannot begin until a test has added
            // its tracks and shown the object.
            cutscene->SetActive(false);
            cam = GameObject::Create("CutSceneCamera", &cutscene->transform());
            tl = cutscene->AddComponent<TimelinePlayer>();
            tl->duration = duration;
            tl->wrapMode = wrap;
            // Counts finished playbacks. A test that assigns its own callback replaces this one
            // and has to count for itself.
            tl->stopped = [this](TimelinePlayer&) { ++stops; };
        });
    }
};

Vec3 Forward(const Transform& t) { return t.forward(); }

}  // namespace

TEST_F(TimelineTest, EventsFireInTimeOrderOnceEachEvenWhenOneFrameSpansSeveral) {
    Build(3.0f);
    tl->AddEvent(2.5f, [&] { calls.push_back("e"); });
    tl->AddEvent(0.0f, [&] { calls.push_back("a"); });
    tl->AddEvent(1.0f, [&] { calls.push_back("c"); });
    tl->AddEvent(1.0f, [&] { calls.push_back("d"); });  // same time: in the order added
    tl->AddEvent(0.6f, [&] { calls.push_back("b"); });
    cutscene->SetActive(true);
    EXPECT_TRUE(calls.empty()) << "events wait for the first frame";
    tl->Step(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    // Moves from 0.5 to 1.2 and so passes three events in one step: 0.6 and both at 1.0.
    tl->Step(0.7f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d"}));
    tl->Step(1.3f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d", "e"})) << "an event exactly at the frame's end fires";
    // Runs far past the 3 second duration to show that reaching the end fires nothing a second
    // time.
    tl->Step(5.0f);
    EXPECT_EQ(calls.size(), 5u);
}

TEST_F(TimelineTest, CameraTrackInterpolatesPositionAndRotation) {
    Build(4.0f);
    TransformTrack& track = tl->AddTransformTrack(&cam->transform());
    track.Key(0.0f, {0, 10, 0}, Euler(0, 0, 0)).Key(2.0f, {20, 10, -10}, Euler(0, 90, 0));
    cutscene->SetActive(true);
    // Checked before any step: showing the cutscene must write the first pose at once, or one
    // frame would be drawn from the camera's old place.
    EXPECT_NEAR(glm::distance(cam->transform().position(), Vec3(0, 10, 0)), 0.0f, 1e-4f) << "the opening shot at once";
    tl->Step(1.0f);
    EXPECT_NEAR(glm::distance(cam->transform().position(), Vec3(10, 10, -5)), 0.0f, 1e-4f);
    // Half of the 90 degree turn is 45 degrees, which points equally along x and z.
    EXPECT_NEAR(glm::distance(Forward(cam->transform()), glm::normalize(Vec3(1, 0, 1))), 0.0f, 1e-4f) << "half way round";
    // Reaches 3.0, past the last key at 2.0 but inside the 4 second timeline, so it is the track
    // that holds and not the end of playback.
    tl->Step(2.0f);
    EXPECT_NEAR(glm::distance(cam->transform().position(), Vec3(20, 10, -10)), 0.0f, 1e-4f) << "holds the last key";
    EXPECT_NEAR(glm::distance(Forward(cam->transform()), Vec3(1, 0, 0)), 0.0f, 1e-4f);
}

TEST_F(TimelineTest, EasedAndSmoothCameraPaths) {
    Build(4.0f);
    auto* other = GameObject::Create("Dolly", &cutscene->transform());
    tl->AddTransformTrack(&cam->transform()).Key(0.0f, {0, 0, 0}, Quat(1, 0, 0, 0)).Key(2.0f, {10, 0, 0}, Quat(1, 0, 0, 0), Ease::InOutSine);
    TransformTrack& dolly = tl->AddTransformTrack(&other->transform(), /*worldSpace=*/false);
    dolly.Key(0.0f, {0, 0, 0}, Quat(1, 0, 0, 0)).Key(1.0f, {10, 0, 0}, Quat(1, 0, 0, 0)).Key(2.0f, {10, 0, 10}, Quat(1, 0, 0, 0));
    // Smoothing replaces the straight lines between keys with a curve through them. The three keys
    // form a right-angled corner at (10, 0, 0), where the difference is easy to see.
    dolly.Smooth();
    cutscene->SetActive(true);
    tl->Step(0.5f);
    // At 0.5 of 2 seconds the fraction is 0.25, which the sine ease turns into about 0.146, so x
    // is about 1.46 where a linear path would give 2.5.
    EXPECT_NEAR(cam->transform().position().x, 10.0f * (0.5f - 0.5f * std::cos(0.25f * Mathf::PI)), 1e-4f);
    EXPECT_LT(other->transform().localPosition().z, -0.1f) << "a curve, off the straight line to the corner";
    tl->Step(0.5f);
    EXPECT_NEAR(glm::distance(other->transform().localPosition(), Vec3(10, 0, 0)), 0.0f, 1e-4f) << "through the key";
    tl->Step(0.5f);
    EXPECT_GT(other->transform().localPosition().x, 10.0f) << "rounds the corner outside it";
}

TEST_F(TimelineTest, ActivationTrackShowsItsObjectOnlyBetweenItsTimes) {
    Build(3.0f);
    auto* subtitles = GameObject::Create("Subtitles", &cutscene->transform());
    auto* driver = GameObject::Create("DriverModel", &cutscene->transform());
    // An object is shown from its start time up to, but not including, its end time. That is why
    // the driver is on in the 0.5 sample and off in the 1.5 one.
    tl->AddActivation(subtitles, 1.0f, 2.0f);
    tl->AddActivation(driver, 0.5f, 1.5f, PostPlayback::Revert);
    // The driver is hidden before playback starts, and this is the state that Revert has to bring
    // back after the stop.
    driver->SetActive(false);
    cutscene->SetActive(true);
    struct Sample {
        float t;
        bool subtitles, driver;
    };
    const Sample samples[] = {{0.25f, false, false}, {0.5f, false, true}, {1.0f, true, true},
                              {1.5f, true, false},   {2.0f, false, false}};
    float at = 0.0f;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.t);
        tl->Step(s.t - at);
        at = s.t;
        EXPECT_EQ(subtitles->activeSelf(), s.subtitles);
        EXPECT_EQ(driver->activeSelf(), s.driver);
    }
    // Goes back from 2.0 to a time when both objects are shown. The tracks apply at once, so the
    // stop below finds both active and only the driver's setting tells them apart.
    tl->SetTime(1.2f);
    EXPECT_TRUE(driver->activeSelf());
    tl->Stop();
    EXPECT_FALSE(driver->activeSelf()) << "put back as it was before";
    EXPECT_TRUE(subtitles->activeSelf()) << "left as it was at the stop";
}

TEST_F(TimelineTest, ReachingTheEndStopsOnceAndCallsBack) {
    struct Case {
        TimelineWrap wrap;
        int stops;
        TimelineState state;
        int passes;
    };
    // Five seconds of a two second timeline: None ends once, Hold waits at exactly 2.0 and still
    // counts as playing, and Loop passes the event at 0.5, 2.5 and 4.5. The loop then stands at 5
    // - 2 x 2 = 1.0.
    const Case cases[] = {{TimelineWrap::None, 1, TimelineState::Stopped, 1},
                          {TimelineWrap::Hold, 0, TimelineState::Playing, 1},
                          {TimelineWrap::Loop, 0, TimelineState::Playing, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.wrap));
        // The counter belongs to the fixture, so stops from the case before would be added to this
        // one.
        stops = 0;
        Build(2.0f, c.wrap);
        int passes = 0;
        tl->AddEvent(0.5f, [&] { ++passes; });
        cutscene->SetActive(true);
        engine.RunFor(5.0f);
        EXPECT_EQ(stops, c.stops);
        EXPECT_EQ(tl->state(), c.state);
        EXPECT_EQ(passes, c.passes);
        if (c.wrap == TimelineWrap::Hold) {
            EXPECT_EQ(tl->time(), 2.0f);
        }
        if (c.wrap == TimelineWrap::Loop) {
            EXPECT_NEAR(tl->time(), 1.0f, 0.02f);
        }
    }
}

TEST_F(TimelineTest, StoppedCallbackCanHideTheCutscene) {
    Build(1.0f);
    tl->stopped = [&](TimelinePlayer&) {
        ++stops;
        // Hides the player's own object from inside its callback. Hiding also stops a timeline, so
        // the count of 1 shows that the callback is not entered again.
        cutscene->SetActive(false);
    };
    cutscene->SetActive(true);
    engine.RunFor(1.5f);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(cutscene->activeSelf());
}

TEST_F(TimelineTest, TimeScaleZeroHoldsAScaledTimelineNotAnUnscaledOne) {
    Build(10.0f);
    auto* ui = GameObject::Create("MenuTimeline")->AddComponent<TimelinePlayer>();
    ui->duration = 10.0f;
    ui->unscaledTime = true;
    cutscene->SetActive(true);
    engine.RunFor(1.0f);
    Time::timeScale = 0.0f;
    engine.RunFor(1.0f);
    EXPECT_NEAR(tl->time(), 1.0f, 0.02f);
    EXPECT_NEAR(ui->time(), 2.0f, 0.02f);
    // Back to normal speed, so that in the next second only Pause can be what holds the time.
    Time::timeScale = 1.0f;
    tl->Pause();
    engine.RunFor(1.0f);
    EXPECT_NEAR(tl->time(), 1.0f, 0.02f);
    EXPECT_FALSE(tl->isPlaying());
    tl->Play();  // resumes, does not restart
    engine.RunFor(1.0f);
    EXPECT_NEAR(tl->time(), 2.0f, 0.02f);
}

TEST_F(TimelineTest, HidingStopsQuietlyAndShowingAgainStartsOver) {
    Build(5.0f);
    tl->AddEvent(0.0f, [&] { calls.push_back("start"); });
    cutscene->SetActive(true);
    engine.RunFor(2.0f);
    cutscene->SetActive(false);
    EXPECT_EQ(tl->state(), TimelineState::Stopped);
    // The callback means that playback reached its end. A mission that acts on it must not be
    // moved on by a cutscene that was merely hidden.
    EXPECT_EQ(stops, 0) << "hiding is not finishing";
    cutscene->SetActive(true);
    engine.Step();
    EXPECT_LT(tl->time(), 0.1f);
    // The second "start" shows that the replay begins at 0 again, with its events ready to fire
    // anew.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "start"}));
}

TEST_F(TimelineTest, TracksOfACopyDriveTheCopy) {
    Build(2.0f);
    tl->AddTransformTrack(&cam->transform(), false).Key(0.0f, {0, 0, 0}, Quat(1, 0, 0, 0)).Key(2.0f, {0, 0, 8}, Quat(1, 0, 0, 0));
    // Set before copying, and the copy is then started by hand, so its playback does not depend on
    // being shown.
    tl->playOnAwake = false;
    GameObject* copy = Instantiate(*cutscene);
    copy->SetActive(true);
    auto* copyTl = copy->GetComponent<TimelinePlayer>();
    copyTl->Play();
    engine.RunFor(1.0f);
    // One second of two along a path from z = 0 to 8 gives 4. The track was added with the
    // original's camera, so the copy must have redirected it to its own child.
    EXPECT_NEAR(copy->transform().Find("CutSceneCamera")->localPosition().z, 4.0f, 0.1f);
    EXPECT_EQ(cam->transform().localPosition().z, 0.0f);
}
