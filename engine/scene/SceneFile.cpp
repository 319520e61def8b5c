/*
 * Turns JSON scene and template files into live objects in two passes. The first walks each file's
 * object tree, building template instances in place and queuing references by path; the second
 * resolves that queue once every object stands, so an object may refer to one listed after it. One
 * Loader serves one load and holds its template cache, limits and counts. Callers run both passes,
 * in that order, inside one DeferHooks scope, and take the error count after the second, which can
 * still add errors. Kept objects are then synced with the engine state, while checks destroy
 * theirs before the scope ends.
 */
#include "engine/scene/SceneFile.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/EngineState.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentCatalogue.h"
#include "engine/data/DataReader.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/platform/AssetDirectory.h"

namespace hc {
namespace {

// Whether a scene or template file can be read: its "format" is the one this game writes. A
// file without one is read as format 1, with an error line so that it gets one.
bool ReadFormat(DataReader& reader, const Json& root) {
  // True means the caller may go on reading, not that the file is sound: a missing format is still
  // counted as an error, so a template check of such a file fails although its objects are built.
  auto it = root.find("format");
  if (it == root.end()) {
    reader.Error("format", "missing; the file is read as format ", kSceneFileFormat);
    return true;
  }
  // The type is tested before the value is fetched, so "1" in quotes or 1.0 falls through to the
  // "whole number" message instead of being converted.
  if (it->is_number_integer() && it->get<int64_t>() == kSceneFileFormat) return true;
  if (it->is_number_integer())
    reader.Error("format", "format ", it->dump(), " is not one this game reads (it reads format ",
                 kSceneFileFormat, "); the file is not read");
  else
    reader.Error("format", "expected a whole number, the file's format (", kSceneFileFormat,
                 "); the file is not read");
  return false;
}

// A template's file, read once per load.
struct TemplateDoc {
  // Held by pointer so that its address stays fixed: pending references and limits keep raw
  // pointers to it until Resolve.
  std::unique_ptr<DataReader> reader;
  std::optional<Json> object;  // the template's root object, when the file is sound
  // Builds begun so far in this load; from the second on, the template's own error lines are held
  // back.
  int builds = 0;
};

// Drops the error lines of one file while a template is built again: its problems were
// reported the first time it was built in this load.
class QuietSource {
 public:
  // Matches on the start of the line, source and ": " together. Lines from other files pass on to
  // the sink that was there before, so nested instances each filter their own file.
  explicit QuietSource(const std::string& source) : prefix_(source + ": ") {
    // The sink captures this object's address, which is why copying is ruled out and why users
    // emplace it in an optional.
    previous_ = Log::SetSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error && line.substr(0, prefix_.size()) == prefix_) return;
      if (previous_) previous_(level, line);
    });
  }
  // Puts the former sink back, so nested instances must end in the reverse order of their making;
  // scoping them to blocks ensures that.
  ~QuietSource() { Log::SetSink(std::move(previous_)); }
  QuietSource(const QuietSource&) = delete;
  QuietSource& operator=(const QuietSource&) = delete;

 private:
  std::string prefix_;
  Log::Sink previous_;
};

// State of a single load. The main file's reader must outlive it, since the queue and the limits
// point to readers.
class Loader {
 public:
  // Everything built is held back from its hooks until the loader's caller says so.
  std::vector<PendingRef> pending;
  // Filled by the caller as top-level objects are built. It must be complete before Resolve,
  // because Root searches it first.
  std::vector<GameObject*> roots;

