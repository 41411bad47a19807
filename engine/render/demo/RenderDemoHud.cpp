// The demo's driving HUD, made of the user interface's ready-made widgets.
#include "engine/core/Core.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/demo/RenderDemo.h"
#include "engine/ui/UIFactory.h"

namespace haulage {
namespace {

// Turns the speedometer's needle and updates the reading as the speed changes.
class DemoSpeedometer : public Component {
public:
    Ref<Text> reading;
    Ref<Transform> needle;
    Ref<Image> fuel;
    float speed = 54.0f;  // km/h
    void Update() override {
        // A slow swing so a running demo shows the gauge moving.
        speed = 54.0f + 18.0f * std::sin(Time::time * 0.4f);
        if (reading) reading->text = std::to_string(static_cast<int>(std::lround(speed)));
        // 0 km/h at 120 degrees left of up, 160 km/h at 120 degrees right.
        if (needle) needle->SetLocalEulerAngles({0.0f, 0.0f, 120.0f - 240.0f * speed / 160.0f});
        if (fuel) fuel->fillAmount = Mathf::Clamp01(0.65f - Time::time * 0.002f);
    }
};

}  // namespace

GameObject* RenderDemo::BuildHud(RenderTexture* minimap) {
    Canvas* canvas = UIFactory::CreateCanvas("HUD");
    Transform* root = &canvas->transform();

    Button* pause = UIFactory::CreateIconButton(root, "PauseBtnPress", "pause", Vec4(0.1f, 0.12f, 0.16f, 0.8f), 110);
    pause->GetComponent<RectTransform>()->Place({0, 1}, {30, -30}, {110, 110});

    Image* objective = UIFactory::CreatePanel(root, "objectivePannel", Vec4(0.05f, 0.07f, 0.1f, 0.75f));
    objective->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -30}, {700, 90});
    Text* objText = UIFactory::CreateText(&objective->transform(), "objectiveText", "Deliver the load to the yard", 40);
    objText->GetComponent<RectTransform>()->Stretch(20, 8, 20, 8);

    // Minimap: the top camera's picture in a dark frame, the truck marked in its middle.
    Image* frame = UIFactory::CreatePanel(root, "minimapFrame", Vec4(0.05f, 0.07f, 0.1f, 0.9f));
    frame->GetComponent<RectTransform>()->Place({1, 1}, {-30, -30}, {330, 330});
    Image* map = UIFactory::CreateImage(&frame->transform(), "minimapImage");
    map->texture = minimap;
    map->GetComponent<RectTransform>()->Stretch(12, 12, 12, 12);
    Image* marker = UIFactory::CreateImage(&map->transform(), "minimapMarker", "arrow_up", Vec4(1.0f, 0.85f, 0.1f, 1.0f));
    marker->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {36, 36});

    // Speedometer with needle and reading, and a fuel ring beside it.
    Image* gauge = UIFactory::CreateImage(root, "speedGauge", "gauge");
    gauge->GetComponent<RectTransform>()->Place({0, 0}, {40, 40}, {300, 300});
    Image* needle = UIFactory::CreateImage(&gauge->transform(), "speedNeedle", "needle");
    RectTransform* nrt = needle->GetComponent<RectTransform>();
    nrt->Place({0.5f, 0.5f}, {0, 0}, {24, 120});
    nrt->pivot = Vec2(0.5f, 0.125f);
    Text* speed = UIFactory::CreateText(&gauge->transform(), "speedText", "54", 54);
    speed->bold = true;
    speed->GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 40}, {200, 70});
    Text* unit = UIFactory::CreateText(&gauge->transform(), "speedUnit", "km/h", 26);
    unit->GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 10}, {200, 36});
    Image* fuel = UIFactory::CreateFillImage(root, "fuelFill", "ring", FillMethod::Radial360, 0.65f,
                                             Vec4(0.2f, 0.85f, 0.3f, 1.0f));
    fuel->fillOrigin = Image::RadialTop;
    fuel->GetComponent<RectTransform>()->Place({0, 0}, {360, 60}, {120, 120});
    Text* fuelLabel = UIFactory::CreateText(&fuel->transform(), "fuelText", "FUEL", 24);
    fuelLabel->bold = true;

    // Pedals on the right, a plain horn button beside them.
    Button* brake = UIFactory::CreateButton(root, "BrakeBtn", "", Vec4(1.0f), {170, 140});
    brake->GetComponent<Image>()->SetSprite("pedal_brake");
    brake->GetComponent<Image>()->type = ImageType::Simple;
    brake->GetComponent<RectTransform>()->Place({1, 0}, {-240, 40}, {170, 140});
    Button* gas = UIFactory::CreateButton(root, "GasBtn", "", Vec4(1.0f), {120, 240});
    gas->GetComponent<Image>()->SetSprite("pedal_gas");
    gas->GetComponent<Image>()->type = ImageType::Simple;
    gas->GetComponent<RectTransform>()->Place({1, 0}, {-40, 40}, {120, 240});
    Button* horn = UIFactory::CreateButton(root, "HornBtnPress", "HORN", kHornColor, {220, 100});
    horn->GetComponent<RectTransform>()->Place({1, 0}, {-450, 50}, {220, 100});

    auto* meter = canvas->gameObject().AddComponent<DemoSpeedometer>();
    meter->reading = speed;
    meter->needle = &needle->transform();
    meter->fuel = fuel;
    return &canvas->gameObject();
}

}  // namespace haulage
