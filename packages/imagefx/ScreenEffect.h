#pragma once
// Base of the camera image effects: a full-screen overlay drawn over the 3D view and under
// the game's own interface, shown while the component is enabled and hidden while it is
// not. The overlay is made when the component wakes: a tint and a layer of moving
// particles from a texture drawn in code, scrolled every frame.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>

namespace haulage {

class GameObject;
class Image;
class Texture2D;

class ScreenEffect : public Component {
public:
    int sortingOrder = -50;  // below the game's canvases (0 and up)
    Vec2 scrollSpeed{0.0f, 1.0f};  // texture repeats per second
    float tiles = 2.0f;            // repeats of the texture across the screen height

    // Whether the overlay is on screen now.
    bool showing() const;
    GameObject* overlay() const { return overlay_.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    ScreenEffect() = default;
    ScreenEffect(const ScreenEffect&) = default;
    virtual const char* OverlayName() const = 0;
    virtual Vec4 TintColor() const = 0;
    // Draws the particle layer into a transparent texture.
    virtual void Paint(Texture2D& texture) const = 0;
    virtual Vec2 Sway(float time) const { return Vec2(0.0f); }

    // A small deterministic generator: effects must not use up the game's random numbers.
    static std::uint32_t NextRandom(std::uint32_t& state);

private:
    void Build();
    Ref<GameObject> overlay_;
    Ref<Image> particles_;
    Vec2 offset_{0.0f};
};

}  // namespace haulage
