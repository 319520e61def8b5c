// Renders the home screen's chapter pictures from the "Game" scene: the house by day for chapter 1,
// by night for chapter 2, each from a viewpoint in viewpoints.json. Run by hand under a display
// when the house changes:
//   cmake --build build --target housecat_chapter_pictures
//   xvfb-run -a build/tools/chapterpics/housecat_chapter_pictures
//       tools/chapterpics/viewpoints.json assets/sprites
// The viewpoint is a virtual camera of the camera rig with a priority above the cat's, so the
// picture is taken exactly as the game's own camera would show that place.
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Screenshot.h"
#include "app/Window.h"
#include "app/gl/SceneRenderer.h"
#include "engine/core/Core.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/VirtualCamera.h"
#include "scenes/SceneList.h"

namespace {

using hc::Vector3;

Vector3 ReadVector(const nlohmann::json& j) {
  return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
}

int Run(const std::string& viewpointsFile, const std::string& outDir) {
  std::ifstream in(viewpointsFile);
  nlohmann::json spec = nlohmann::json::parse(in, nullptr, false);
  if (spec.is_discarded() || !spec.contains("pictures")) {
    std::fprintf(stderr, "chapter pictures: %s is not a viewpoint file\n", viewpointsFile.c_str());
    return 1;
  }
  const int width = spec.value("width", 720), height = spec.value("height", 300);

  hc::Engine::Settings settings;
  settings.screenWidth = width;
  settings.screenHeight = height;
  hc::Engine engine(settings);
  hc::PlayerPrefs::SetStore(std::make_unique<hc::MemoryPreferenceStore>());
  std::string error;
  hc::Window::Settings ws;
  ws.width = width;
  ws.height = height;
  ws.vsync = false;
  auto window = hc::Window::Open(ws, error);
  hc::gl::SceneRenderer renderer;
  if (!window || !renderer.Init(error)) {
    std::fprintf(stderr, "chapter pictures: %s\n", error.c_str());
    return 1;
  }
  hc::RenderWorld::Get().SetBackendAttached(true);
  hc::scenes::RegisterScenes();
  hc::SceneManager::LoadScene("Game");
  engine.Step(2);

  int status = 0;
  for (const auto& picture : spec["pictures"]) {
    const std::string sprite = picture.value("sprite", "");
    const std::string lighting = picture.value("lighting", "");
    // One lighting object per time of day among the scene's roots; the one asked for is switched
    // on.
    for (hc::GameObject* g : hc::SceneManager::GetActiveScene().GetRootGameObjects())
      if (g->name.rfind("Lighting ", 0) == 0) g->SetActive(g->name == lighting);
    hc::GameObject* view = hc::GameObject::Create("Picture View");
    view->transform()->SetPosition(ReadVector(picture.at("position")));
    view->transform()->LookAt(ReadVector(picture.at("lookAt")));
    auto* vcam = view->AddComponent<hc::VirtualCamera>();
    vcam->priority = 1000;
    vcam->fieldOfView = picture.value("fieldOfView", 40.f);
    for (hc::CameraBrain* brain : hc::FindObjectsOfType<hc::CameraBrain>()) brain->defaultBlend = 0;
    engine.Step(3);
    renderer.Draw(hc::RenderWorld::Get().BuildFrame(width, height));
    const std::string file = outDir + "/" + sprite + ".png";
    if (!hc::WritePng(file, hc::ReadFramebuffer(width, height), error)) {
      std::fprintf(stderr, "chapter pictures: %s\n", error.c_str());
      status = 1;
    } else {
      std::printf("chapter pictures: %s\n", file.c_str());
    }
    window->Swap();
    hc::Object::DestroyImmediate(view);
  }
  hc::RenderWorld::Get().SetBackendAttached(false);
  hc::PlayerPrefs::SetStore(nullptr);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: housecat_chapter_pictures VIEWPOINTS.json OUT_DIR\n");
    return 2;
  }
  return Run(argv[1], argv[2]);
}
