// Fuel: the truck's fuel bar and litres on the dashboard (the package's bar, so it shows and
// hides with the gauges), the tanker-filling gauge, and the filling-station panel of the
// low-fuel level.
#include "game/career/GameManager.h"
#include "game/career/NeedleWorking.h"
#include "packages/vehicle/RigDashboard.h"
#include "scenes/career/CareerHud.h"
#include "scenes/career/CareerHudWidgets.h"

namespace haulage::career_hud {

namespace {

// The bar itself is not built here: the gauge the dashboard already has is renamed and handed to
// gm, and only the litres text is added. With no dashboard or no fuel gauge it returns at once,
// and gm.fuelFillerBar and gm.fuelValueText keep whatever they held.
void FuelBar(GameManager& gm, CareerHudParts& parts) {
    RigDashboard* dash = parts.rig.dashboard;
    Image* gauge = dash ? dash->fuelGauge.get() : nullptr;
    if (!gauge) return;
    gauge->gameObject().name = "fuelFillerBar";
    gm.fuelFillerBar = gauge;
    Transform* bar = gauge->transform().parent();
    RT(&bar->gameObject())->sizeDelta = {340.0f, 40.0f};
    // The caption is looked up by its object name and may be missing, but an object called
    // FuelLabel must carry a Text, since t is used unchecked.
    if (Transform* label = bar->Find("FuelLabel")) {
        auto* t = label->gameObject().GetComponent<Text>();
        t->alignment = TextAnchor::MiddleLeft;
        t->fontSize = 24.0f;
        RT(t)->Stretch(14.0f, 0.0f, 0.0f, 0.0f);
    }
    gm.fuelValueText = Label(bar, "fuelValueText", "100 Ltr", 24.0f, {1.0f, 0.5f}, {-14.0f, 0.0f}, {150.0f, 36.0f},
                             kWhite, TextAnchor::MiddleRight);
}

void TankerGauge(GameManager& gm, Transform* canvas) {
    Image* card = Card(canvas, "oilTrailerFuelTankUI", {460.0f, 520.0f}, {0.0f, 20.0f});
    // Re-anchors the card to the middle of the canvas's right edge, 60 units in, overriding the
    // position given to Card.
    RT(card)->Place({1.0f, 0.5f}, {-60.0f, 20.0f}, {460.0f, 520.0f});
    Transform* c = T(card);
    Label(c, "Tanker Title", "FILLING TANKER", 40.0f, {0.5f, 1.0f}, {0.0f, -30.0f}, {420.0f, 60.0f}, kGold);
    Image* track = Pic(c, "Gauge Track", "ring", Vec4(1.0f, 1.0f, 1.0f, 0.15f), {0.5f, 0.5f}, {0.0f, -20.0f},
                       {300.0f, 300.0f});
    track->preserveAspect = false;
    Image* fill = UIFactory::CreateFillImage(c, "oilCircleFiller", "ring", FillMethod::Radial360, 0.0f, kOrange);
    fill->raycastTarget = false;
    fill->fillOrigin = Image::RadialTop;
    // Same anchor, offset and size as the track, so the orange arc sweeps exactly over the faint
    // ring; move or resize the two together.
    RT(fill)->Place({0.5f, 0.5f}, {0.0f, -20.0f}, {300.0f, 300.0f});
    gm.oilCircleFiller = fill;
    gm.oilFillingValue = Label(c, "oilFillingValue", "0 %", 72.0f, {0.5f, 0.5f}, {0.0f, -10.0f}, {260.0f, 100.0f});
    // The capacity is fixed text, not read from a game value, so a change to the tanker's size has
    // to be made here too.
    Label(c, "Tanker Capacity", "OF 1000 L", 24.0f, {0.5f, 0.5f}, {0.0f, -70.0f}, {260.0f, 36.0f}, kMuted);
    card->gameObject().SetActive(false);
    gm.oilTrailerFuelTankUI = &card->gameObject();
}

void FillingStation(GameManager& gm, Transform* canvas) {
    Image* card = Card(canvas, "truckFuelNotifyPannel", {900.0f, 560.0f}, {0.0f, 20.0f});
    Transform* c = T(card);
    Label(c, "Station Title", "FILLING STATION", 60.0f, {0.5f, 1.0f}, {0.0f, -46.0f}, {820.0f, 80.0f}, kGold);
    Label(c, "Station Hint", "Your truck is running low on fuel.", 34.0f, {0.5f, 1.0f}, {0.0f, -130.0f},
          {820.0f, 50.0f}, kMuted);
    // A pump dial, its needle swinging while the panel waits.
    Image* dial = Pic(c, "Pump Gauge", "gauge", kWhite, {0.5f, 0.5f}, {0.0f, -10.0f}, {190.0f, 190.0f});
    Image* needle = Pic(T(dial), "Pump Needle", "needle", kRed, {0.5f, 0.5f}, {0.0f, 0.0f}, {18.0f, 150.0f});
    // The needle is 150 tall, so a pivot at 0.125 lies 18.75 units above its lower end. The zero
    // offset on the next line puts that point on the dial's centre, and the needle turns about it.
    RT(needle)->pivot = {0.5f, 0.125f};
    RT(needle)->anchoredPosition = {0.0f, 0.0f};
    needle->transform().SetLocalEulerAngles({0.0f, 0.0f, 40.0f});
    dial->gameObject().AddComponent<NeedleWorking>()->needleParent = &needle->transform();
    Button* fill = TextButton(c, "OilTankHasFUll", "FILL FUEL", kGo, {0.5f, 0.0f}, {0.0f, 44.0f}, {380.0f, 120.0f});
    fill->onClick.AddListener(&gm, &GameManager::OilTankHasFUll);
    card->gameObject().SetActive(false);
    gm.truckFuelNotifyPannel = &card->gameObject();
}

}  // namespace

// The dashboard and parts.panelCanvas must exist before this runs. Both panels are left inactive,
// so they appear only when the objects stored in gm are activated.
void BuildFuelUi(GameManager& gm, CareerHudParts& parts) {
    FuelBar(gm, parts);
    Transform* canvas = T(parts.panelCanvas);
    TankerGauge(gm, canvas);
    FillingStation(gm, canvas);
}

}  // namespace haulage::career_hud
