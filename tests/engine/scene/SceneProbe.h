#pragma once
// A component with one field of each kind the tables know, and a fixture that writes scene and
// template files into a scratch asset folder (the real sprites, fonts, sounds and layers beside).

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "AllowedDataFolder.h"
#include "EngineFixture.h"
#include "engine/data/ComponentCatalogue.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/scene/EngineComponents.h"
#include "engine/scene/SceneAssets.h"
#include "engine/scene/SceneFile.h"

namespace hc::test {

// The values are separate bits, so moods can be combined: Calm with Grumpy is 1 | 4 = 5. A new
// mood takes the next free bit, 8, and needs a row in the name table below.
enum class Mood { Calm = 1, Playful = 2, Grumpy = 4 };

}  // namespace hc::test

namespace hc {
template <>
struct EnumNames<test::Mood> {
  static constexpr const char* name = "Mood";
  static constexpr bool flags = true;
  static constexpr EnumEntry<test::Mood> table[] = {
      {test::Mood::Calm, "Calm"}, {test::Mood::Playful, "Playful"}, {test::Mood::Grumpy, "Grumpy"}};
};
}  // namespace hc

namespace hc::test {

struct Spot {
  Vector3 at{0};
  Quaternion turn = Quat::identity;
  std::string label;
  static void Describe(Fields<Spot>& f) {
    f.Add("at", &Spot::at).Add("turn", &Spot::turn).Add("label", &Spot::label);
  }
};

class Probe : public MonoBehaviour {
 public:
  Ref<Transform> anchor;
  Ref<GameObject> other;
  std::vector<Ref<Transform>> points;
  std::vector<Spot> spots;
  Mood mood = Mood::Calm;
  Event<> onPoke;
  Ref<Transform> cached;  // set in code; no file sets it, clones re-point it
  int hits = 0;
  float level = 0;

  void Hit() { ++hits; }
  void Add(int n) { hits += n; }
  void SetLevel(float v) { level = v; }

  static void Describe(Fields<Probe>& f) {
    f.Add("anchor", &Probe::anchor)
        .Add("other", &Probe::other)
        .Add("points", &Probe::points)
        .Add("spots", &Probe::spots)
        .Add("mood", &Probe::mood)
        .Add("onPoke", &Probe::onPoke)
        .Internal("cached", &Probe::cached)
        .Method("Hit", &Probe::Hit)
        .Method("Add", &Probe::Add)
        .Method("SetLevel", &Probe::SetLevel);
  }
};

class SceneFileTest : public EngineTest {
 protected:
  SceneFileTest() {
    // The process id keeps parallel test processes apart; the serial does the same for fixtures
    // within one process, since gtest builds a new one for each test.
    static int serial = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("housecat-scene-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    std::filesystem::create_directories(root_ / "scenes");
    std::filesystem::create_directories(root_ / "prefabs");
    // These are links, so a Write below one of these names would land in the real asset folder.
    for (const char* d : {"physics", "sprites", "fonts", "sounds", "anim"})
      std::filesystem::create_directory_symlink(Real() / d, root_ / d);
    AssetDirectory::SetOverride(root_);
    SceneAssets::Clear();
    RegisterEngineComponents();
    ComponentCatalogue::Get().Register<Probe>("Probe");
  }
  ~SceneFileTest() override {
    DataReader::DisallowFolder(Real());
    AssetDirectory::SetOverride({});
    SceneAssets::Clear();
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the process. remove_all deletes the links themselves without following them, so
    // the real assets stay.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  static std::filesystem::path Real() { return HOUSECAT_ASSETS_DIR; }
  void Write(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel) << text;
  }
  // A template file: {"format": 1, "object": <object>}; `head` stands in for "format": 1.
  void Template(const std::string& name, const std::string& object,
                const std::string& head = "\"format\": 1, ") {
    Write("prefabs/" + name + ".json", "{" + head + "\"object\": " + object + "}");
  }
  std::filesystem::path SceneFile() const { return root_ / "scenes" / "t.json"; }
  // A scene file of these objects, loaded; `head` stands in for "format": 1.
  SceneFileResult Load(const std::string& objects, const std::string& head = "\"format\": 1, ") {
    Write("scenes/t.json", "{" + head + "\"scene\": \"T\", \"objects\": [" + objects + "]}");
    return LoadSceneFile(SceneFile());
  }
  std::string Label(const std::string& rel = "scenes/t.json") const {
    return SourceLabel(root_ / rel);
  }
  // The error lines, without the closing count.
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const auto& e : log.entries())
      if (e.level == LogLevel::Error && e.message.find(" error(s); ") == std::string::npos)
        out.push_back(e.message);
    return out;
  }
  static GameObject* At(const std::string& path) {
    size_t slash = path.find('/', 1);
    GameObject* root = nullptr;
    for (GameObject* r : SceneManager::GetActiveScene().GetRootGameObjects())
      if (r->name == path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1))
        root = r;
    if (!root || slash == std::string::npos) return root;
    Transform* t = root->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
  }

  // The symlinked folders resolve into the real asset folder, which the reader must be allowed.
  hc::test::AllowedDataFolder allowReal_{HOUSECAT_ASSETS_DIR};
  std::filesystem::path root_;
};

}  // namespace hc::test
