/*
 * Holds the table of layer names, tags and layer collisions, and answers lookups by name or
 * number. The first Get reads the project file; Load and LoadFromText replace the whole table at
 * any time. Both pass through Parse and Install, which take a document only if it has no errors
 * and otherwise install the built-in table. LayerMask and Tags go through Get, so the first lookup
 * may read the file.
 */
#include "engine/physics/PhysicsLayers.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/data/DataReader.h"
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
  // All bits set: every layer collides with every layer, itself included. The array has no default
  // values, so it must be filled.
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

// Reads the table, reporting every problem; nothing when there was any.
std::optional<PhysicsLayers::Table> Parse(DataReader& r, const std::optional<Json>& doc) {
  if (!doc) return std::nullopt;
  PhysicsLayers::Table t;
  t.collides.fill(~0u);

  if (const Json* layers = r.Array(*doc, "", "layers", true);
      layers && layers->size() > PhysicsLayers::kCount) {
    // The list is refused as a whole, because the name array has only 32 slots. A shorter list
    // leaves the remaining layers unnamed.
    r.Error("layers", layers->size(), " entries, at most 32 layers exist");
  } else if (layers) {
    for (size_t i = 0; i < layers->size(); ++i) {
      const Json& v = (*layers)[i];
      const std::string at = DataReader::Item("", "layers", i);
      if (!v.is_string()) {
        r.Error(at, "expected a text (\"\" for an unnamed layer)");
        continue;
      }
      std::string name = v.get<std::string>();
      // Only earlier entries are compared, so a repeat is reported once at the later one. Empty
      // names may repeat.
      for (size_t j = 0; j < i && !name.empty(); ++j)
        if (t.names[j] == name) r.Error(at, "repeats the name '", name, "' of layer ", j);
      t.names[i] = std::move(name);
    }
  }

  if (const Json* tags = r.Array(*doc, "", "tags", true)) {
    for (size_t i = 0; i < tags->size(); ++i) {
      const Json& v = (*tags)[i];
      if (v.is_string() && !v.get<std::string>().empty())
        t.tags.push_back(v.get<std::string>());
      else
        r.Error(DataReader::Item("", "tags", i), "expected a non-empty text");
    }
  }

  // Searches the names read above, so the layers must be parsed first. An empty name gives -1
  // instead of matching the first unnamed layer.
  auto layerOf = [&](const std::string& name) {
    for (int i = 0; i < PhysicsLayers::kCount; ++i)
      if (!name.empty() && t.names[i] == name) return i;
    return -1;
  };
  if (const Json* ignored = r.Array(*doc, "", "ignoredCollisions")) {
    for (size_t i = 0; i < ignored->size(); ++i) {
      const Json& pair = (*ignored)[i];
      const std::string at = DataReader::Item("", "ignoredCollisions", i);
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
        r.Error(at, "expected a pair of layer names");
        continue;
      }
      int a = layerOf(pair[0].get<std::string>());
      int b = layerOf(pair[1].get<std::string>());
      if (a < 0 || b < 0) {
        r.Error(at, "names the unknown layer '", (a < 0 ? pair[0] : pair[1]).get<std::string>(),
                "'");
        continue;
      }
      // Both directions are cleared to keep the matrix symmetric: for layers 6 and 8, row 6 loses
      // bit 8 and row 8 loses bit 6. A layer paired with itself stops colliding with its own kind.
      t.collides[a] &= ~(1u << b);
      t.collides[b] &= ~(1u << a);
    }
  }
  r.CheckKeys(*doc, "", {"layers", "tags", "ignoredCollisions"});
  if (!r.ok()) return std::nullopt;
  return t;
}

// The table in use becomes the document's, or the built-in one after any problem.
bool Install(DataReader& r, const std::optional<Json>& doc) {
  auto parsed = Parse(r, doc);
  // Finish stands first in the condition so that it runs even when parsing gave nothing.
  if (!r.Finish("using the built-in layers and tags") || !parsed) {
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
  // Load sets a table even when it fails, so the dereference below has a value and a bad file is
  // not read again on each call.
  if (!St().table) Load(ProjectFile());
  return *St().table;
}

bool PhysicsLayers::Load(const std::filesystem::path& path) {
  DataReader r = DataReader::ForFile(path);
  return Install(r, r.ReadDocument(path));
}

bool PhysicsLayers::LoadFromText(std::string_view json, std::string_view source) {
  DataReader r{std::string(source)};
  return Install(r, r.Parse(json));
}

int LayerMask::NameToLayer(std::string_view name) {
  // Without this, an empty name would match the first unnamed layer, which is 3 in the built-in
  // table.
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

// With the built-in table, "Water" (4) and "UI" (5) give 16 + 32 = 48. The bits are gathered
// unsigned because layer 31 uses the sign bit; a mask containing it comes out negative.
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

// The list belongs to the table in use, so a later load changes it under anyone still holding the
// reference.
const std::vector<std::string>& Tags::All() { return PhysicsLayers::Get().tags; }

}  // namespace hc
