// The cutscenes: each is a hidden object with a timeline (its length is the cutscene's),
// a camera flown by the timeline, and a subtitle that types a phrase at each of the
// timeline's cues. Showing the object plays it.
#include "engine/anim/TimelinePlayer.h"
#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/career/CareerLevelData.h"
#include "game/career/CutSceneEvent.h"
#include "game/career/GameManager.h"
#include "game/career/TypingScriptCutScene.h"
#include "scenes/career/CareerRoads.h"
#include "scenes/career/CareerSceneBuilder.h"

#include <cmath>
#include <string>

namespace haulage::career_detail {

namespace {

// A look from `eye` at `at`.
Quat LookAt(const Vec3& eye, const Vec3& at) {
    // Yaw 0 faces +Z and a positive pitch tilts the view down, hence the minus sign. With the eye
    // 10 up and 10 behind the target along Z, d is (0, -10, 10), which gives yaw 0 and pitch 45.
    Vec3 d = at - eye;
    float yaw = glm::degrees(std::atan2(d.x, d.z));
    float pitch = -glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)));
    return Euler(pitch, yaw, 0.0f);
}

// One camera key: `time` seconds into the cutscene the camera stands at `eye` and looks at `at`.
// Lists of shots run in rising time from 0, because CutScene takes the first one as the opening
// pose.
struct Shot {
    float time;
    Vec3 eye;
    Vec3 at;
};

// The timeline is handed back along with the root so that a caller can still add tracks of its
// own, as the gate scene does for the two leaves.
struct CutSceneParts {
    GameObject* root;
    TimelinePlayer* timeline;
    Transform* camera;
};

// Everything hangs under one root, so switching that root on or off takes the camera, bars,
// subtitle and timeline with it. `seconds` sets the timeline's length apart from the shots, so the
// last shot should carry the same time or the camera stops early or is cut short.
CutSceneParts CutScene(const std::string& name, float seconds, const std::vector<Shot>& shots,
                       const std::vector<std::string>& phrases) {
    GameObject* cs = GameObject::Create(name);
    auto* tl = cs->AddComponent<TimelinePlayer>();
    tl->duration = seconds;
    GameObject* camObject = GameObject::Create("Cutscene Camera", &cs->transform());
    auto* cam = camObject->AddComponent<Camera>();
    cam->depth = 5.0f;
    cam->fieldOfView = 50.0f;
    cam->farClipPlane = 1400.0f;
    TransformTrack& track = tl->AddTransformTrack(&camObject->transform());
    for (const Shot& s : shots) track.Key(s.time, s.eye, LookAt(s.eye, s.at), Ease::InOutSine);
    // Puts the camera in its opening pose at once, rather than leaving it at the origin until the
    // timeline first moves it.
    if (!shots.empty()) camObject->transform().SetPositionAndRotation(shots.front().eye, LookAt(shots.front().eye, shots.front().at));

    // Letterbox bars and the subtitle.
    Canvas* canvas = UIFactory::CreateCanvas(name + " Subtitles", 40);
    canvas->transform().SetParent(&cs->transform());
    Transform* c = &canvas->transform();
    // 0 is the top bar, 1 the bottom one. Both anchors and the pivot lie on the same screen edge,
    // so the bar spans the full width and its 90 units of height grow inward from that edge.
    for (int i = 0; i < 2; ++i) {
        Image* bar = UIFactory::CreateImage(c, i ? "Bar Bottom" : "Bar Top", {}, Vec4(0.0f, 0.0f, 0.0f, 1.0f));
        bar->raycastTarget = false;
        RectTransform* rt = bar->GetComponent<RectTransform>();
        rt->SetAnchors(Vec2(0.0f, i ? 0.0f : 1.0f), Vec2(1.0f, i ? 0.0f : 1.0f));
        rt->pivot = Vec2(0.5f, i ? 0.0f : 1.0f);
        rt->anchoredPosition = Vec2(0.0f);
        rt->sizeDelta = Vec2(0.0f, 90.0f);
        rt->ignoreSafeArea = true;
    }
    Text* text = UIFactory::CreateText(c, "Subtitle", "", 38.0f, TextAnchor::MiddleCenter);
    RectTransform* tr = text->GetComponent<RectTransform>();
    tr->SetAnchors(Vec2(0.0f, 0.0f), Vec2(1.0f, 0.0f));
    tr->pivot = Vec2(0.5f, 0.0f);
    tr->anchoredPosition = Vec2(0.0f, 8.0f);
    // The text is stretched between the side edges, so -120 leaves 60 units free on each side. It
    // spans 8 to 84 units above the bottom edge, which keeps it inside the 90-unit bar.
    tr->sizeDelta = Vec2(-120.0f, 76.0f);
    auto* typing = text->gameObject().AddComponent<TypingScriptCutScene>();
    typing->chatText = text;
    typing->delayInTextTyping = 0.035f;
    typing->Description_Phrases = phrases;
    auto* ev = cs->AddComponent<CutSceneEvent>();
    ev->typingScriptCutScene = typing;
    // The first phrase types as the subtitle starts; the timeline cues the others.
    const float gap = seconds / static_cast<float>(std::max<std::size_t>(phrases.size(), 1));
    // Phrases share the length equally: 7 seconds and three phrases give cues at about 2.33 and
    // 4.67. Counting starts at 1 because phrase 0 needs no cue, and the floor of one phrase keeps
    // the division valid for an empty list.
    for (std::size_t i = 1; i < phrases.size(); ++i) tl->AddEvent(gap * i, [ev] { ev->CurPhraseIncrement(); });
    // Switched off only after everything is attached and wired, so that showing the root later
    // finds a complete cutscene.
    cs->SetActive(false);
    return {cs, tl, &camObject->transform()};
}

