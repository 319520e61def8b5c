#include "app/DataChecks.h"

#include <cstdio>
#include <string>

#include "app/text/FontLibrary.h"
#include "engine/anim/AnimationClipFile.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/data/DataCheck.h"
#include "engine/data/DataReader.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/VideoClipFile.h"
#include "engine/scene/SceneAssets.h"
#include "engine/scene/SceneFile.h"
#include "engine/services/LocalizationSettings.h"
#include "engine/services/StringTable.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/Ads/AdSettings.h"
#include "game/GameComponents.h"
#include "game/SO/ItemDataSO.h"

namespace hc {
namespace fs = std::filesystem;

namespace {

// A file in a data folder that the game never loads: said once, not counted as a problem.
bool Unread(const fs::path& file) {
  Log::Warning(DataReader::DisplayName(file), ": the game does not read this file; not checked");
  return true;
}

bool IsJson(const fs::path& file) { return file.extension() == ".json"; }

}  // namespace

void RegisterDataChecks() {
  // Controllers sit in anim/, their clips' curves in anim/clips/, cut-scene timelines in
  // anim/timelines/. A clip file's problems are its error lines (a clip loads whatever is good).
  DataCheck::Register("anim", [](const fs::path& file) {
    if (!IsJson(file)) return Unread(file);
    const std::string folder = file.parent_path().filename().string();
    if (folder == "timelines") return TimelineAsset::Load(file.string()) != nullptr;
    if (folder == "anim") return AnimatorController::Load(file.string()) != nullptr;
    if (folder == "clips") {
      AnimationClipFile::Load(file.string());
      return true;
    }
    return Unread(file);
  });
  DataCheck::Register("physics", [](const fs::path& file) {
    return file.filename() == "layers.json" ? PhysicsLayers::Load(file) : Unread(file);
  });
  DataCheck::Register("sprites", [](const fs::path& file) {
    if (IsJson(file)) return SpriteLibrary().Load(file);
    return file.extension() == ".png" ? SpriteLibrary::CheckImage(file) : Unread(file);
  });
  // strings/locales.json, and one table per folder: strings/<table>/<locale code>.json.
  DataCheck::Register("strings", [](const fs::path& file) {
    if (!IsJson(file)) return Unread(file);
    if (file.filename() == "locales.json" && file.parent_path().filename() == "strings") {
      LocalizationSettings::ReadLocales(file);
      return true;
    }
    std::string error;
    StringTable::Load(file, file.parent_path().filename().string(), file.stem().string(), error);
    return error.empty();
  });
  DataCheck::Register("fonts", [](const fs::path& file) {
    if (file.filename() != "fonts.json") return Unread(file);
    FontLibrary::ReadAliases(file);
    return true;
  });
  DataCheck::Register("sounds", [](const fs::path& file) {
    if (file.extension() != ".wav" && file.extension() != ".ogg") return Unread(file);
    return AudioClip::Load(file) != nullptr;
  });
  // Scenes and templates are built as the game builds them (hooks held back), then removed; the
  // palette is read as the first material lookup reads it.
  RegisterGameComponents();
  DataCheck::Register("scenes", [](const fs::path& file) {
    return IsJson(file) ? CheckSceneFile(file) : Unread(file);
  });
  DataCheck::Register("prefabs", [](const fs::path& file) {
    return IsJson(file) ? CheckTemplateFile(file) : Unread(file);
  });
  DataCheck::Register("materials.json", [](const fs::path&) {
    SceneAssets::Clear();
    SceneAssets::Material("");
    return true;
  });
  DataCheck::Register("ads", [](const fs::path& file) {
    if (file.filename() != "settings.json") return Unread(file);
    AdSettings::Load(file.string());
    return true;
  });
  // Recorded clips: a JSON file per clip beside its frame sheet.
  DataCheck::Register("videos", [](const fs::path& file) {
    if (IsJson(file)) return LoadVideoClip(file) != nullptr;
    return file.extension() == ".png" ? SpriteLibrary::CheckImage(file) : Unread(file);
  });
  DataCheck::Register("items", [](const fs::path& file) {
    if (!IsJson(file)) return Unread(file);
    ItemDataSO::Load(file);
    return true;
  });
}

int RunDataCheck(const fs::path& assets) {
  const DataCheck::Report report = DataCheck::Run(assets);
  for (const std::string& name : report.other)
    Log::Warning(name, ": no check reads this kind of file");
  if (report.ok()) {
    std::printf("housecat --check-data: %d files in '%s' read without a problem\n", report.files,
                assets.string().c_str());
    return 0;
  }
  std::printf("housecat --check-data: %zu of %d files in '%s' have problems:\n", report.bad.size(),
              report.files, assets.string().c_str());
  for (const std::string& name : report.bad) std::printf("  %s\n", name.c_str());
  return 1;
}

}  // namespace hc
