/*
 * Keeps a scene's objects in creation order and a table of scene builders by build index. Each
 * object carries its slot number, which Add, Remove and CloseHoles keep in step with the list, so
 * an object is found without a search. Loading by name turns the name into an index; a load
 * request is then only left in the engine's pendingLoad_, and nothing is built here.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <map>

namespace haulage {

Scene::~Scene() = default;

void Scene::Add(std::unique_ptr<GameObject> o) {
    o->scene_ = this;
    o->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(o));
}

std::unique_ptr<GameObject> Scene::Remove(GameObject* o) {
    std::unique_ptr<GameObject> out;
    std::size_t i = o->sceneIndex_;
    // The pointer is compared too, because an object of another scene may carry a slot number that
    // is valid here; such an object is left alone and null is returned.
    if (i < objects_.size() && objects_[i].get() == o) {
        out = std::move(objects_[i]);
        if (i + 1 == objects_.size()) {
            objects_.pop_back();
        } else {
            ++holes_;
            // With 100 slots the 64th hole closes them up (2 * 64 >= 100), with 200 slots the
            // 100th does; the floor of 64 keeps small lists from being packed again and again.
            if (holes_ >= 64 && 2 * holes_ >= objects_.size()) CloseHoles();
        }
    }
    return out;
}

void Scene::CloseHoles() {
    std::size_t k = 0;
    for (auto& o : objects_) {
        if (!o) continue;
        // Set before the move, which empties o. [A, hole, B] becomes [A, B] with B at slot 1;
        // before the first hole an entry moves onto itself, which unique_ptr allows.
        o->sceneIndex_ = k;
        objects_[k++] = std::move(o);
    }
    objects_.resize(k);
    holes_ = 0;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o && !o->transform().parent()) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size() - holes_);
    for (const auto& o : objects_)
        if (o) out.push_back(o.get());
    return out;
}

// --- Registry ------------------------------------------------------------------------

namespace {
struct Entry {
    std::string name;
    SceneBuilder builder;
};
std::map<int, Entry>& Registry() {
    static std::map<int, Entry> r;
    return r;
}
}  // namespace

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder) {
    Registry()[buildIndex] = Entry{std::move(name), std::move(builder)};
}

void SceneManager::ClearRegistry() { Registry().clear(); }

bool SceneManager::IsRegistered(int buildIndex) { return Registry().count(buildIndex) != 0; }

int SceneManager::BuildIndexOf(std::string_view name) {
    // The map runs in index order, so of two scenes with the same name the lower index wins.
    for (auto& [index, e] : Registry())
        if (e.name == name) return index;
    return -1;
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Registry().size()); }

namespace detail {
// The pointer leads into the registry and dies with ClearRegistry; name is left untouched when the
// index is unknown.
const SceneBuilder* FindBuilder(int index, std::string* name) {
    auto it = Registry().find(index);
    if (it == Registry().end()) return nullptr;
    if (name) *name = it->second.name;
    return &it->second.builder;
}
}  // namespace detail

Scene& SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }

void SceneManager::LoadScene(int buildIndex) {
    if (!IsRegistered(buildIndex)) {
        Log::Error("LoadScene: no scene with build index {}", buildIndex);
        return;
    }
    Engine& e = Engine::Current();
    // Replaces a request still waiting, so the last call in a frame wins.
    e.pendingLoad_ = std::make_unique<Engine::PendingLoad>();
    e.pendingLoad_->buildIndex = buildIndex;
}

void SceneManager::LoadScene(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("LoadScene: no scene named '{}'", name);
        return;
    }
    LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("LoadSceneAsync: no scene named '{}'", name);
        // The caller gets an operation even on failure, not null; no load holds it, so its isDone
        // stays false.
        return std::make_shared<AsyncOperation>();
    }
    return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
    auto op = std::make_shared<AsyncOperation>();
    if (!IsRegistered(index)) {
        Log::Error("LoadSceneAsync: no scene with build index {}", index);
        return op;
    }
    Engine& e = Engine::Current();
    e.pendingLoad_ = std::make_unique<Engine::PendingLoad>();
    e.pendingLoad_->buildIndex = index;
    e.pendingLoad_->async = true;
    e.pendingLoad_->op = op;
    return op;
}

}  // namespace haulage