  // Errors are located by `path`, made of object names ("/Room/Vase"); `at`, the place in the JSON
  // ("objects[2]"), serves only when the name itself is missing. Null means that the object was
  // left out, and its entry with it.
  GameObject* BuildObject(const Json& o, Transform* parent, DataReader& reader,
                          const std::string& parentPath, const std::string& at) {
    std::string name = "GameObject";
    auto named = o.find("name");
    const bool hasName =
        named != o.end() && named->is_string() && !named->get<std::string>().empty();
    if (hasName) name = named->get<std::string>();
    const std::string path = parentPath + "/" + name;
    // Once a limit has stopped the load, each further call ends here, so the recursion unwinds
    // without building more.
    if (full_) return nullptr;
    if (objects_ >= kMaxObjectsPerLoad) {
      Stop(reader, path, "more than ", kMaxObjectsPerLoad,
           " objects in one load (templates inside templates multiply); this object and all "
           "after it are left out");
      return nullptr;
    }
    // Top-level objects are at depth 0, so with a limit of N the depths 0 to N-1 are built. Unlike
    // the object limit this cuts off just the one branch; shallower siblings still load.
    if (depth_ >= kMaxObjectDepth) {
      if (!tooDeep_)
        tooDeep_ = Limit{&reader, path,
                         "objects nest more than " + std::to_string(kMaxObjectDepth) +
                             " deep (counting into templates); this object and its children are "
                             "left out"};
      return nullptr;
    }
    // Comes after the limits so that an object left out is not also reported for its name.
    if (!hasName)
      reader.Error(DataReader::Field(at, "name"), "missing (the object is called 'GameObject')");

    GameObject* g = nullptr;
    if (auto it = o.find("prefab"); it != o.end()) {
      bool cycle = false;
      if (it->is_string())
        g = BuildTemplate(it->get<std::string>(), parent, reader, path, cycle);
      else
        reader.Error(path + ": prefab", "expected a template name (\"props/vase\")");
      // A cycle or a reached limit drops the object. An unknown template does not: a plain object
      // is created below in its stead, so the entry's children and components still load.
      if (cycle || (!g && full_)) return nullptr;
    }
    const bool instance = g != nullptr;
    if (!g) {
      g = GameObject::Create(name, parent);
      // Counted only here. A template's root was already counted by the inner BuildObject call
      // that created it.
      ++objects_;
    }
    // For an instance this replaces the name given in the template's file.
    g->name = name;
    // Runs after the template has been built in full, so what the instance's entry says wins over
    // the template.
    ApplyObject(*g, o, reader, path, instance);
    return g;
  }

  // An instance of `name` under `parent`; null when the template is missing or would contain
  // itself (both reported on `reader`, the file that asked for it, at `path`).
  GameObject* BuildTemplate(const std::string& name, Transform* parent, DataReader& reader,
                            const std::string& path, bool& cycleFound) {
    // `stack_` holds the templates being built, outermost first. With a, b, c open and b asked for
    // again, the text becomes "b → c → b"; a is skipped because it is not part of the loop.
    for (const std::string& open : stack_) {
      if (open != name) continue;
      std::string cycle;
      bool inCycle = false;
      for (const std::string& s : stack_) {
        inCycle = inCycle || s == name;
        if (inCycle) cycle += s + " → ";
      }
      cycle += name;
      if (reportedCycles_.insert(cycle).second)
        reader.Error(path + ": prefab",
                     "template cycle: " + cycle + "; the inner instance is left out");
      // Tells BuildObject to leave the object out rather than put a plain one in its place.
      cycleFound = true;
      return nullptr;
    }
    // The reference stays valid while nested templates are added to the cache, as a std::map does
    // not move its entries.
    TemplateDoc& doc = Template(name);
    if (!doc.object) {
      reader.Error(path + ": prefab", "unknown template '" + name + "' (no readable " +
                                          SourceLabel(TemplateFile(name)) + ")");
      return nullptr;
    }
    const bool again = doc.builds++ > 0;
    std::optional<QuietSource> quiet;
    if (again) quiet.emplace(doc.reader->source());
    // References queued from here on come from this build or from templates nested in it.
    const size_t firstPending = pending.size();
    stack_.push_back(name);
    // The empty parent path makes error paths start at the template's root, wherever the instance
    // sits. The depth is not raised either: the template's root takes the place of the object that
    // asked for it.
    GameObject* g = BuildObject(*doc.object, parent, *doc.reader, "", "object");
    stack_.pop_back();
    // The references are resolved long after `quiet` has ended, so the silence is noted on each
    // one. Those of nested templates have other readers and are marked by their own BuildTemplate
    // call.
    if (again)
      for (size_t i = firstPending; i < pending.size(); ++i)
        if (pending[i].reader == doc.reader.get()) pending[i].quiet = true;
    return g;
  }

