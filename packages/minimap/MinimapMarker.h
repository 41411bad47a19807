#pragma once
// A place shown on the minimap. It sits on the world object it marks; the map shows a copy
// of `graphic` for it, with `icon` in `iconColor` on the copy's "Icon" child (or on the
// copy itself). Hidden with its object, removed with it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <memory>

namespace haulage {

class GameObject;
class MinimapMap;
struct Sprite;

class MinimapMarker : public Component {
public:
    Ref<GameObject> graphic;  // template of the map graphic
    std::shared_ptr<const Sprite> icon;
    Vec4 iconColor{1.0f};
    Ref<MinimapMap> map;  // the scene's map when empty

    // The graphic's copy on the map, once shown.
    GameObject* shown() const { return shown_.get(); }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class MinimapMap;
    void Show();
    Ref<GameObject> shown_;
};

}  // namespace haulage
