// Rain and snow on the camera: shown while enabled, hidden while not, under the game's HUD.
#include "tests/packages/vehicle/VehicleUIFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "packages/imagefx/RainEffect.h"
#include "packages/imagefx/SnowEffect.h"

using namespace haulage;
using namespace haulage::test;

namespace {

// Runs one effect through its life on a follow camera: built on or off, switched on, animated,
// switched off and on, then hidden with its pivot. Effect needs SetEnabled, showing and overlay,
// and its overlay needs a "Particles" child with an Image.
template <class Effect>
void ShownOnlyWhileEnabled(Engine& engine, bool startEnabled) {
    Effect* fx = nullptr;
    engine.BuildScene([&] {
        auto cam = VehicleTemplates::FollowCamera();
        fx = cam.pivot->gameObject().AddComponent<Effect>();
        fx->SetEnabled(startEnabled);
    });
    // The overlay is looked at only after one step, also when the effect starts disabled.
    engine.Step(kVehicleStep);
    ASSERT_NE(fx->overlay(), nullptr);
    EXPECT_EQ(fx->showing(), startEnabled);
    EXPECT_LT(fx->overlay()->template GetComponent<Canvas>()->sortingOrder, 0) << "under the game's canvases";

    fx->SetEnabled(true);
    EXPECT_TRUE(fx->showing());
    Image* layer = fx->overlay()->transform().Find("Particles")->gameObject().template GetComponent<Image>();
    // A copy, so the later comparison sees the scrolled rectangle against the old one.
    Vec4 uv = layer->uvRect;
    engine.RunFor(0.5f, kVehicleStep);
    EXPECT_NE(layer->uvRect, uv) << "the particles move";
    const Texture2D* tex = layer->texture.get();
    ASSERT_NE(tex, nullptr);
    int visible = 0;
    // Four bytes a pixel with alpha last, so i visits 3, 7, 11 and so on; each pixel that is not
    // fully clear adds one.
    for (std::size_t i = 3; i < tex->rgba.size(); i += 4) visible += tex->rgba[i] > 0;
    EXPECT_GT(visible, 200) << "drops or flakes drawn";
    EXPECT_LT(visible, tex->width * tex->height / 4) << "and mostly clear";

    fx->SetEnabled(false);
    EXPECT_FALSE(fx->showing());
    fx->SetEnabled(true);
    EXPECT_TRUE(fx->showing());
    // Hidden with the camera pivot it sits on.
    fx->gameObject().SetActive(false);
    EXPECT_FALSE(fx->showing());
}

}  // namespace

// Both starting states are run, since switching on later must work from either.
TEST_F(VehicleUITest, RainShowsOnlyWhileEnabled) {
    ShownOnlyWhileEnabled<RainEffect>(engine, false);
    ShownOnlyWhileEnabled<RainEffect>(engine, true);
}

TEST_F(VehicleUITest, SnowShowsOnlyWhileEnabled) {
    ShownOnlyWhileEnabled<SnowEffect>(engine, false);
    ShownOnlyWhileEnabled<SnowEffect>(engine, true);
}