  // Sets what an object entry says on an object (a fresh one, a template instance's root, or an
  // object inside an instance that `overrides` names). On a template's objects a component entry
  // merges into the first component of its type; on others it adds one.
  void ApplyObject(GameObject& g, const Json& o, DataReader& reader, const std::string& path,
                   bool merge) {
    // Gives the field readers the object that holds a reference and the queue to put it in.
    ReadContext ctx{reader, &g, &pending};
    Transform* t = g.transform();
    for (auto it = o.begin(); it != o.end(); ++it) {
      const std::string& key = it.key();
      const Json& v = it.value();
      const std::string at = path + ": " + key;
      if (key == "name" || key == "prefab") continue;
      if (key == "active") {
        bool active = true;
        if (fields::ReadBool(v, active, ctx, at)) g.SetActive(active);
      } else if (key == "layer") {
        ReadLayer(g, v, ctx, at);
      } else if (key == "tag") {
        std::string tag;
        if (fields::ReadString(v, tag, ctx, at)) {
          if (Tags::Exists(tag))
            g.tag = tag;
          else
            reader.Error(at, "unknown tag '", tag, "' (tags are listed in physics/layers.json)");
        }
      } else if (key == "position") {
        // Starts from the present value and is written back only if the read added no error, so a
        // bad entry leaves the transform as it was.
        Vector3 p = t->localPosition();
        if (FieldRead(v, p, ctx, at)) t->SetLocalPosition(p);
      } else if (key == "rotation") {
        Quaternion q = t->localRotation();
        if (fields::ReadEuler(v, q, ctx, at)) t->SetLocalRotation(q);
      } else if (key == "scale") {
        // A single number scales all axes: 2 gives (2, 2, 2). The second branch tests for a
        // non-number again so that a number that failed to read is not tried, and reported, as a
        // vector too.
        double uniform = 1;
        Vector3 s = t->localScale();
        if (v.is_number() && fields::ReadNumber(v, uniform, ctx, at))
          t->SetLocalScale(Vector3(static_cast<float>(uniform)));
        else if (!v.is_number() && FieldRead(v, s, ctx, at))
          t->SetLocalScale(s);
      } else if (key == "components") {
        ReadComponents(g, v, ctx, path, merge);
      } else if (key == "children") {
        if (!v.is_array()) {
          reader.Error(at, "expected a list of objects [...]");
          continue;
        }
        // Children are always built as new objects, on an instance as well; changing one that the
        // template already has is the job of "overrides".
        for (size_t i = 0; i < v.size(); ++i) {
          const std::string childAt = at + "[" + std::to_string(i) + "]";
          if (!v[i].is_object()) {
            reader.Error(childAt, "expected an object {...}");
            continue;
          }
          // Raised and lowered here, around the call, so the early returns in BuildObject cannot
          // unbalance it.
          ++depth_;
          BuildObject(v[i], t, reader, path, childAt);
          --depth_;
        }
      } else if (key == "overrides" && merge) {
        // Accepted only where there is a template to override. On a plain object the key falls
        // through to "unknown field".
        ReadOverrides(g, v, reader, path);
      } else {
        reader.Error(at, "unknown field");
      }
    }
  }

  // An empty path means the object itself, so an override under "" applies to the instance's root.
  static Transform* FindPath(GameObject& from, std::string_view path) {
    return path.empty() ? from.transform() : from.transform()->Find(path);
  }

  void ReadOverrides(GameObject& root, const Json& v, DataReader& reader, const std::string& path) {
    if (!v.is_object()) {
      reader.Error(path + ": overrides", "expected {\"Path/In/Template\": {...}}");
      return;
    }
    for (auto it = v.begin(); it != v.end(); ++it) {
      const std::string at = path + ": overrides." + it.key();
      Transform* target = FindPath(root, it.key());
      if (!target) {
        reader.Error(at, "no object at '", it.key(), "' in the template");
        continue;
      }
      if (!it.value().is_object()) {
        reader.Error(at, "expected an object {...}");
        continue;
      }
      GameObject& g = *target->gameObject();
      // Renaming is done here because ApplyObject skips "name".
      if (auto n = it.value().find("name"); n != it.value().end() && n->is_string())
        g.name = n->get<std::string>();
      // Merging stays on, so an entry changes the components the template put there and may hold
      // "overrides" of its own, with paths counted from this object.
      ApplyObject(g, it.value(), reader, path + "/" + it.key(), true);
    }
  }

  void ReadLayer(GameObject& g, const Json& v, ReadContext& ctx, const std::string& at) {
    // A layer is given by number, from 0 to kCount - 1, or by name; a bad value leaves the
    // object's layer unchanged.
    if (v.is_number_integer()) {
      int64_t layer = 0;
      if (fields::ReadInteger(v, layer, 0, PhysicsLayers::kCount - 1, ctx, at))
        g.layer = static_cast<int>(layer);
      return;
    }
    std::string name;
    if (!fields::ReadString(v, name, ctx, at)) return;
    int layer = LayerMask::NameToLayer(name);
    if (layer < 0)
      ctx.reader.Error(at, "unknown layer '", name, "' (layers are listed in physics/layers.json)");
    else
      g.layer = layer;
  }

