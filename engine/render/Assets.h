#pragma once
// Meshes, materials and textures belong to the scene that made them and are freed with
// it (a scene's resources live as long as the scene). Scene builders write
//     Material* paint = Assets::Create<Material>(ShaderKind::Lit, Vec4(1, 0, 0, 1));
// and components keep Ref<> to them, which read null once the scene is gone. Things
// every scene shares (a font atlas, a cached noise texture) go to CreatePersistent.
#include "engine/core/Object.h"

#include <memory>
#include <utility>

namespace haulage {

class Assets {
public:
    template <class T, class... A> static T* Create(A&&... args) {
        return Adopt(std::make_unique<T>(std::forward<A>(args)...));
    }
    template <class T> static T* Adopt(std::unique_ptr<T> object) {
        T* raw = object.get();
        Keep(std::unique_ptr<Object>(std::move(object)), false);
        return raw;
    }
    template <class T, class... A> static T* CreatePersistent(A&&... args) {
        return AdoptPersistent(std::make_unique<T>(std::forward<A>(args)...));
    }
    template <class T> static T* AdoptPersistent(std::unique_ptr<T> object) {
        T* raw = object.get();
        Keep(std::unique_ptr<Object>(std::move(object)), true);
        return raw;
    }
    // How many resources the scene being built (or else the active scene) holds.
    static std::size_t CountInCurrentScene();

private:
    static void Keep(std::unique_ptr<Object> object, bool persistent);
};

}  // namespace haulage
