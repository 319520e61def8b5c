#pragma once
// The assets scene files name, looked up by name under the asset folder and kept once loaded:
// materials (materials.json), the built-in meshes, sound clips (sounds/), sprites
// (sprites/sprites.json), fonts (fonts/fonts.json), animator controllers and timelines (a file
// under assets/ without ".json").

#include <memory>
#include <string>
#include <string_view>

#include "engine/data/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace hc {

class AudioClip;
class AnimatorController;
class TimelineAsset;

namespace SceneAssets {
// Null for an unknown name (the caller reports it).
MaterialPtr Material(std::string_view name);
MeshPtr Mesh(std::string_view name);
std::shared_ptr<const AudioClip> Clip(std::string_view name);
std::shared_ptr<const AnimatorController> Controller(std::string_view name);
std::shared_ptr<const TimelineAsset> Timeline(std::string_view name);
bool Exists(AssetKind kind, const std::string& name);
// Forgets what was loaded (the asset folder changed, a test wrote new files).
void Clear();
// Lets the field tables read these by name.
void Install();
}  // namespace SceneAssets

}  // namespace hc
