// Renders pictures and short clips from the "Game" scene, each from a viewpoint in a JSON file:
// the home screen's chapter pictures (viewpoints.json), the shop's bed pictures and the weapon
// pictures (shop.json), and the special-item popup's demonstration clips (clips.json). Run by
// hand under a display when the house, a bed or a weapon changes:
//   cmake --build build --target housecat_chapter_pictures
//   xvfb-run -a build/tools/chapterpics/housecat_chapter_pictures
//       tools/chapterpics/viewpoints.json assets/sprites
//   ... tools/chapterpics/shop.json assets/sprites
//   ... tools/chapterpics/clips.json assets/videos
// A picture's viewpoint is a virtual camera of the camera rig with a priority above the cat's, so
// it is taken exactly as the game's own camera would show that place. A clip is seen through the
// cat's own eyes with its weapon out, frames stacked one under another in one sheet.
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
#include "engine/scene/SceneFile.h"
#include "game/Components/Player/Player.h"
#include "game/Utils/GameData.h"
#include "game/Utils/Prefs.h"
#include "scenes/SceneList.h"

namespace {

using hc::Vector3;
using Json = nlohmann::json;

Vector3 ReadVector(const Json& j) {
  return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
}

// An object by its absolute path ("/Cat/View/Special Items/Gas"), active or not.
hc::GameObject* Find(const std::string& path) {
  const size_t slash = path.find('/', 1);
  const std::string root =
      path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
  for (hc::GameObject* g : hc::SceneManager::GetActiveScene().GetRootGameObjects()) {
    if (g->name != root) continue;
    if (slash == std::string::npos) return g;
    if (hc::Transform* t = g->transform()->Find(path.substr(slash + 1))) return t->gameObject();
  }
  std::fprintf(stderr, "pictures: no object at %s\n", path.c_str());
  return nullptr;
}

hc::SpecialType WeaponNamed(const std::string& name) {
  for (const auto& entry : hc::EnumNames<hc::SpecialType>::table)
    if (name == entry.name) return entry.value;
  std::fprintf(stderr, "pictures: no weapon %s; showing Gas\n", name.c_str());
  return hc::SpecialType::Gas;
}

// One lighting object per time of day among the scene's roots; the one asked for is switched on.
void Light(const std::string& lighting) {
  for (hc::GameObject* g : hc::SceneManager::GetActiveScene().GetRootGameObjects())
    if (g->name.rfind("Lighting ", 0) == 0) g->SetActive(g->name == lighting);
}

// Pixels of the background's colour (the top-left pixel's) become transparent: an icon.
void KeyOut(hc::Image8& image) {
  if (image.rgba.size() < 4) return;
  const uint8_t r = image.rgba[0], g = image.rgba[1], b = image.rgba[2];
  for (size_t at = 0; at + 3 < image.rgba.size(); at += 4) {
    const int d = std::abs(image.rgba[at] - r) + std::abs(image.rgba[at + 1] - g) +
                  std::abs(image.rgba[at + 2] - b);
    if (d < 24) image.rgba[at + 3] = 0;
  }
}

struct Shooter {
  hc::Engine& engine;
  hc::gl::SceneRenderer& renderer;
  hc::Window& window;
  int width, height;