Vec3 At(Vec2 p, float y = 0.0f) { return Vec3(p.x, y, p.y); }

// `index` counts from 0, so level 1 of a mode is index 0. The result points into `levels` and
// holds only while that vector is unchanged; it is null when the level is absent, which PointOr
// and PoseOr accept.
const CareerLevelData* Level(const std::vector<CareerLevelData>& levels, int mode, int index) {
    for (const CareerLevelData& l : levels)
        if (l.mode == mode && l.levelIndex == index) return &l;
    return nullptr;
}

// A point of a level, or a place's centre when the level has no such point.
Vec3 PointOr(const CareerLevelData* l, int point, const CareerRoadNetwork& net, const char* place) {
    // The range check also takes in a negative point, which the off-road scenes pass for a level
    // with an empty point list. The fallbacks run from the level's point to the named place and
    // then to the world origin.
    if (l && point >= 0 && point < static_cast<int>(l->points.size())) return l->points[point].position;
    if (const CareerPlace* p = net.FindPlace(place)) return At(p->position);
    return Vec3(0.0f);
}

// Prefers the first pose stored with the level's first point, and otherwise uses that point itself
// or the place, by way of PointOr.
Vec3 PoseOr(const CareerLevelData* l, const CareerRoadNetwork& net, const char* place) {
    if (l && !l->points.empty() && !l->points[0].poses.empty()) return l->points[0].poses[0].position;
    return PointOr(l, 0, net, place);
}

// A slow half orbit round a spot.
std::vector<Shot> Orbit(const Vec3& c, float radius, float height, float seconds, float fromDeg, float toDeg) {
    std::vector<Shot> shots;
    for (int i = 0; i <= 4; ++i) {
        // Five keys split the arc and the time into four equal parts: 200 to 330 degrees in 8
        // seconds gives a key every 2 seconds and 32.5 degrees. Angle 0 puts the camera on the +Z
        // side of the centre, and the view aims 1.5 above it.
        float a = glm::radians(fromDeg + (toDeg - fromDeg) * i / 4.0f);
        shots.push_back({seconds * i / 4.0f, c + Vec3(std::sin(a) * radius, height, std::cos(a) * radius), c + Vec3(0, 1.5f, 0)});
    }
    return shots;
}

}  // namespace