  void ReadComponents(GameObject& g, const Json& list, ReadContext& ctx, const std::string& path,
                      bool merge) {
    if (!list.is_array()) {
      ctx.reader.Error(path + ": components", "expected a list [{\"type\": ...}, ...]");
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& entry = list[i];
      const std::string at = path + ": components[" + std::to_string(i) + "]";
      if (!entry.is_object()) {
        ctx.reader.Error(at, "expected an object {\"type\": ...}");
        continue;
      }
      auto type = entry.find("type");
      if (type == entry.end() || !type->is_string()) {
        ctx.reader.Error(at + ".type", "expected the component's name");
        continue;
      }
      const std::string typeName = type->get<std::string>();
      const auto* e = ComponentCatalogue::Get().Find(typeName);
      if (!e) {
        ctx.reader.Error(path + ": " + typeName, "unknown component; left out");
        continue;
      }
      // When merging, two entries of one type reach the same component, and the later one
      // overwrites the fields both set. Without merging each entry asks for a new component.
      Component* c = merge ? e->find(g) : nullptr;
      // Only an entry that needs a new component can cross the limit; merging into an existing one
      // costs nothing.
      if (!c && components_ >= kMaxComponentsPerLoad) {
        Stop(ctx.reader, path, "more than ", kMaxComponentsPerLoad,
             " components in one load (templates inside templates multiply); this one and all "
             "after it are left out");
        return;
      }
      // Adding may fail and give null, so the count goes up only for a component that was really
      // made.
      if (!c && (c = e->add(g))) ++components_;
      if (!c) {
        ctx.reader.Error(path + ": " + typeName, "cannot be added to this object");
        continue;
      }
      const std::string compAt = path + ": " + typeName;
      if (auto en = entry.find("enabled"); en != entry.end()) {
        bool enabled = true;
        // Only a Behaviour has an on/off state; for other components "enabled" is an error,
        // whatever its value.
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
          if (fields::ReadBool(*en, enabled, ctx, compAt + ".enabled")) b->SetEnabled(enabled);
        } else {
          ctx.reader.Error(compAt + ".enabled", "this component cannot be switched off");
        }
      }
      // "type" and "enabled" are named here because they have been dealt with above and are not
      // fields of the component's table.
      e->table.ReadObject(e->self(*c), entry, ctx, compAt, {"type", "enabled"});
    }
  }

  // Second pass: every reference and event call of the file, now that all objects exist.
  void Resolve() {
    // Said only now: the file that crossed a limit may be a template built again, whose lines are
    // held back while it is.
    for (std::optional<Limit>* limit : {&full_, &tooDeep_})
      if (*limit && !(*limit)->reported) {
        (*limit)->reader->Error((*limit)->at, (*limit)->what);
        (*limit)->reported = true;
      }
    // Holders are used through raw pointers, so no built object may be destroyed before this loop
    // is done.
    for (PendingRef& p : pending) {
      std::optional<QuietSource> quiet;
      if (p.quiet) quiet.emplace(p.reader->source());
      GameObject* target = Lookup(*p.holder, p.path);
      if (!target) {
        p.reader->Error(p.where, "no object at '", p.path, "'");
        continue;
      }
      // No queue is passed this time: the targets exist, so nothing needs to be put off again.
      ReadContext ctx{*p.reader, p.holder, nullptr};
      // `apply` returns what went wrong as text, empty on success.
      std::string problem = p.apply(*target, ctx);
      if (!problem.empty()) p.reader->Error(p.where, "'", p.path, "': ", problem);
    }
    pending.clear();
  }

  GameObject* Lookup(GameObject& holder, const std::string& path) {
    return FindObjectByPath(&holder, path, [this](std::string_view name) { return Root(name); });
  }

  TemplateDoc& Template(const std::string& name) {
    auto it = templates_.find(name);
    if (it != templates_.end()) return it->second;
    // The entry is stored before the file is looked at, so a missing or unreadable file is
    // remembered too and not tried again for the next instance.
    TemplateDoc& doc = templates_[name];
    const auto file = TemplateFile(name);
    // Made even when there is no file, since Errors reads the reader of each cached template.
    doc.reader = std::make_unique<DataReader>(SourceLabel(file));
    std::error_code ec;
    // Nothing is reported here: BuildTemplate tells the file that asked, which is the one naming a
    // template that is not there. The error_code form keeps a failed lookup from throwing.
    if (!std::filesystem::exists(file, ec)) return doc;
    if (auto root = doc.reader->ReadDocument(file.string());
        root && ReadFormat(*doc.reader, *root)) {
      for (auto k = root->begin(); k != root->end(); ++k)
        if (k.key() != "format" && k.key() != "object") doc.reader->Error(k.key(), "unknown field");
      // Copied, because the parsed document ends with this block while the template may be built
      // many times.
      if (const Json* o = doc.reader->Object(*root, "", "object", true)) doc.object = *o;
    }
    return doc;
  }

  int objects() const { return objects_; }
  int components() const { return components_; }

  // Adds the errors of each template used to those of the main file, so a scene that is itself in
  // order still has a count above zero when one of its templates is not.
  int Errors(const DataReader& main) const {
    int n = main.errors();
    for (const auto& [name, doc] : templates_) n += doc.reader->errors();
    return n;
  }

 private:
  // Roots of this load come before those already loaded, so a reference finds its own scene's
  // object even if another scene has a root of that name. Among equal names the first one built
  // wins.
  GameObject* Root(std::string_view name) {
    for (GameObject* r : roots)
      if (r->name == name) return r;
    return FindLoadedRoot(name);
  }
  template <typename V>
  static bool FieldRead(const Json& v, V& out, ReadContext& ctx, const std::string& at) {
    // Success is judged by whether the reader's error count moved.
    int before = ctx.reader.errors();
    FieldCodec<V>::Read(v, out, ctx, at);
    return ctx.reader.errors() == before;
  }

  // A limit of the load crossed: the file and object where, told once when the build is over.
  struct Limit {
    // The file being read when the limit was crossed, which may be a template rather than the
    // scene.
    DataReader* reader;
    std::string at;
    std::string what;
    bool reported = false;
  };
  template <typename... Parts>
  void Stop(DataReader& reader, const std::string& at, const Parts&... parts) {
    // The first crossing is the one reported; later ones would only follow from it.
    if (full_) return;
    std::ostringstream what;
    (what << ... << parts);
    full_ = Limit{&reader, at, what.str()};
  }

  std::map<std::string, TemplateDoc> templates_;
  std::optional<Limit> full_;     // nothing more is built once set
  std::optional<Limit> tooDeep_;  // the first object left out for its depth
  int objects_ = 0, components_ = 0, depth_ = 0;
  std::vector<std::string> stack_;
  std::set<std::string> reportedCycles_;
};

