// The truck's views: the camera button cycles five views with the cab view's overlays and
// the 360 hint; nothing changes while another vehicle is driven; the billboard.
#include "game/career/CareerFixture.h"

#include "engine/render/Camera.h"
#include "game/career/AlwaysFaceCam.h"

using namespace haulage;
using haulage::test::CareerTest;

namespace {

// The fixture starts a career level with the extra overlay objects that the camera button
// switches. The tests press the button by calling ChangeCameraCustom directly, then read the state
// back at once.
class CamerasTest : public CareerTest {
protected:
    void StartCams() {
        Start(1, 6, {}, [&] {
            // The cab overlays and the 360 hint start hidden, so finding one shown proves that a
            // press showed it. info_UI stays active because the cab view has to hide it.
            gm->innerCamParent = GameObject::Create("innerCamParent");
            gm->innerCamLeftRightBtn_Parent = GameObject::Create("innerCamLeftRightBtn_Parent");
            gm->info_UI = GameObject::Create("info_UI");
            for (GameObject* o : {gm->innerCamParent.get(), gm->innerCamLeftRightBtn_Parent.get()}) o->SetActive(false);
            hud->img_360 = GameObject::Create("img_360");
            hud->img_360->SetActive(false);
        });
    }
    // Returns the index of the active camera if exactly one is on. None or several gives -2, so
    // two views on together fail the comparison too.
    int ShownCamera() const {
        int shown = -1, count = 0;
        for (std::size_t i = 0; i < gm->allCameras.size(); ++i)
            if (gm->allCameras[i]->activeSelf()) shown = static_cast<int>(i), ++count;
        return count == 1 ? shown : -2;
    }
};

}  // namespace

TEST_F(CamerasTest, FivePressesComeBackToTheStartViewWithTheHint) {
    StartCams();
    ASSERT_EQ(gm->allCameras.size(), 5u);
    for (int press = 1; press <= 5; ++press) {
        SCOPED_TRACE(press);
        gm->ChangeCameraCustom();
        // Presses 1 to 5 expect views 1, 2, 3, 4, 0: the fifth wraps round.
        const int expected = press % 5;
        EXPECT_EQ(gm->camIndex, expected);
        EXPECT_EQ(ShownCamera(), expected);
        const bool cab = expected == 1;
        EXPECT_EQ(gm->isInteriorCamSelected, cab);
        EXPECT_EQ(Shown(gm->innerCamParent), cab);
        EXPECT_EQ(Shown(gm->innerCamLeftRightBtn_Parent), cab);
        EXPECT_EQ(Shown(playerTruck()->mirrors_Parent), cab);
        EXPECT_EQ(Shown(gm->info_UI), !cab);
        EXPECT_EQ(Shown(hud->img_360), expected == 0);
        EXPECT_EQ(gm->DrivingCamera(), cab ? gm->interiorCam.get() : gm->rig_Camera.get());
    }
    // No time runs during the presses, so the hint's clock starts at the fifth: still there at 3.3
    // s, gone at 3.5 s.
    Run(3.3f);
    EXPECT_TRUE(Shown(hud->img_360));
    Run(0.2f);
    EXPECT_FALSE(Shown(hud->img_360)) << "the hint goes 3.4 s later";
}

TEST_F(CamerasTest, LeavingTheStartViewHidesTheHintAndCancelsItsPendingHide) {
    StartCams();
    for (int i = 0; i < 5; ++i) gm->ChangeCameraCustom();  // back at 0: hint shown, hide pending
    // This leaves 0.4 s of the first hide pending when the next press moves to view 1.
    Run(3.0f);
    gm->ChangeCameraCustom();
    EXPECT_FALSE(Shown(hud->img_360));
    for (int i = 0; i < 4; ++i) gm->ChangeCameraCustom();  // at 0 again
    // An uncancelled first hide would fall due within this second.
    Run(1.0f);
    EXPECT_TRUE(Shown(hud->img_360)) << "the earlier hide was cancelled, the new one has its full time";
    Run(2.5f);
    EXPECT_FALSE(Shown(hud->img_360));
}

TEST_F(CamerasTest, CameraButtonDoesNothingWhileAnotherVehicleIsDriven) {
    StartCams();
    // Hiding the truck is all that marks the other vehicle here; no forklift is made.
    truck()->SetActive(false);  // the forklift is driven
    gm->ChangeCameraCustom();
    EXPECT_EQ(gm->camIndex, 0);
    EXPECT_EQ(ShownCamera(), 0);
    EXPECT_FALSE(Shown(hud->img_360));
}

TEST_F(CareerTest, BillboardFacesTheMainCamera) {
    AlwaysFaceCam* sign = nullptr;
    GameObject* cam = nullptr;
    engine.BuildScene([&] {
        cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        cam->transform().SetPosition(Vec3(10.0f, 5.0f, -20.0f));
        sign = GameObject::Create("Sign")->AddComponent<AlwaysFaceCam>();
        sign->transform().SetPosition(Vec3(0.0f, 2.0f, 0.0f));
    });
    engine.Step(kFrame);
    // The first position is the one already set; the second moves the camera to the sign's other
    // side, at its own height.
    for (Vec3 p : {Vec3(10.0f, 5.0f, -20.0f), Vec3(-30.0f, 2.0f, 4.0f)}) {
        cam->transform().SetPosition(p);
        engine.Step(kFrame);
        Vec3 toCam = glm::normalize(p - sign->transform().position());
        // 0.999 allows about 2.6 degrees of error. A sign showing its back would give about -1.
        EXPECT_GT(glm::dot(sign->transform().forward(), toCam), 0.999f);
    }
}
