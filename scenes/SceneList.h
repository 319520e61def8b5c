#pragma once

#include <string_view>
#include <vector>

namespace hc::scenes {

// One scene the executable knows. The game's scenes are files under assets/ (file set); the
// developer sandbox is built in C++.
struct SceneInfo {
  const char* name;
  int buildIndex;
  const char* file;  // under the asset folder, or null for a C++ builder
};

// Every scene, by build index: "Home" (0) and "Game" (1) from their files, then the sandbox.
const std::vector<SceneInfo>& SceneList();
// The scene the executable starts in unless --scene names another.
const SceneInfo& StartScene();
const SceneInfo* FindScene(std::string_view name);
// Registers the components scene files name and every scene of the list with the SceneManager.
void RegisterScenes();

}  // namespace hc::scenes