void DestroyBuilt(const std::vector<GameObject*>& roots) {
  for (GameObject* r : roots) Object::DestroyImmediate(r);
}

// A headless engine for checks made outside the game (the --check-data run).
struct CheckEngine {
  std::unique_ptr<Engine> own;
  CheckEngine() {
    // An engine already running is used as it is; one made here ends with the check, after the
    // objects, because callers declare this first.
    if (!Engine::Exists()) own = std::make_unique<Engine>();
  }
};

// With `keep` false the file is built and resolved just the same, to find its errors, then
// destroyed; `roots` stays empty so that no dead pointers are handed out.
SceneFileResult Load(const std::filesystem::path& file, Transform* parent, bool keep) {
  SceneFileResult result;
  DataReader reader(SourceLabel(file));
  Loader loader;
  {
    // Spans both passes, so hooks do not run on objects whose references are still unset.
    DeferHooks defer;
    if (auto root = reader.ReadDocument(file.string()); root && ReadFormat(reader, *root)) {
      for (auto k = root->begin(); k != root->end(); ++k)
        if (k.key() != "format" && k.key() != "scene" && k.key() != "buildIndex" &&
            k.key() != "objects")
          reader.Error(k.key(), "unknown field");
      // The values are not used; reading them reports a wrong type.
      reader.String(*root, "", "scene");
      reader.Integer(*root, "", "buildIndex");
      reader.ForEachObject(*root, "", "objects", true, [&](const Json& o, const std::string& at) {
        if (GameObject* g = loader.BuildObject(o, parent, reader, "", at))
          loader.roots.push_back(g);
      });
    }
    loader.Resolve();
    result.errors = loader.Errors(reader);
    result.objects = loader.objects();
    result.components = loader.components();
    // Still inside the DeferHooks scope, so objects built only for a check are gone before it
    // ends.
    if (!keep) DestroyBuilt(loader.roots);
  }
  // The count takes in the templates' errors, each already told naming its own file: the scene
  // itself is at fault only when some of them are its own.
  if (result.errors > 0)
    Log::Write(reader.errors() > 0 ? LogLevel::Error : LogLevel::Warning,
               reader.source() + ": " + std::to_string(result.errors) +
                   " error(s); the objects load with defaults for what was wrong");
  if (keep) {
    result.roots = loader.roots;
    for (GameObject* r : result.roots) Engine::Get().state().SyncSubtree(r);
  }
  return result;
}

}  // namespace

