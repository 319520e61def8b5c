/*
 * Walks the object trees of the loaded scenes and writes the screen rectangles it finds to a JSON
 * file. WriteUiRects() gathers everything in memory through Collect() before it opens the file.
 */
#include "app/UiRects.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Core.h"
#include "engine/ui/RectTransform.h"

namespace hc {
namespace {

// Depth first, parents before children. An object without a RectTransform gets no entry but still
// adds its name to the paths below it.
void Collect(Transform* t, const std::string& parentPath, nlohmann::json& out) {
  GameObject* g = t->gameObject();
  const std::string path = parentPath.empty() ? g->name : parentPath + "/" + g->name;
  if (RectTransform* rt = RectTransform::Of(*g)) {
    const Rect r = rt->screenRect();
    out.push_back({{"path", path},
                   {"shown", g->activeInHierarchy()},
                   {"rect", {r.x, r.y, r.width, r.height}}});
  }
  for (int i = 0; i < t->childCount(); ++i) Collect(t->GetChild(i), path, out);
}

}  // namespace

bool WriteUiRects(const std::filesystem::path& file, int screenWidth, int screenHeight,
                  std::string& error) {
  nlohmann::json widgets = nlohmann::json::array();
  for (int s = 0; s < SceneManager::sceneCount(); ++s)
    if (Scene* scene = SceneManager::GetSceneAt(s))
      for (GameObject* root : scene->GetRootGameObjects()) Collect(root->transform(), "", widgets);
  std::ofstream out(file);
  out << nlohmann::json{{"screen", {screenWidth, screenHeight}}, {"widgets", widgets}}.dump(1)
      << "\n";
  // One test is enough for a failed open as well: the stream stays failed and ignores the write.
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace hc
