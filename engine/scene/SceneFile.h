#pragma once
// Scene and template files (docs/scene-files.md): an object tree with components and their
// fields, template instances with overrides, references by object path resolved once the whole
// file is built. Every problem is one error line, `file: object path: Component.field: what is
// wrong`, and the objects load anyway with defaults for what was wrong.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace hc {

class GameObject;
class Transform;

// The format of scene and template files this game reads and writes: each file says its own as
// its first key, "format": 1. A file without one is read as this format (and reported); a file
// of another format is reported and not read.
inline constexpr int kSceneFileFormat = 1;

// What one load may build besides kMaxObjectsPerLoad (engine/core/Scene.h). The "Game" scene
// builds 1 769 objects with 2 550 components, "Home" 128 with 280; the load stops at a limit with
// one error line naming the file that crossed it, and keeps what it built.
inline constexpr int kMaxComponentsPerLoad = 200000;
// How deep objects may nest in one load, counted on through template instances (a single file
// is already held to DataReader::kMaxNesting). The deepest real object (in
// "Game") sits 10 levels below its root.
inline constexpr int kMaxObjectDepth = 128;

struct SceneFileResult {
  int errors = 0;                  // problems reported, in the file and the templates it uses
  std::vector<GameObject*> roots;  // the file's top objects, as built
  int objects = 0;                 // objects built, template instances' insides included
  int components = 0;              // components the files added (not the objects' transforms)
  bool ok() const { return errors == 0; }
};

// Builds the objects of a scene file ({"format", "scene", "buildIndex", "objects"}) in the active
// scene, or under `parent`. Awake and OnEnable run once the whole file is built and its references
// are set (at the builder's end, when a scene builder calls this).
SceneFileResult LoadSceneFile(const std::filesystem::path& file, Transform* parent = nullptr);

// Builds one instance of a template ("props/vase": assets/prefabs/props/vase.json, holding
// {"format", "object"}). Null, with an error line, when there is no such template or it cannot
// be read.
GameObject* LoadTemplate(std::string_view name, Transform* parent = nullptr);

// Read a file as the loaders do and report every problem, without leaving anything in a scene
// (the objects are built with their hooks held back, then removed). True when there was none.
// Works with or without a running engine.
bool CheckSceneFile(const std::filesystem::path& file);
bool CheckTemplateFile(const std::filesystem::path& file);

// assets/prefabs/<name>.json
std::filesystem::path TemplateFile(std::string_view name);
// How error lines name a file: "assets/scenes/Game.json" for a file under the asset folder.
std::string SourceLabel(const std::filesystem::path& file);

}  // namespace hc
