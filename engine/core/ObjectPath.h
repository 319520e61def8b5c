#pragma once
// Object paths, the one way data names an object (scene references, event targets, cut-scene
// bindings): "." is the object itself, "View/CarryPosition" a child and its child, ".." the
// parent, and a path starting with "/" begins at a root object ("/House/Kitchen/Stove").

#include <functional>
#include <string_view>

namespace hc {

class GameObject;

// Finds the root object a "/Name/..." path starts at.
using RootLookup = std::function<GameObject*(std::string_view name)>;

// The root object of that name among the loaded scenes, the active scene first; null when none.
GameObject* FindLoadedRoot(std::string_view name);

// The object `path` names, read from `from` (which only a path starting with "/" may leave null);
// null when it names nothing. Inactive objects count.
GameObject* FindObjectByPath(GameObject* from, std::string_view path,
                             const RootLookup& root = FindLoadedRoot);

}  // namespace hc
