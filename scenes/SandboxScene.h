#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace hc {
class RectTransform;
class Scene;
class Text;
}  // namespace hc

namespace hc::scenes {

// The developer sandbox: a room with a floor, walls, a table and stairs up to a platform; a
// first-person capsule (WASD, the arrows or the left-half stick to walk, a drag on the right half
// to look); boxes to tap to pick up and tap again to throw; an agent walking from the floor up the
// stairs and back; a HUD line in the selected language and a button cycling the ten languages.
// It stays as a developer scene after the house exists.
inline constexpr const char* kSandboxSceneName = "Sandbox";
inline constexpr int kSandboxBuildIndex = 2;

void BuildSandbox(Scene& scene);

// UI helpers the sandboxes share. Pinned: a rectangle pinned to an anchor point of its parent,
// `size` large, its pivot at the same point. Label: a text filling its parent.
RectTransform* Pinned(std::string name, RectTransform* parent, Vector2 anchor, Vector2 offset,
                      Vector2 size);
Text* Label(RectTransform* parent, int size, TextAnchor alignment);
void RegisterSandboxScene();

}  // namespace hc::scenes
