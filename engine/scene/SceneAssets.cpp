/*
 * Finds assets by name for the field readers and checks that the names in data files lead
 * somewhere. The finders go through St(), which holds the caches and empties them when the asset
 * folder changes; material, sprite and font lists are read at first need. Install hooks the
 * finders in by pointer type, and ReadPointer turns a JSON name into a pointer or an error.
 * Controllers and timelines also queue a check that runs later against the objects that use them.
 */
#include "engine/scene/SceneAssets.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/data/DataReader.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/ui/SpriteLibrary.h"

namespace hc {
namespace fs = std::filesystem;

namespace {

// All caches sit in one struct so that assigning a new Store drops them together. The separate
// flags are needed because an empty list may also mean that its file was read and held nothing.
struct Store {
  fs::path folder;  // the asset folder the caches below were filled from
  bool materialsRead = false;
  std::map<std::string, MaterialPtr, std::less<>> materials;
  bool spritesRead = false;
  SpriteLibrary sprites;
  bool fontsRead = false;
  std::set<std::string, std::less<>> fonts;
  // Made when the first sound is asked for.
  std::unique_ptr<AudioClipLibrary> clips;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
  std::map<std::string, std::shared_ptr<const TimelineAsset>, std::less<>> timelines;
};

// The reference stays valid, but its contents may be replaced by a later call if the folder has
// changed in between, so iterators into the maps should not be kept across calls.
Store& St() {
  static Store store;
  fs::path now = AssetDirectory::Get();
  if (store.folder != now) {
    store = Store{};
    store.folder = now;
  }
  return store;
}

// "checker:#rrggbb:#rrggbb[:cells]" or a picture file under the asset folder.
TexturePtr ReadTexture(const std::string& spec, DataReader& reader, const std::string& at) {
  if (spec.rfind("checker:", 0) == 0) {
    std::vector<std::string> parts;
    // The length of "checker:", so splitting starts at the first colour.
    size_t start = 8;
    // The <= lets a trailing colon yield an empty last part: "checker:#ffffff:" splits into
    // "#ffffff" and "", and the empty colour is then refused. "checker:#ffffff:#000000:4" gives
    // three parts.
    while (start <= spec.size()) {
      size_t colon = spec.find(':', start);
      parts.push_back(
          spec.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
      if (colon == std::string::npos) break;
      start = colon + 1;
    }
    ReadContext ctx{reader};
    Color a, b;
    int cells = 8;
    // The count is tested first, so parts[0] and parts[1] exist when they are read.
    if (parts.size() < 2 || parts.size() > 3 || !fields::ReadColor(Json(parts[0]), a, ctx, at) ||
        !fields::ReadColor(Json(parts[1]), b, ctx, at)) {
      // Just the wrong count is reported here; for a bad colour, ReadColor was handed the context
      // and the path.
      if (parts.size() < 2 || parts.size() > 3)
        reader.Error(at,
                     "expected \"checker:#rrggbb:#rrggbb\" or \"checker:#rrggbb:#rrggbb:cells\"");
      return nullptr;
    }
    if (parts.size() == 3) {
      // atoi gives 0 for text that is no number, which the range test below turns into an error.
      cells = std::atoi(parts[2].c_str());
      if (cells < 1 || cells > 256) {
        reader.Error(at, "checker cells must be 1 to 256");
        return nullptr;
      }
    }
    return Texture2D::Checker(spec, a, b, cells);
  }
  const fs::path file = AssetDirectory::Get() / spec;
  // With an error code the file test reports trouble as false instead of throwing.
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    reader.Error(at, "no picture '", spec, "' under the asset folder");
    return nullptr;
  }
  return Texture2D::Load(file);
}

void ReadMaterials(Store& st) {
  // Set before reading, so a missing or broken file is not tried again at each lookup.
  st.materialsRead = true;
  const fs::path file = st.folder / "materials.json";
  std::error_code ec;
  // Having no materials file is allowed and leaves the list empty.
  if (!fs::exists(file, ec)) return;
  DataReader reader("assets/materials.json");
  auto root = reader.ReadDocument(file.string());
  if (!root) return;
  reader.CheckKeys(*root, "", {"materials"});
  reader.ForEachObject(*root, "", "materials", true, [&](const Json& m, const std::string& at) {
    reader.CheckKeys(m, at, {"name", "color", "texture", "textureScale", "unlit"});
    auto name = reader.String(m, at, "name", true);
    // Nothing could look up a material without a name, so the entry is skipped; String has already
    // logged it.
    if (!name) return;
    // Starts out white. A field that is absent or cannot be read leaves its default, and the
    // material is still stored.
    auto mat = std::make_shared<hc::Material>(Color::White(), *name);
    ReadContext ctx{reader};
    if (auto c = m.find("color"); c != m.end())
      fields::ReadColor(*c, mat->color, ctx, DataReader::Field(at, "color"));
    if (auto t = reader.String(m, at, "texture"))
      mat->mainTexture = ReadTexture(*t, reader, DataReader::Field(at, "texture"));
    if (auto s = m.find("textureScale"); s != m.end()) {
      // Read into a scratch pair so that the material's scale changes only when both numbers are
      // good.
      float v[2];
      if (fields::ReadFloats(*s, v, 2, ctx, DataReader::Field(at, "textureScale")))
        mat->textureScale = {v[0], v[1]};
    }
    if (auto u = reader.Boolean(m, at, "unlit")) mat->unlit = *u;
    // The first material of a name wins; a later one is reported and dropped.
    if (st.materials.count(*name))
      reader.Error(DataReader::Field(at, "name"), "a second material called '", *name, "'");
    else
      st.materials.emplace(*name, std::move(mat));
  });
  reader.Finish("the materials with errors keep their defaults");
}

void ReadFonts(Store& st) {
  // As with materials, one attempt per asset folder, whether or not it succeeds.
  st.fontsRead = true;
  DataReader reader("assets/fonts/fonts.json");
  const fs::path file = st.folder / "fonts" / "fonts.json";
  std::error_code ec;
  if (!fs::exists(file, ec)) return;
  auto root = reader.ReadDocument(file.string());
  if (!root) return;
  reader.ForEachObject(*root, "", "fonts", true, [&](const Json& f, const std::string& at) {
    // Both spellings go into one set, so a font may be named by either; neither key is required.
    for (const char* key : {"name", "family"})
      if (auto v = reader.String(f, at, key)) st.fonts.insert(*v);
  });
}

// A file under the asset folder named without ".json" ("anim/doduze"); never a path out of it.
std::optional<fs::path> DataFile(std::string_view name) {
  // The empty test must come first, since front() needs a character. Two dots anywhere in the name
  // refuse it, not just as a folder step.
  if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/')
    return std::nullopt;
  // "anim/doduze" becomes anim/doduze.json under the asset folder.
  fs::path file = AssetDirectory::Get() / (std::string(name) + ".json");
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  return file;
}

bool ClipFileExists(std::string_view name) {
  // Sounds are looked for directly in the sounds folder, so a name with a slash cannot match.
  if (name.find('/') != std::string_view::npos) return false;
  std::error_code ec;
  // Either extension will do; the file is not opened here.
  for (const char* ext : {".ogg", ".wav"})
    if (fs::is_regular_file(AssetDirectory::Get() / "sounds" / (std::string(name) + ext), ec))
      return true;
  return false;
}

template <typename Ptr>
void ReadPointer(const Json& j, void* out, ReadContext& ctx, const std::string& at, AssetKind kind,
                 Ptr (*find)(std::string_view)) {
  // The cast is unchecked: out must really point to a Ptr, which holds because Install registers
  // each reader under the typeid of the same type.
  auto& slot = *static_cast<Ptr*>(out);
  // Null and the empty text both clear the field. A value of the wrong type or an unknown name
  // logs an error and leaves the field as it was.
  if (j.is_null()) {
    slot = nullptr;
    return;
  }
  std::string name;
  if (!fields::ReadString(j, name, ctx, at)) return;
  if (name.empty()) {
    slot = nullptr;
    return;
  }
  Ptr found = find(name);
  if (!found) {
    ctx.reader.Error(at, "unknown ", AssetKindName(kind), " '", name, "'");
    return;
  }
  slot = std::move(found);
}

// A timeline read into a director is checked against the scene that plays it: each track's
// binding must name an object there (read from the director's object, as at play time), and an
// animator track's triggers must be parameters of the controller it reaches.
void QueueTimelineBindings(const TimelineAsset& timeline, ReadContext& ctx, const std::string& at) {
  // Without a queue and a holding object there is no scene to check against.
  if (!ctx.pending || !ctx.holder) return;
  for (const TimelineTrack& track : timeline.tracks()) {
    // Signal tracks and tracks without a binding have no object to look for.
    if (track.type == TimelineTrackType::Signal || track.binding.empty()) continue;
    const std::string trackAt = at + " (" + timeline.source() + ", track '" + track.name + "')";
    // Copied out of the timeline because the check runs later; for other kinds of track the list
    // stays empty.
    std::vector<std::string> triggers;
    if (track.type == TimelineTrackType::Animator)
      for (const TimelineKey& key : track.keys) triggers.push_back(key.name);
    fields::QueueRef(Json(track.binding), ctx, trackAt,
                     [triggers](GameObject& target, ReadContext&) -> std::string {
                       // The returned text is the complaint and an empty one means all is well.
                       // With no triggers, finding the bound object was the whole check.
                       if (triggers.empty()) return {};
                       // An Animator on the bound object itself is preferred over one further
                       // down.
                       Animator* animator = target.GetComponent<Animator>();
                       if (!animator) animator = target.GetComponentInChildren<Animator>(true);
                       if (!animator) return "has no Animator for the track's triggers";
                       const AnimatorController* controller = animator->controller();
                       if (!controller) return {};  // its own line says the controller is missing
                       // Stops at the first unknown trigger, so a track gives at most one
                       // complaint.
                       for (const std::string& trigger : triggers)
                         if (controller->FindParameter(trigger) < 0)
                           return "the controller " + controller->source() + " has no parameter '" +
                                  trigger + "'";
                       return {};
                     });
  }
}

// A controller read into an animator is checked against the object that plays it: every event of
// every state's clip must be answered by a receiver on the animator's own object, the one place
// the animator delivers it. One line per clip and name nobody answers.
void QueueClipEvents(std::shared_ptr<const AnimatorController> controller, ReadContext& ctx,
                     const std::string& at) {
  // As for timelines, nothing can be checked without a queue and a holder.
  if (!ctx.pending || !ctx.holder) return;
  // The "." stands for the holding object itself. The lambda owns a share of the controller, so it
  // is still there when the check runs, even if the caches were cleared meanwhile.
  fields::QueueRef(
      Json("."), ctx, at,
      [controller = std::move(controller), at](GameObject& self, ReadContext& c) -> std::string {
        // A later entry (a scene's override of a template) may have given the animator another
        // controller; that one has its own check.
        bool playing = false;
        // An object may carry several animators; one that still uses this controller is enough for
        // the check to matter.
        for (const Animator* animator : self.GetComponents<Animator>())
          playing = playing || animator->controller() == controller.get();
        if (!playing) return {};
        const std::vector<AnimationEventReceiver*> receivers =
            self.GetComponents<AnimationEventReceiver>();
        // Pairs of clip and function name already logged. Two states playing "walk" with the same
        // unanswered event "Step" give one line.
        std::set<std::pair<std::string, std::string>> reported;
        for (const AnimatorState& state : controller->states()) {
          // A clip without a name of its own goes by its state's name in the message.
          const std::string& clip = state.clip.name.empty() ? state.name : state.clip.name;
          for (const AnimationEvent& event : state.clip.events) {
            if (std::any_of(receivers.begin(), receivers.end(),
                            [&](const AnimationEventReceiver* r) {
                              return r->Answers(event.functionName);
                            }))
              continue;
            // emplace reports true only the first time a pair goes in, which makes it both the
            // test and the record.
            if (reported.emplace(clip, event.functionName).second)
              c.reader.Error(at, "clip '", clip, "' (", controller->source(), ") calls '",
                             event.functionName, "', which nothing on this object answers");
          }
        }
        // Empty because the errors were logged one by one above, with the path captured when the
        // field was read.
        return {};
      });
}

}  // namespace

namespace SceneAssets {

MaterialPtr Material(std::string_view name) {
  Store& st = St();
  if (!st.materialsRead) ReadMaterials(st);
  // The map's std::less<> lets it be searched with a string_view without building a string.
  auto it = st.materials.find(name);
  return it == st.materials.end() ? nullptr : it->second;
}

// Meshes come from the built-in primitives alone, so neither the store nor the asset folder plays
// a part.
MeshPtr Mesh(std::string_view name) {
  for (PrimitiveType t : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule,
                          PrimitiveType::Cylinder, PrimitiveType::Plane, PrimitiveType::Quad})
    if (name == PrimitiveName(t)) return GetPrimitiveMesh(t);
  return nullptr;
}

std::shared_ptr<const AudioClip> Clip(std::string_view name) {
  Store& st = St();
  // Tested before the library is asked, so an unknown name gives null without creating or
  // troubling it.
  if (!ClipFileExists(name)) return nullptr;
  if (!st.clips) st.clips = std::make_unique<AudioClipLibrary>();
  return st.clips->Get(name);
}

std::shared_ptr<const AnimatorController> Controller(std::string_view name) {
  Store& st = St();
  if (auto it = st.controllers.find(name); it != st.controllers.end()) return it->second;
  auto file = DataFile(name);
  // An unknown name is not remembered, so a file added later is found at the next call.
  if (!file) return nullptr;
  auto c = AnimatorController::Load(file->string());
  // Whatever Load gave is kept, so a file is loaded once until the caches are emptied, and
  // animators naming it share one controller.
  st.controllers.emplace(std::string(name), c);
  return c;
}

std::shared_ptr<const TimelineAsset> Timeline(std::string_view name) {
  Store& st = St();
  if (auto it = st.timelines.find(name); it != st.timelines.end()) return it->second;
  auto file = DataFile(name);
  if (!file) return nullptr;
  auto t = TimelineAsset::Load(file->string());
  // Shared and kept in the same way as controllers.
  st.timelines.emplace(std::string(name), t);
  return t;
}

bool Exists(AssetKind kind, const std::string& name) {
  // Also drops stale caches when the asset folder has changed, before a flag below is trusted.
  Store& st = St();
  switch (kind) {
    case AssetKind::Sprite:
      if (!st.spritesRead) {
        // Marked before loading, so a list that fails to load is not tried at each name.
        st.spritesRead = true;
        st.sprites.Load(st.folder / "sprites" / "sprites.json");
      }
      return st.sprites.Find(name) != nullptr;
    case AssetKind::Font:
      if (!st.fontsRead) ReadFonts(st);
      return st.fonts.count(name) > 0;
    case AssetKind::Clip:
      // The file's presence is enough here; the sound itself is not loaded.
      return ClipFileExists(name);
    case AssetKind::Material:
      // Reads the whole material list if this is its first use.
      return Material(name) != nullptr;
    case AssetKind::Mesh:
      return Mesh(name) != nullptr;
    case AssetKind::Controller:
    case AssetKind::Timeline:
    case AssetKind::Video:
      // Tells that the JSON file is there, not that its contents are good; it is parsed when the
      // asset is really asked for.
      return DataFile(name).has_value();
  }
  return false;
}

// Forces the next lookups to read their files again. Assets already handed out live on through
// their shared pointers, so components keep the old ones until they are read anew.
void Clear() {
  Store& st = St();
  fs::path folder = st.folder;
  st = Store{};
  // Put back so that the next St() does not take the empty path for a change of folder and reset
  // once more.
  st.folder = folder;
}

void Install() {
  // Lets a field that stores just an asset's name be checked without loading a pointer into it.
  SetAssetNameCheck(&Exists);
  SetLayerLookup([](std::string_view name) { return LayerMask::NameToLayer(name); });
  // Readers are chosen by the exact pointer type of the field, so a new kind of asset pointer
  // needs its own registration, with the same type in typeid and ReadPointer.
  RegisterAssetPointerReader(
      typeid(MaterialPtr), [](const Json& j, void* out, ReadContext& ctx, const std::string& at) {
        ReadPointer<MaterialPtr>(j, out, ctx, at, AssetKind::Material, &Material);
      });
  RegisterAssetPointerReader(typeid(MeshPtr),
                             [](const Json& j, void* out, ReadContext& ctx, const std::string& at) {
                               ReadPointer<MeshPtr>(j, out, ctx, at, AssetKind::Mesh, &Mesh);
                             });
  RegisterAssetPointerReader(typeid(std::shared_ptr<const AudioClip>),
                             [](const Json& j, void* out, ReadContext& ctx, const std::string& at) {
                               ReadPointer<std::shared_ptr<const AudioClip>>(
                                   j, out, ctx, at, AssetKind::Clip, &Clip);
                             });
  RegisterAssetPointerReader(typeid(std::shared_ptr<const AnimatorController>),
                             [](const Json& j, void* out, ReadContext& ctx, const std::string& at) {
                               using Ptr = std::shared_ptr<const AnimatorController>;
                               // When the name is unknown the field keeps its earlier controller.
                               // Comparing the error count before and after tells that case apart,
                               // so the old controller is not queued again under this path.
                               const int before = ctx.reader.errors();
                               ReadPointer<Ptr>(j, out, ctx, at, AssetKind::Controller,
                                                &Controller);
                               const Ptr& controller = *static_cast<Ptr*>(out);
                               if (controller && ctx.reader.errors() == before)
                                 QueueClipEvents(controller, ctx, at);
                             });
  RegisterAssetPointerReader(typeid(std::shared_ptr<const TimelineAsset>),
                             [](const Json& j, void* out, ReadContext& ctx, const std::string& at) {
                               using Ptr = std::shared_ptr<const TimelineAsset>;
                               // The same test as for controllers: a timeline left over from
                               // before a failed read is not checked.
                               const int before = ctx.reader.errors();
                               ReadPointer<Ptr>(j, out, ctx, at, AssetKind::Timeline, &Timeline);
                               const Ptr& timeline = *static_cast<Ptr*>(out);
                               // A plain reference is enough, because the queued check copies the
                               // names it needs instead of holding the timeline.
                               if (timeline && ctx.reader.errors() == before)
                                 QueueTimelineBindings(*timeline, ctx, at);
                             });
}

}  // namespace SceneAssets
}  // namespace hc
