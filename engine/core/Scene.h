#pragma once
#include "engine/core/GameObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace haulage {

// The objects of one loaded scene. The engine holds the active scene and a scene of
// objects kept across loads (DontDestroyOnLoad).
class Scene {
public:
    Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    // Every object (roots and children) in creation order.
    std::vector<GameObject*> AllObjects() const;
    std::size_t objectCount() const { return objects_.size() - holes_; }

    // "Found in the scene": the first component of that type in the active
    // scene or among the kept objects; hidden objects only when asked.
    template <class T> static T* FindObjectOfType(bool includeInactive = false);
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

private:
    friend class Engine;
    friend class GameObject;
    void Add(std::unique_ptr<GameObject> o);
    // Leaves a hole, so that what follows keeps its place; the holes are closed up once
    // they are half of the list, so removing is constant time on average.
    std::unique_ptr<GameObject> Remove(GameObject* o);
    void CloseHoles();

    int buildIndex_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null: a hole
    std::size_t holes_ = 0;
};

// Lets a scene builder split its work across frames (a loading bar shows progress).
class SceneLoader {
public:
    void Slice(std::function<void()> work) { slices_.push_back(std::move(work)); }

private:
    friend class Engine;
    std::vector<std::function<void()>> slices_;
};
using SceneBuilder = std::function<void(SceneLoader&)>;

// What LoadSceneAsync hands back: progress 0..0.9 while building, 1 once active.
struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    static void Register(int buildIndex, std::string name, SceneBuilder builder);
    static void ClearRegistry();
    static bool IsRegistered(int buildIndex);
    static int BuildIndexOf(std::string_view name);  // -1 when unknown
    static int sceneCountInBuildSettings();
    // Replaces the active scene at the end of this frame.
    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    // Builds the scene in slices across frames while the current one keeps running.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene& GetActiveScene();
};

}  // namespace haulage
