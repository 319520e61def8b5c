/*
 * Holds the table of known scenes and registers them: rows with a file get a loader, while the
 * sandbox registers its own C++ builder.
 */
#include "scenes/SceneList.h"

#include "engine/core/Scene.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/scene/SceneFile.h"
#include "game/GameComponents.h"
#include "scenes/SandboxScene.h"

namespace hc::scenes {

// The order matters, as StartScene returns the first row.
const std::vector<SceneInfo>& SceneList() {
  static const std::vector<SceneInfo> list = {
      {"Home", 0, "scenes/Home.json"},
      {"Game", 1, "scenes/Game.json"},
      {kSandboxSceneName, kSandboxBuildIndex, nullptr},
  };
  return list;
}

// The game opens on the home screen (build index 0); the sandbox is reached with --scene Sandbox.
const SceneInfo& StartScene() { return SceneList().front(); }

const SceneInfo* FindScene(std::string_view name) {
  for (const SceneInfo& s : SceneList())
    if (name == s.name) return &s;
  return nullptr;
}

void RegisterScenes() {
  // Comes first, so the component names are known before a scene file is loaded.
  RegisterGameComponents();
  for (const SceneInfo& s : SceneList()) {
    if (!s.file) continue;
    // The loader runs later and keeps its own copy of the path.
    std::string file = s.file;
    SceneManager::RegisterScene(s.name, s.buildIndex,
                                [file](Scene&) { LoadSceneFile(AssetDirectory::Get() / file); });
  }
  RegisterSandboxScene();
}

}  // namespace hc::scenes
