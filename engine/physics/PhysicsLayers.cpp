#include "engine/physics/PhysicsLayers.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/AssetDirectory.h"

namespace hc {
namespace {

PhysicsLayers::Table MakeBuiltIn() {
  PhysicsLayers::Table t;
  const char* names[] = {
      "Default", "TransparentFX", "Ignore Raycast", "",      "Water",
      "UI",      "Player",        "Doduze",         "Thief", "InteractableObject"};
  for (size_t i = 0; i < std::size(names); ++i) t.names[i] = names[i];
  t.tags = {"Untagged",   "Respawn", "Finish",         "EditorOnly",
            "MainCamera", "Player",  "GameController", "NavigationArrow"};
  t.collides.fill(~0u);
  return t;
}

struct State {
  std::optional<PhysicsLayers::Table> table;
};

State& St() {
  static State s;
  return s;
}

// Reads the table; on the first problem writes `error` (field and what is wrong) and stops.
std::optional<PhysicsLayers::Table> Parse(std::string_view text, std::string& error) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  if (!doc.is_object()) {
    error = "the top level must be an object";
    return std::nullopt;
  }
  PhysicsLayers::Table t;
  t.collides.fill(~0u);

  const auto layers = doc.find("layers");
  if (layers == doc.end() || !layers->is_array()) {
    error = "\"layers\" must be an array of up to 32 names";
    return std::nullopt;
  }
  if (layers->size() > PhysicsLayers::kCount) {
    error = "\"layers\" has " + std::to_string(layers->size()) + " entries, at most 32 exist";
    return std::nullopt;
  }
  for (size_t i = 0; i < layers->size(); ++i) {
    const auto& v = (*layers)[i];
    if (!v.is_string()) {
      error = "\"layers\"[" + std::to_string(i) + "] must be a string (\"\" for unnamed)";
      return std::nullopt;
    }
    std::string name = v.get<std::string>();
    for (size_t j = 0; j < i && !name.empty(); ++j)
      if (t.names[j] == name) {
        error = "\"layers\"[" + std::to_string(i) + "] repeats the name '" + name + "' of layer " +
                std::to_string(j);
        return std::nullopt;
      }
    t.names[i] = std::move(name);
  }

  const auto tags = doc.find("tags");
  if (tags == doc.end() || !tags->is_array()) {
    error = "\"tags\" must be an array of names";
    return std::nullopt;
  }
  for (size_t i = 0; i < tags->size(); ++i) {
    const auto& v = (*tags)[i];
    if (!v.is_string() || v.get<std::string>().empty()) {
      error = "\"tags\"[" + std::to_string(i) + "] must be a non-empty string";
      return std::nullopt;
    }
    t.tags.push_back(v.get<std::string>());
  }

  auto layerOf = [&](const std::string& name) {
    for (int i = 0; i < PhysicsLayers::kCount; ++i)
      if (!name.empty() && t.names[i] == name) return i;
    return -1;
  };
  const auto ignored = doc.find("ignoredCollisions");
  if (ignored != doc.end()) {
    if (!ignored->is_array()) {
      error = "\"ignoredCollisions\" must be an array of [layer, layer] pairs";
      return std::nullopt;
    }
    for (size_t i = 0; i < ignored->size(); ++i) {
      const auto& pair = (*ignored)[i];
      std::string where = "\"ignoredCollisions\"[" + std::to_string(i) + "]";
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
        error = where + " must be a pair of layer names";
        return std::nullopt;
      }
      int a = layerOf(pair[0].get<std::string>());
      int b = layerOf(pair[1].get<std::string>());
      if (a < 0 || b < 0) {
        error = where + " names the unknown layer '" +
                (a < 0 ? pair[0] : pair[1]).get<std::string>() + "'";
        return std::nullopt;
      }
      t.collides[a] &= ~(1u << b);
      t.collides[b] &= ~(1u << a);
    }
  }
  return t;
}

bool Install(std::string_view text, std::string_view source) {
  std::string error;
  auto parsed = Parse(text, error);
  if (!parsed) {
    Log::Error("Physics layers: ", source, ": ", error, "; using the built-in layers and tags");
    St().table = PhysicsLayers::BuiltIn();
    return false;
  }
  St().table = std::move(parsed);
  return true;
}

}  // namespace

const PhysicsLayers::Table& PhysicsLayers::BuiltIn() {
  static const Table t = MakeBuiltIn();
  return t;
}

std::filesystem::path PhysicsLayers::ProjectFile() {
  return AssetDirectory::Get() / "physics" / "layers.json";
}

const PhysicsLayers::Table& PhysicsLayers::Get() {
  if (!St().table) Load(ProjectFile());
  return *St().table;
}

bool PhysicsLayers::Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Physics layers: cannot read '", path.string(),
               "'; using the built-in layers and tags");
    St().table = BuiltIn();
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Install(text.str(), path.string());
}

bool PhysicsLayers::LoadFromText(std::string_view json, std::string_view source) {
  return Install(json, source);
}

int LayerMask::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  const auto& names = PhysicsLayers::Get().names;
  for (int i = 0; i < PhysicsLayers::kCount; ++i)
    if (names[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= PhysicsLayers::kCount) return {};
  return PhysicsLayers::Get().names[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view n : names) {
    int layer = NameToLayer(n);
    if (layer < 0) {
      Log::Warning("LayerMask.GetMask: no layer is named '", n, "'; it is left out of the mask");
      continue;
    }
    mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

bool Tags::Exists(std::string_view tag) {
  for (const auto& t : PhysicsLayers::Get().tags)
    if (t == tag) return true;
  return false;
}

const std::vector<std::string>& Tags::All() { return PhysicsLayers::Get().tags; }

}  // namespace hc
