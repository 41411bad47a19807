#pragma once
// The game's named icons and pictures, drawn procedurally into one texture (so icons and
// plain colours batch into few draw calls). Each picture is drawn the first time it is
// asked for, and all that are left when the texture itself is; the texture's version
// moves whenever pictures are added, so the renderer uploads it again. Mostly white,
// to be tinted by the image colour; coins, stars, gauges, wheels and the mode pictures
// carry their own colours. Names:
//   white, circle, ring, rounded (sliced), panel (sliced), outline (sliced),
//   button (sliced, bevelled), lock, tick, cross, arrow_left, arrow_right, arrow_up,
//   arrow_down, hand, coin, star, star_empty, gauge, needle (points up; pivot (0.5, 0.125)),
//   steering_wheel, pedal_gas, pedal_brake, pause, play, home, restart, gear,
//   mode_city, mode_jungle, mode_snow, mode_dessert, mode_offroad, mode_drift, mode_parking.
#include "engine/ui/Sprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace haulage {

class SpriteAtlas {
public:
    // Null (and one warning) for an unknown name.
    static std::shared_ptr<const Sprite> Get(std::string_view name);
    static bool Has(std::string_view name);
    static std::vector<std::string> Names();
    static std::shared_ptr<const Sprite> White();
    static std::shared_ptr<Texture2D> texture();
    // Registers an image made elsewhere under its name (a truck's picture).
    static void Add(std::shared_ptr<const Sprite> sprite);
};

}  // namespace haulage
