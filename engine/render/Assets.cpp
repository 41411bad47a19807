#include "engine/render/Assets.h"

#include "engine/core/Core.h"

#include <vector>

namespace haulage {
namespace {

// Owns a scene's resources; sits on a hidden object of that scene, so the scene's
// teardown frees them after every component that used them is gone.
class AssetHolder final : public Component {
public:
    AssetHolder() = default;
    AssetHolder(const AssetHolder&) = delete;
    std::vector<std::unique_ptr<Object>> owned;
};

Ref<AssetHolder> g_scene;
Ref<AssetHolder> g_persistent;

AssetHolder* MakeHolder(const char* name) {
    GameObject* o = GameObject::Create(name);
    auto* h = o->AddComponent<AssetHolder>();
    o->SetActive(false);
    return h;
}

// The holder of the scene that GameObject::Create would put a new object in: while a
// scene is being built that is the new scene (neither the active nor the kept one).
AssetHolder* CurrentHolder(bool create) {
    Engine& e = Engine::Current();
    AssetHolder* h = g_scene.get();
    if (h) {
        const Scene* s = h->gameObject().scene();
        bool ok = e.building() ? (s != &e.activeScene() && s != &e.keptScene()) : (s == &e.activeScene());
        if (!ok || h->gameObject().destroyPending()) h = nullptr;
    }
    if (!h && create) {
        h = MakeHolder("Scene Assets");
        g_scene = h;
    }
    return h;
}

}  // namespace

void Assets::Keep(std::unique_ptr<Object> object, bool persistent) {
    if (persistent) {
        AssetHolder* h = g_persistent.get();
        if (!h || h->gameObject().destroyPending()) {
            h = MakeHolder("Persistent Assets");
            DontDestroyOnLoad(&h->gameObject());
            g_persistent = h;
        }
        h->owned.push_back(std::move(object));
        return;
    }
    CurrentHolder(true)->owned.push_back(std::move(object));
}

std::size_t Assets::CountInCurrentScene() {
    AssetHolder* h = CurrentHolder(false);
    return h ? h->owned.size() : 0;
}

}  // namespace haulage
