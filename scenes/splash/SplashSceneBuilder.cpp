/*
 * Lays out the splash screen: a backdrop, the logo and titles, and a loading bar with its
 * percentage. Nothing is animated here; the bar's fill and the percentage text are made first and
 * then handed to the SplashScreen component, which needs both. Besides the picture it creates the
 * objects for the cloud services and the crash-report exercise. The scene loader passed in is not
 * used.
 */
#include "scenes/splash/SplashSceneBuilder.h"

#include "engine/core/Core.h"
#include "engine/ui/UIFactory.h"
#include "game/frontend/SplashScreen.h"
#include "game/frontend/SpriteAtlasScript.h"
#include "game/services/CloudServicesManager.h"
#include "game/services/ForcedCrashTest.h"
#include "game/services/ServiceSettings.h"

namespace haulage {

void SplashSceneBuilder::Build(SceneLoader&) {
    const Vec4 ink{0.04f, 0.06f, 0.10f, 1.0f};
    const Vec4 orange{1.0f, 0.62f, 0.10f, 1.0f};
    const Vec4 muted{0.70f, 0.75f, 0.82f, 1.0f};

    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    // A match of 1 scales the canvas by screen height alone, so the layout keeps its vertical fit
    // on wide screens.
    canvas->matchWidthOrHeight = 1.0f;
    Transform* ui = &canvas->transform();
    Image* back = UIFactory::CreatePanel(ui, "SplashBackground", ink, {});
    back->GetComponent<RectTransform>()->ignoreSafeArea = true;

    Image* logo = UIFactory::CreateImage(ui, "SplashLogo");
    logo->preserveAspect = true;
    // The sprite is given by name through the atlas script, so the image itself is created without
    // one.
    logo->gameObject().AddComponent<SpriteAtlasScript>()->sprite_Name = "mode_city";
    logo->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.0f, 230.0f}, {360.0f, 270.0f});

    Text* title = UIFactory::CreateText(ui, "SplashTitle", "HAULAGE", 190.0f, TextAnchor::MiddleCenter, orange);
    title->bold = true;
    title->shadow = true;
    title->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.0f, -10.0f}, {1400.0f, 220.0f});
    Text* sub = UIFactory::CreateText(ui, "SplashSubtitle", "TRUCK DRIVING CAREER", 54.0f);
    sub->bold = true;
    sub->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.0f, -140.0f}, {1400.0f, 80.0f});

    Image* track = UIFactory::CreateImage(ui, "BarTrack", "rounded", Vec4(0.16f, 0.19f, 0.26f, 1.0f));
    track->type = ImageType::Sliced;
    track->preserveAspect = false;
    track->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {0.0f, 150.0f}, {1100.0f, 46.0f});
    Image* fill = UIFactory::CreateFillImage(&track->transform(), "barFiller", "white", FillMethod::Horizontal, 0.0f,
                                             orange);
    // The inset of 5 leaves a 1090 by 36 bar inside the 1100 by 46 track, with the track showing
    // as its rim.
    fill->GetComponent<RectTransform>()->Stretch(5, 5, 5, 5);
    Text* percent = UIFactory::CreateText(ui, "percentageText", "0%", 46.0f);
    percent->bold = true;
    percent->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {0.0f, 210.0f}, {400.0f, 70.0f});
    Text* hint = UIFactory::CreateText(ui, "SplashHint", "Warming up the engines...", 34.0f, TextAnchor::MiddleCenter,
                                       muted);
    hint->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {0.0f, 70.0f}, {1100.0f, 60.0f});

    auto* splash = GameObject::Create("SplashScreen")->AddComponent<SplashScreen>();
    // The fill was created at amount 0 and the text as 0%, so the two agree before the first
    // update.
    splash->barFiller = fill;
    splash->percentageText = percent;

    // The cloud services start with the app and stay for the whole run (a splash shown again
    // later finds them running and leaves them be).
    GameObject::Create("CloudServicesManager")->AddComponent<CloudServicesManager>();
    // The crash-report exercise, when the service settings ask for it.
    GameObject* crashTest = GameObject::Create("ForcedCrashTest");
    crashTest->AddComponent<ForcedCrashTest>();
    // The object is made in either case; the setting decides only whether it stays active.
    crashTest->SetActive(ServiceSettings::ForcedCrashTest());
}

}  // namespace haulage