  hc::Image8 Shoot() {
    renderer.Draw(hc::RenderWorld::Get().BuildFrame(width, height));
    hc::Image8 image = hc::ReadFramebuffer(width, height);
    window.Swap();
    return image;
  }
};

bool Write(const std::string& file, const hc::Image8& image) {
  std::string error;
  if (!hc::WritePng(file, image, error)) {
    std::fprintf(stderr, "pictures: %s\n", error.c_str());
    return false;
  }
  std::printf("pictures: %s\n", file.c_str());
  return true;
}

// A still: the lighting, the bed on show, objects shown, hidden or taken out of the house on
// their own, and a viewpoint given outright or relative to a target object.
bool Picture(Shooter& s, const Json& picture, const std::string& outDir) {
  Light(picture.value("lighting", "Lighting Day"));
  if (picture.contains("bed")) {
    hc::Prefs::SAVE_CURRENT_BED_ITEM(picture["bed"].get<int>());
    hc::GameData::Instance()->SetBed();
  }
  for (const auto& path : picture.value("show", Json::array()))
    if (hc::GameObject* g = Find(path.get<std::string>())) g->SetActive(true);
  // An object taken out on its own: a root object, moved to an empty place in the sky.
  if (picture.contains("isolate"))
    if (hc::GameObject* g = Find(picture["isolate"].get<std::string>())) {
      g->transform()->SetParent(nullptr, true);
      if (picture.contains("moveTo")) g->transform()->SetPosition(ReadVector(picture["moveTo"]));
    }
  for (const auto& path : picture.value("hide", Json::array()))
    if (hc::GameObject* g = Find(path.get<std::string>())) g->SetActive(false);
  Vector3 position{0.f}, lookAt{0.f};
  if (picture.contains("target")) {
    hc::GameObject* target = Find(picture["target"].get<std::string>());
    if (!target) return false;
    lookAt =
        target->transform()->position() + ReadVector(picture.value("lookOffset", Json{0, 0, 0}));
    position = lookAt + ReadVector(picture.at("offset"));
  } else {
    position = ReadVector(picture.at("position"));
    lookAt = ReadVector(picture.at("lookAt"));
  }
  hc::GameObject* view = hc::GameObject::Create("Picture View");
  view->transform()->SetPosition(position);
  view->transform()->LookAt(lookAt);
  auto* vcam = view->AddComponent<hc::VirtualCamera>();
  vcam->priority = 1000;
  vcam->fieldOfView = picture.value("fieldOfView", 40.f);
  for (hc::CameraBrain* brain : hc::FindObjectsOfType<hc::CameraBrain>()) brain->defaultBlend = 0;
  s.engine.Step(3);
  hc::Image8 image = s.Shoot();
  if (picture.value("keyOut", false)) KeyOut(image);
  hc::Object::DestroyImmediate(view);
  return Write(outDir + "/" + picture.value("sprite", "") + ".png", image);
}

// A clip: the cat placed, its weapon out with the weapon's effect on it, frames taken at the
// clip's rate of game time.
bool Clip(Shooter& s, const Json& clip, const std::string& outDir) {
  Light(clip.value("lighting", "Lighting Day"));
  hc::Player* cat = hc::FindObjectOfType<hc::Player>();
  if (!cat) return false;
  cat->transform()->SetPosition(ReadVector(clip.at("position")));
  cat->transform()->SetRotation(hc::Quaternion(glm::radians(ReadVector(clip.at("rotation")))));
  const hc::SpecialType weapon = WeaponNamed(clip.value("weapon", "Gas"));
  cat->UnEquipCurrentSpecialItem();
  cat->EquipSpecialItem(weapon, true);
  hc::GameObject* holder = Find(clip.value("effectOn", ""));
  hc::GameObject* effect =
      holder ? hc::LoadTemplate(clip.value("effect", ""), holder->transform()) : nullptr;
  const int frames = clip.value("frameCount", 24);
  const float rate = clip.value("frameRate", 12.f);
  s.engine.Step(2);
  hc::Image8 sheet;
  sheet.width = s.width;
  sheet.height = s.height * frames;
  for (int i = 0; i < frames; ++i) {
    s.engine.Advance(1.0 / rate);
    hc::Image8 frame = s.Shoot();
    sheet.rgba.insert(sheet.rgba.end(), frame.rgba.begin(), frame.rgba.end());
  }
  if (effect) hc::Object::DestroyImmediate(effect);
  const std::string name = clip.value("clip", "");
  std::ofstream meta(outDir + "/" + name + ".json");
  meta << Json{{"sheet", name + ".png"}, {"frameCount", frames}, {"frameRate", rate}}.dump()
       << "\n";
  return Write(outDir + "/" + name + ".png", sheet);
}

int Run(const std::string& specFile, const std::string& outDir) {
  std::ifstream in(specFile);
  Json spec = Json::parse(in, nullptr, false);
  if (spec.is_discarded() || !(spec.contains("pictures") || spec.contains("clips"))) {
    std::fprintf(stderr, "pictures: %s is not a viewpoint file\n", specFile.c_str());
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
    std::fprintf(stderr, "pictures: %s\n", error.c_str());
    return 1;
  }
  hc::RenderWorld::Get().SetBackendAttached(true);
  hc::scenes::RegisterScenes();
  hc::SceneManager::LoadScene("Game");
  engine.Step(2);

  Shooter shooter{engine, renderer, *window, width, height};
  int status = 0;
  for (const auto& picture : spec.value("pictures", Json::array()))
    if (!Picture(shooter, picture, outDir)) status = 1;
  for (const auto& clip : spec.value("clips", Json::array()))
    if (!Clip(shooter, clip, outDir)) status = 1;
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
