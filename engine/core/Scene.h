#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace hc {

// What one load may build: a scene file with every template it uses, one template instance, or
// one chain of clones made by Instantiate. Templates inside templates multiply (nine small files,
// each with ten instances of the next, would make 10^8 objects); the whole house is under 2 000.
inline constexpr int kMaxObjectsPerLoad = 50000;

// A loaded scene: a name, its build index and the root objects it owns.
class Scene {
 public:
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  int rootCount() const { return static_cast<int>(roots_.size()); }

 private:
  friend class GameObject;
  friend class Transform;
  friend class SceneManager;
  friend class Engine;
  friend struct Engine::State;
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

  std::string name_;
  int buildIndex_;
  bool loaded_ = true;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// The progress of LoadSceneAsync. The scene's data is ready (progress 0.9) one frame after the
// request; while allowSceneActivation is false the switch waits there. Activation replaces the
// scene at the end of a frame; then progress is 1 and isDone is true.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  Event<> completed;

 private:
  friend class SceneManager;
  friend class Engine;
  int sceneIndex_ = -1;
  int frameRequested_ = 0;
  float progress_ = 0.f;
  bool done_ = false;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  // Scenes are made by builder functions registered under a name and a build index. A builder
  // runs with its scene active, so the objects it creates land there; their Awake and OnEnable run
  // once the builder has returned, in hierarchy order.
  static void RegisterScene(std::string name, int buildIndex, Builder builder);
  static int sceneCountInBuildSettings();

  // Replaces the active scene: every object not marked DontDestroyOnLoad is destroyed. Called
  // during a frame the switch happens at that frame's end, and the last call of the frame wins;
  // between frames, at once. A call made while a scene is being replaced or an object destroyed
  // (from OnDestroy, a builder, Awake) waits for the end of the next frame. Once the game is
  // quitting, loads are refused with a warning. An unknown name or index logs an error and
  // changes nothing.
  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

  static Scene& GetActiveScene();
  static int
  sceneCount();  // loaded scenes, the DontDestroyOnLoad scene included when it has objects
  static Scene* GetSceneAt(int index);

  // Raised after a scene's objects have had Awake and OnEnable.
  static inline Event<Scene&> sceneLoaded;
  // Raised when a scene's objects have been destroyed.
  static inline Event<const std::string&> sceneUnloaded;
};

// Moves an object (its root, when it has a parent) to the scene that survives scene loads.
void DontDestroyOnLoad(GameObject* object);

// Clones an object tree. With a parent the clone keeps the original's local pose under it
// (or its world pose when instantiateInWorldSpace); without one it gets the original's world pose.
// References and data-wired event calls a component holds into the cloned tree are pointed at
// the copies (its field table, and RemapRefs for what a table does not list); event listeners
// added in code stay with the original. The cost follows the size of the cloned tree.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool instantiateInWorldSpace = false);
GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);

template <typename T>
T* Instantiate(const T* original, Transform* parent = nullptr,
               bool instantiateInWorldSpace = false);
template <typename T>
T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation,
               Transform* parent = nullptr);

namespace detail {
void ForEachLoadedObject(bool includeInactive, const std::function<bool(GameObject&)>& fn);
Component* MatchingComponent(const Component* original, GameObject* clone);
}  // namespace detail

// The first component of type T on an object of the loaded scenes (active objects only unless
// includeInactive), in hierarchy order; null when there is none.
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  detail::ForEachLoadedObject(includeInactive, [&](GameObject& g) {
    found = g.GetComponent<T>();
    return found == nullptr;
  });
  return found;
}

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  detail::ForEachLoadedObject(includeInactive, [&](GameObject& g) {
    for (T* t : g.GetComponents<T>()) out.push_back(t);
    return true;
  });
  return out;
}

template <typename T>
T* Instantiate(const T* original, Transform* parent, bool instantiateInWorldSpace) {
  if (!original) return nullptr;
  GameObject* g = Instantiate(original->gameObject(), parent, instantiateInWorldSpace);
  return g ? static_cast<T*>(detail::MatchingComponent(original, g)) : nullptr;
}

template <typename T>
T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation,
               Transform* parent) {
  if (!original) return nullptr;
  GameObject* g = Instantiate(original->gameObject(), position, rotation, parent);
  return g ? static_cast<T*>(detail::MatchingComponent(original, g)) : nullptr;
}

}  // namespace hc
