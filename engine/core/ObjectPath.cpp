/*
 * Turns a textual path into a game object by walking the transform hierarchy one segment at a
 * time. A leading slash first picks a starting root through the lookup; the remaining segments
 * then step to a child or parent until the path ends or a step fails.
 */
#include "engine/core/ObjectPath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace hc {

GameObject* FindLoadedRoot(std::string_view name) {
  Scene& active = SceneManager::GetActiveScene();
  for (GameObject* r : active.GetRootGameObjects())
    if (r->name == name) return r;
  for (int i = 0; i < SceneManager::sceneCount(); ++i) {
    Scene* scene = SceneManager::GetSceneAt(i);
    if (!scene || scene == &active) continue;
    for (GameObject* r : scene->GetRootGameObjects())
      if (r->name == name) return r;
  }
  return nullptr;
}

GameObject* FindObjectByPath(GameObject* from, std::string_view path, const RootLookup& root) {
  std::string_view rest = path;
  GameObject* at = from;
  if (!rest.empty() && rest.front() == '/') {
    rest.remove_prefix(1);
    const size_t slash = rest.find('/');
    // For "/House/Kitchen" this looks up "House" and leaves "Kitchen" for the loop; an empty
    // lookup function makes the path fail.
    at = root ? root(rest.substr(0, slash)) : nullptr;
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  }
  while (!rest.empty() && at) {
    const size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    if (part == "." || part.empty()) continue;
    if (part == "..") {
      Transform* parent = at->transform()->parent();
      // Stepping above a root gives null, which ends the loop and fails the whole path.
      at = parent ? parent->gameObject() : nullptr;
      continue;
    }
    Transform* child = at->transform()->Find(part);
    at = child ? child->gameObject() : nullptr;
  }
  return at;
}

}  // namespace hc