std::filesystem::path TemplateFile(std::string_view name) {
  // The extension is appended, not replaced, so a dot in a name survives: "props/vase.big" gives
  // prefabs/props/vase.big.json.
  return AssetDirectory::Get() / "prefabs" / (std::string(name) + ".json");
}

std::string SourceLabel(const std::filesystem::path& file) {
  // Works on the path text alone, so the file need not exist. A file in the asset folder is
  // labelled from that folder's name on, as in "assets/prefabs/props/vase.json"; others keep their
  // path as given.
  const auto assets = AssetDirectory::Get().lexically_normal();
  const auto rel = file.lexically_normal().lexically_relative(assets);
  // An asset path ending in a slash has an empty filename, so the folder's name is then taken from
  // its parent path.
  if (!rel.empty() && *rel.begin() != "..")
    return (assets.filename().empty() ? assets.parent_path().filename() : assets.filename())
               .string() +
           "/" + rel.generic_string();
  return file.generic_string();
}

SceneFileResult LoadSceneFile(const std::filesystem::path& file, Transform* parent) {
  return Load(file, parent, true);
}

GameObject* LoadTemplate(std::string_view name, Transform* parent) {
  // Stands in as the file that asks, so an unknown name is reported under this label.
  DataReader reader("LoadTemplate");
  Loader loader;
  GameObject* g = nullptr;
  {
    DeferHooks defer;
    bool cycle = false;
    // Called directly rather than through an object entry, so the root keeps the name from the
    // template's file. Null if the template cannot be read.
    g = loader.BuildTemplate(std::string(name), parent, reader, std::string(name), cycle);
    if (g) loader.roots.push_back(g);
    loader.Resolve();
  }
  if (g) Engine::Get().state().SyncSubtree(g);
  return g;
}

bool CheckSceneFile(const std::filesystem::path& file) {
  CheckEngine engine;
  return Load(file, nullptr, false).ok();
}

bool CheckTemplateFile(const std::filesystem::path& file) {
  CheckEngine engine;
  // Turns the file back into the name other files would use: prefabs/props/vase.json becomes
  // "props/vase". An empty result or a leading ".." means that it lies outside the template
  // folder.
  const auto rel = file.lexically_normal().lexically_relative(
      (AssetDirectory::Get() / "prefabs").lexically_normal());
  std::string name = rel.empty() || *rel.begin() == ".."
                         ? file.stem().string()
                         : (rel.parent_path() / rel.stem()).generic_string();
  DataReader reader(SourceLabel(file));
  Loader loader;
  int errors = 0;
  {
    DeferHooks defer;
    GameObject* g = nullptr;
    if (rel.empty() || *rel.begin() == "..") {
      // A file outside the template folder: read it as it stands.
      if (auto root = reader.ReadDocument(file.string()); root && ReadFormat(reader, *root))
        if (const Json* o = reader.Object(*root, "", "object", true))
          g = loader.BuildObject(*o, nullptr, reader, "", "object");
    } else {
      bool cycle = false;
      // Going through BuildTemplate puts the name on the stack of open templates, so a template
      // that contains itself is found as a cycle.
      g = loader.BuildTemplate(name, nullptr, reader, name, cycle);
    }
    if (g) loader.roots.push_back(g);
    loader.Resolve();
    // Read after Resolve, which reports crossed limits and broken references, and before the
    // objects are destroyed. A template that could not be read counts through `reader`.
    errors = loader.Errors(reader);
    DestroyBuilt(loader.roots);
  }
  return errors == 0;
}

}  // namespace hc
