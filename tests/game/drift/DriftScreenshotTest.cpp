// A picture of a handbrake slide: the tyre marks and the wheel dust must show.
#include "tests/game/drift/DriftTestFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PngWriter.h"
#include "scenes/drift_test/DriftTestCamera.h"

#include <cmath>
#include <filesystem>
#include <vector>

using namespace haulage;
using namespace haulage::test;

namespace {

// Four bytes a pixel, so rgba holds width x height x 4 of them.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// Mean absolute difference of two pictures, 0..1, and the share of pixels that differ
// by more than `threshold`.
void Compare(const Picture& a, const Picture& b, float& mean, float& share, int threshold = 24) {
    double sum = 0.0;
    // The pixel count comes from `a` alone, so `b` must be at least as large, and `a` must not be
    // empty because both results are divided by n.
    std::size_t changed = 0, n = a.rgba.size() / 4;
    for (std::size_t i = 0; i < n; ++i) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d += std::abs(int(a.rgba[i * 4 + c]) - int(b.rgba[i * 4 + c]));
        sum += d / (3.0 * 255.0);
        // The integer division rounds down: at the default threshold a summed difference of 74
        // gives 24 and does not count, while 75 gives 25 and does. Alpha is left out of both
        // measures.
        if (d / 3 > threshold) ++changed;
    }
    mean = static_cast<float>(sum / double(n));
    share = static_cast<float>(double(changed) / double(n));
}

}  // namespace

TEST_F(DriftTrack, ScreenshotOfAHandbrakeSlideShowsMarksAndDust) {
    std::string why;
    // The renderer has to exist before the scene is built and run. Where no OpenGL context can be
    // made, the test is skipped with the reason and does not fail.
    if (!AddRenderer(1280, 720, why)) GTEST_SKIP() << why;
    Build();
    Seconds(1.0f);
    Hold("w");
    ASSERT_TRUE(Until([] { return Car().speed > 70.0f; }, 8.0f));
    Release("w");
    Hold("space");
    Hold("a");
    Seconds(0.9f);
    ASSERT_GT(Marks().segmentCount(), 20);

    // A view from above and behind the slide.
    GameObject* cam = GameObject::Find("Main Camera");
    // Switched off so that the camera's own script cannot move it from the pose set below; the
    // pictures can only be compared from one fixed view.
    cam->GetComponent<DriftTestCamera>()->SetEnabled(false);
    const Vec3 truck = Car().transform().position();
    cam->transform().SetPosition(truck + Vec3(9.0f, 7.5f, -14.0f));
    cam->transform().LookAt(truck + Vec3(0.0f, 0.0f, -4.0f));

    auto take = [&] {
        engine.Step(0.0f);  // draws without moving anything
        Picture p;
        EXPECT_TRUE(renderer->ReadPixels(p.rgba, p.width, p.height));
        return p;
    };
    Picture shot = take();
    std::filesystem::create_directories(HAULAGE_BINARY_DIR "/screenshots");
    std::string error;
    EXPECT_TRUE(PngWriter::Write(HAULAGE_BINARY_DIR "/screenshots/drift_handbrake_slide.png", shot.width, shot.height,
                                 shot.rgba.data(), false, &error))
        << error;

    // The same view without the marks, then without the dust.
    auto* marks = Marks().GetComponent<MeshRenderer>();
    marks->SetEnabled(false);
    Picture noMarks = take();
    // Back on before the dust is hidden, so that each comparison differs from the first shot in
    // one thing only.
    marks->SetEnabled(true);
    std::vector<ParticleSystem*> dust;
    for (const auto& fx : Car().Particle)
        if (fx)
            if (auto* ps = fx->GetComponent<ParticleSystem>()) dust.push_back(ps);
    // With nothing to hide, the last picture would match the first and tell nothing about the
    // dust.
    ASSERT_FALSE(dust.empty());
    for (ParticleSystem* ps : dust) ps->gameObject().SetActive(false);
    Picture noDust = take();

    float mean = 0.0f, share = 0.0f;
    Compare(shot, noMarks, mean, share);
    // Of 1280 x 720 = 921600 pixels, 0.003 is about 2765; the 0.01 asked of the dust is 9216.
    EXPECT_GT(share, 0.003f) << "the tyre marks cover part of the picture";
    Compare(shot, noDust, mean, share);
    EXPECT_GT(share, 0.01f) << "the dust clouds cover part of the picture";
}