// Fills the cutscene lists of `gm`. The order of the push_back calls fixes each scene's index in
// its list, so a new scene belongs at the end. The gate leaves in `gm` must be set beforehand, or
// the gate scene plays without moving them.
void BuildCutScenes(GameManager& gm, const CareerRoadNetwork& city, const CareerRoadNetwork& offroad,
                    const std::vector<CareerLevelData>& levels, const Kit&) {
    GameObject* holder = GameObject::Create("Cut Scenes");
    auto keep = [&](CutSceneParts p) {
        p.root->transform().SetParent(&holder->transform());
        return Ref<GameObject>(p.root);
    };

    // City level 1: the depot at dawn, then the gate of the police station opening.
    {
        const CareerLevelData* l = Level(levels, 1, 0);
        Vec3 start = PointOr(l, 0, city, "Truck Depot");
        gm.level1ScenesCityMode.push_back(keep(CutScene("level1ScenesCityMode0", 7.0f,
            {{0.0f, start + Vec3(-40, 30, -40), start}, {7.0f, start + Vec3(-12, 6, -16), start}},
            {"Another day at the depot.", "The oil tanker is waiting for you.", "Drive carefully!"})));

        Vec3 gate = city.features.empty() ? Vec3(168, 0, 75) : Vec3(0.0f);
        // When several features are gates, the last one in the list is used.
        for (const CareerPlace& f : city.features)
            if (f.kind == "gate") gate = At(f.position);
        // The camera closes in for 3 seconds while the gate is shut, then moves up to it as the
        // aim shifts 40 along +X, through the opening. The leaves below are keyed to the same
        // 3-second mark, so the two timings must be changed together.
        CutSceneParts cs = CutScene("level1ScenesCityMode1", 8.0f,
            {{0.0f, gate + Vec3(-40, 12, -30), gate}, {3.0f, gate + Vec3(-22, 6, -12), gate},
             {8.0f, gate + Vec3(-12, 4, 0), gate + Vec3(40, 0, 0)}},
            {"Police Station: tanker inspection.", "The gates are opening...", "Drive in to the inspection point."});
        // The leaves swing inward; the script then swaps them for the open pair.
        for (Ref<GameObject>* leaf : {&gm.leftGateClose, &gm.rightGateClose}) {
            if (!*leaf) continue;
            Transform& t = (*leaf)->transform();
            const bool left = leaf == &gm.leftGateClose;
            TransformTrack& tr = cs.timeline->AddTransformTrack(&t);
            // Two equal keys hold the leaf still for the first 3 seconds; with only the first one
            // it would start turning at once.
            tr.Key(0.0f, t.position(), t.rotation());
            tr.Key(3.0f, t.position(), t.rotation());
            // The end rotation is absolute, not added to the leaf's present one, and the position
            // stays the same, so the leaf turns about its own origin.
            tr.Key(6.0f, t.position(), Euler(0.0f, left ? 90.0f : -90.0f, 0.0f), Ease::InOutSine);
        }
        gm.level1ScenesCityMode.push_back(keep(cs));
    }
    // City level 2: the tanker waiting at the start.
    {
        const CareerLevelData* l = Level(levels, 1, 1);
        Vec3 tanker = PoseOr(l, city, "Truck Depot");
        gm.level2ScenesCityMode.push_back(keep(CutScene("level2ScenesCityMode0", 8.0f, Orbit(tanker, 18.0f, 5.0f, 8.0f, 200.0f, 330.0f),
            {"Your oil tanker is ready.", "Back up the truck and couple it.", "Then head for the filling station."})));
        gm.level2ScenesCityMode.push_back(keep(CutScene("level2ScenesCityMode1", 6.0f, Orbit(tanker, 16.0f, 6.0f, 6.0f, 0.0f, 90.0f),
            {"Well done, driver."})));
    }
    // City level 3: arriving at the petrol station, and the delivery.
    {
        const CareerLevelData* l = Level(levels, 1, 2);
        // Points count from 0, so these are the level's fourth and fifth. Should the level lack
        // them, both scenes circle the petrol station's centre.
        Vec3 arrive = PointOr(l, 3, city, "Petrol Station");
        Vec3 deliver = PointOr(l, 4, city, "Petrol Station");
        gm.level3ScenesCityMode.push_back(keep(CutScene("level3ScenesCityMode0", 7.0f, Orbit(arrive, 24.0f, 9.0f, 7.0f, 120.0f, 200.0f),
            {"The petrol station is just ahead.", "They are running low on fuel."})));
        gm.level3ScenesCityMode.push_back(keep(CutScene("level3ScenesCityMode1", 8.0f, Orbit(deliver, 20.0f, 7.0f, 8.0f, 40.0f, 150.0f),
            {"Tanker delivered on time.", "The station owner thanks you.", "Now unhitch the tanker."})));
    }
    // The off-road modes: the final scene of level 1, and the first scene of level 3.
    auto offroadPair = [&](int mode, const char* prefix, std::vector<Ref<GameObject>>& list) {
        const CareerLevelData* first = Level(levels, mode, 0);
        const CareerLevelData* third = Level(levels, mode, 2);
        // An empty point list gives -1 here, which PointOr turns into the lumber camp; a missing
        // level passes 0 and ends up there too.
        Vec3 end = PointOr(first, first ? static_cast<int>(first->points.size()) - 1 : 0, offroad, "Lumber Camp");
        Vec3 camp = PoseOr(third, offroad, "Base Camp");
        list.push_back(keep(CutScene(std::string(prefix) + "0", 9.0f,
            {{0.0f, end + Vec3(-30, 14, -30), end}, {4.5f, end + Vec3(10, 8, -26), end}, {9.0f, end + Vec3(30, 30, 10), end}},
            {"You made it through the wild.", "Your driving partner is on board.", "The camp cheers your arrival!"})));
        list.push_back(keep(CutScene(std::string(prefix) + "1", 8.0f, Orbit(camp, 26.0f, 10.0f, 8.0f, 160.0f, 280.0f),
            {"The lumber camp needs wood.", "A trailer of logs stands ready.", "Hitch it up and drive on."})));
    };
    // Both modes use the same off-road network and the same texts, so their scenes differ only as
    // far as their level points do.
    offroadPair(2, "offroadModeCutScenes", gm.offroadModeCutScenes);
    offroadPair(3, "snowModeCutScenes", gm.snowModeCutScenes);
}

}  // namespace haulage::career_detail
