#pragma once
// The truck looks the garage sells, shared by the menu's show trucks and the gameplay
// trucks: the paint and rim textures, the two materials every truck's cab paint and rims
// are drawn with (so that what the garage puts on them shows in every scene), and the
// front, prop and top parts as meshes.
//
// A scene that wants the player's truck as dressed in the garage:
//     GameObject* truck = TruckModel::Build(look, parent, "PlayerTruck");
//     TruckLooks::Dress(truck);  // shared materials, the parts, TruckGameplayCustomized
#include "engine/core/Core.h"

#include <string>
#include <vector>

namespace haulage {

class Material;
class Texture2D;
class TruckGameplayCustomized;

class TruckLooks {
public:
    static constexpr int paintCount = 6, rimCount = 10, frontCount = 5, propCount = 6, topCount = 4;

    // Live as long as the app (they carry the equipped look from the menu into gameplay).
    static Material* BodyMaterial();
    static Material* RimMaterial();
    static Texture2D* PaintTexture(int index);
    static Texture2D* RimTexture(int index);
    static std::vector<Texture2D*> PaintTextures();
    static std::vector<Texture2D*> RimTextures();

    // Shown names, for the shop's cards.
    static std::string PaintName(int index);
    static std::string RimName(int index);
    static std::string FrontName(int index);
    static std::string PropName(int index);
    static std::string TopName(int index);

    // Puts the shared paint and rim materials on a TruckModel truck (its cab paint and
    // every wheel's rim).
    static void UseSharedMaterials(GameObject* truck);

    struct Parts {
        std::vector<GameObject*> fronts, props, tops;  // item 0 is the stock truck: nothing added
    };
    // Every front, prop and top as a child object of `parent`, laid out for a TruckModel
    // truck standing at the parent's origin; all hidden but item 0 of each.
    static Parts BuildParts(Transform* parent);

    // Shared materials, the parts and a TruckGameplayCustomized that shows the equipped ones.
    static TruckGameplayCustomized* Dress(GameObject* truck);
};

}  // namespace haulage
