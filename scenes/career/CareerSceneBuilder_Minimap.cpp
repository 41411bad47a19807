// The minimap's pictures: the City and the off-road country drawn from the road data (the
// streets and tracks, the lots, the river), north up. The map slides a picture under its
// window instead of filming the world again from above every frame. The off-road picture
// comes in the three looks of Jungle, Snow and Dessert (offroadMapImages, shown by mode).
#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "game/career/GameManager.h"
#include "game/frontend/MainMenuHandler.h"
#include "packages/minimap/MinimapMap.h"
#include "scenes/career/CareerEnvironment.h"
#include "scenes/career/CareerHud.h"
#include "scenes/career/CareerRoads.h"
#include "scenes/career/CareerSceneBuilder.h"

#include <cmath>

namespace haulage::career_detail {

namespace {

constexpr int kPicture = 512;
constexpr float kMetresAcross = 150.0f;  // of the world the window shows

// block is used for the city network only, so the black given for it in the off-road looks does
// not show.
struct MapLook {
    Vec4 ground, block, lot, park, road, water;
};

// Paints shapes given in world metres (x, z) into a texture it only borrows, which has to outlive
// it. Pixels are overwritten, not blended, so whatever is painted last lies on top.
class Painter {
public:
    Painter(Texture2D& t, Vec2 worldMin, Vec2 worldMax) : t_(t), min_(worldMin), max_(worldMax) {}

    Vec2 ToPixel(Vec2 w) const {
        // World z grows northward and pixel rows grow downward, hence the flip in y. With 512
        // pixels over -256 to 256 metres, (0, 256) lands at (256, 0), the middle of the top edge.
        return Vec2((w.x - min_.x) / (max_.x - min_.x) * t_.width, (max_.y - w.y) / (max_.y - min_.y) * t_.height);
    }
    float MetresPerPixel() const { return (max_.x - min_.x) / t_.width; }

    void Fill(const Vec4& c) {
        for (int y = 0; y < t_.height; ++y)
            for (int x = 0; x < t_.width; ++x) Put(x, y, c);
    }
    // A filled rectangle turned by yaw (degrees), as the lots are.
    void Rect(Vec2 centre, Vec2 size, float yaw, const Vec4& c) {
        // r is half the diagonal, so a square of that reach holds the lot at any yaw: 30 by 40
        // metres gives 25. Only pixels in that square are tested.
        const float a = glm::radians(yaw), r = 0.5f * glm::length(size);
        Vec2 lo = ToPixel(centre + Vec2(-r, r)), hi = ToPixel(centre + Vec2(r, -r));
        for (int y = std::max(0, int(lo.y)); y <= std::min(t_.height - 1, int(hi.y)); ++y)
            for (int x = std::max(0, int(lo.x)); x <= std::min(t_.width - 1, int(hi.x)); ++x) {
                Vec2 w = ToWorld(x, y) - centre;
                // Turns the offset back into the lot's own axes. At yaw 90 a pixel 10 metres along
                // +x gives lx 0 and lz 10, so it is checked against the lot's depth.
                float lx = w.x * std::cos(a) - w.y * std::sin(a);
                float lz = w.x * std::sin(a) + w.y * std::cos(a);
                if (std::abs(lx) <= size.x * 0.5f && std::abs(lz) <= size.y * 0.5f) Put(x, y, c);
            }
    }
    // A line of the given width in metres, stamped as discs.
    void Line(const std::vector<Vec2>& pts, bool closed, float width, const Vec4& c) {
        // Half the width in pixels: at 2 metres a pixel, a 10 metre road gets 2.5. The floor of
        // 0.8 is more than the 0.71 from a pixel's corner to its centre, so even the thinnest line
        // marks a pixel with every disc inside the picture.
        const float rad = std::max(0.8f, width * 0.5f / MetresPerPixel());
        const std::size_t n = pts.size();
        // An open line of n points has n - 1 pieces, a closed one n, the last running back to the
        // first. Adding on the left keeps an empty list from wrapping the unsigned count.
        for (std::size_t i = 0; i + (closed ? 0 : 1) < n; ++i) {
            Vec2 a = ToPixel(pts[i]), b = ToPixel(pts[(i + 1) % n]);
            // About two discs to a pixel, so that they overlap; at least one step, as two equal
            // points would otherwise divide by zero below.
            int steps = std::max(1, int(glm::length(b - a) * 2.0f));
            for (int k = 0; k <= steps; ++k) Disc(a + (b - a) * (float(k) / steps), rad, c);
        }
    }

private:
    Vec2 ToWorld(int x, int y) const {
        return Vec2(min_.x + (x + 0.5f) / t_.width * (max_.x - min_.x), max_.y - (y + 0.5f) / t_.height * (max_.y - min_.y));
    }
    void Disc(Vec2 p, float r, const Vec4& c) {
        for (int y = int(p.y - r); y <= int(p.y + r); ++y)
            for (int x = int(p.x - r); x <= int(p.x + r); ++x)
                if (x >= 0 && y >= 0 && x < t_.width && y < t_.height && glm::length(Vec2(x + 0.5f, y + 0.5f) - p) <= r)
                    Put(x, y, c);
    }
    void Put(int x, int y, const Vec4& c) {
        t_.SetPixel(x, y, std::uint8_t(c.x * 255), std::uint8_t(c.y * 255), std::uint8_t(c.z * 255), 255);
    }
    Texture2D& t_;
    Vec2 min_, max_;
};

std::unique_ptr<Texture2D> Draw(const CareerRoadNetwork& net, const MapLook& look, const std::string& name) {
    auto t = std::make_unique<Texture2D>(kPicture, kPicture, name);
    t->repeat = false;
    const Vec2 half = net.size * 0.5f;
    Painter p(*t, -half, half);
    p.Fill(look.ground);
    if (net.environment == "city") {
        // The built-up grid: blocks between the outer streets.
        float outer = 0.0f;
        for (const CareerRoad& r : net.roads)
            for (const Vec2& q : r.points) outer = std::max({outer, std::abs(q.x), std::abs(q.y)});
        // Reaches 30 metres past the farthest road coordinate on each side: an outer of 200 gives
        // a square of 460.
        p.Rect(Vec2(0.0f), Vec2(2.0f * outer + 60.0f), 0.0f, look.block);
    }
    // From here the order decides what shows: lots cover water, and roads cover both, so a road
    // over the river stays whole.
    for (const CareerWater& w : net.water) p.Line(w.points, false, w.width, look.water);
    for (const CareerPlace& pl : net.places) p.Rect(pl.position, pl.size, pl.yaw, pl.kind == "park" ? look.park : look.lot);
    for (const CareerRoad& r : net.roads) p.Line(r.points, r.closed, r.width, look.road);
    return t;
}

Image* Picture(Transform* parent, const char* name, Texture2D* texture, bool shown) {
    Image* img = UIFactory::CreateImage(parent, name);
    img->texture = texture;
    img->raycastTarget = false;
    img->GetComponent<RectTransform>()->Stretch();
    img->gameObject().SetActive(shown);
    return img;
}

}  // namespace

void BuildMinimapPictures(GameManager& gm, CareerHudParts& hud, const CareerRoadNetwork& city,
                          const CareerRoadNetwork& offroad) {
    MinimapMap* map = hud.minimap;
    RectTransform* window = hud.minimapWindow;
    // Leaving here does not touch offroadMapImages; if it is empty, ControllerObjects fills it
    // with plain tints.
    if (!map || !window || city.roads.empty() || offroad.roads.empty()) return;  // keep the live view
    const int mode = MainMenuHandler::selectedMode;
    const bool offroadMode = mode >= 2 && mode <= 4;
    const CareerRoadNetwork& net = offroadMode ? offroad : city;

    const MapLook cityLook{Rgb(110, 150, 90), Rgb(150, 148, 140), Rgb(196, 194, 186), Rgb(110, 165, 90), Rgb(55, 56, 62),
                           Rgb(60, 110, 170)};
    const MapLook looks[3] = {
        {Rgb(62, 110, 56), Rgb(0, 0, 0), Rgb(170, 170, 160), Rgb(0, 0, 0), Rgb(150, 118, 74), Rgb(55, 105, 165)},
        {Rgb(222, 228, 238), Rgb(0, 0, 0), Rgb(160, 165, 175), Rgb(0, 0, 0), Rgb(150, 150, 162), Rgb(90, 130, 180)},
        {Rgb(214, 184, 128), Rgb(0, 0, 0), Rgb(190, 180, 160), Rgb(0, 0, 0), Rgb(160, 118, 72), Rgb(60, 115, 170)},
    };
    const char* keys[3] = {"minimap jungle", "minimap snow", "minimap dessert"};

    // The picture slides and turns under the window; markers, needle and arrow stay on top.
    const float unitsPerMetre = window->sizeDelta.x / kMetresAcross;
    RectTransform* holder = UIFactory::CreateRect(&window->transform(), "Map Picture");
    holder->transform().SetSiblingIndex(0);
    holder->anchorMin = holder->anchorMax = holder->pivot = Vec2(0.5f);
    // Sized so that the window shows kMetresAcross of world: a window 300 units wide gives 2 units
    // a metre, and 1000 metres of ground become 2000 units.
    holder->sizeDelta = net.size * unitsPerMetre;
    Picture(&holder->transform(), "cityMapImage",
            CachedTexture("minimap city", [&] { return Draw(city, cityLook, "minimap city"); }), !offroadMode);
    gm.offroadMapImages.clear();
    for (int i = 0; i < 3; ++i) {
        Texture2D* tex = CachedTexture(keys[i], [&] { return Draw(offroad, looks[i], keys[i]); });
        gm.offroadMapImages.emplace_back(&Picture(&holder->transform(), ("offroadMapImages" + std::to_string(i)).c_str(), tex, false)->gameObject());
    }
    map->mapImage = holder;
    // The same bounds Draw maps to the picture's edges; with others, places on the map would not
    // match the picture.
    map->worldMin = -net.size * 0.5f;
    map->worldMax = net.size * 0.5f;
    map->mapCamera = nullptr;
    if (hud.mapCamera) hud.mapCamera->gameObject().SetActive(false);
    if (Transform* view = window->transform().Find("Map View")) view->gameObject().SetActive(false);
}

}  // namespace haulage::career_detail
