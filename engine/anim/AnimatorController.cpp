/*
 * Turns a controller's JSON into a shared, read-only AnimatorController. Load and Parse each set
 * up a DataReader and hand it to one builder, which has the parser fill the controller's vectors
 * and then numbers the curve targets. Names become vector indices as they are read, so parameters
 * must be parsed before states, and both before transitions. Problems are reported to the reader
 * and parsing carries on, so one load can report several bad fields.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/anim/AnimationClipFile.h"
#include "engine/data/DataReader.h"

namespace hc {
namespace {

constexpr std::string_view kAnyState = "AnyState";

// Linear search by exact, case-sensitive name. The parser rejects duplicate names, so the first
// match is the only one.
template <typename Named>
int IndexOf(const std::vector<Named>& list, std::string_view name) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return static_cast<int>(i);
  return -1;
}

struct ModeName {
  std::string_view name;
  AnimatorConditionMode mode;
};
// The spellings a condition's "mode" may have in the file. They are all different, so the lookup
// in Condition can match at most one.
constexpr ModeName kModes[] = {
    {"if", AnimatorConditionMode::If},           {"ifNot", AnimatorConditionMode::IfNot},
    {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
    {"equals", AnimatorConditionMode::Equals},   {"notEqual", AnimatorConditionMode::NotEqual},
};

// Whether a condition mode makes sense for a parameter type. A trigger can be tested for being set
// but not for being unset, and a float takes "greater" and "less" but no equality test.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
  using M = AnimatorConditionMode;
  using T = AnimatorParameterType;
  switch (mode) {
    case M::If:
      return type == T::Bool || type == T::Trigger;
    case M::IfNot:
      return type == T::Bool;
    case M::Greater:
    case M::Less:
      return type == T::Float || type == T::Int;
    case M::Equals:
    case M::NotEqual:
      return type == T::Int;
  }
  return false;
}

// Fills the parameter, state and transition lists of the controller under construction through
// references, so both that controller and the reader must outlive it. Meant for one Run, since
// entries are appended to whatever the lists hold.
class ControllerParser {
 public:
  ControllerParser(DataReader& reader, std::string clipDirectory,
                   std::vector<AnimatorParameter>& params, std::vector<AnimatorState>& states,
                   std::vector<AnimatorTransition>& transitions)
      : r_(reader),
        clipDirectory_(std::move(clipDirectory)),
        params_(params),
        states_(states),
        transitions_(transitions) {}

  // Reads the sections in dependency order and returns the default state's index, or -1 when there
  // is none. The order of keys in the file does not matter, because each section is fetched by
  // name.
  int Run(const Json& root) {
    r_.CheckKeys(root, "", {"parameters", "defaultState", "states", "transitions"});
    r_.ForEachObject(root, "", "parameters", false,
                     [&](const Json& j, const std::string& at) { Parameter(j, at); });
    auto states = r_.ForEachObject(root, "", "states", true,
                                   [&](const Json& j, const std::string& at) { State(j, at); });
    // Tests the returned count rather than states_, which is also empty when every listed state
    // was rejected for a reason of its own.
    if (states && *states == 0) r_.Error("states", "a controller needs at least one state");
    int defaultState = states_.empty() ? -1 : 0;
    if (auto name = r_.String(root, "", "defaultState")) {
      defaultState = FindState(*name);
      if (defaultState < 0) r_.Error("defaultState", "no state named '", *name, "'");
    }
    r_.ForEachObject(root, "", "transitions", false,
                     [&](const Json& j, const std::string& at) { Transition(j, at); });
    return defaultState;
  }

 private:
  int FindState(std::string_view name) const { return IndexOf(states_, name); }
  int FindParameter(std::string_view name) const { return IndexOf(params_, name); }

  // Appends one parameter. Its position in params_ is the index that conditions and blends store,
  // so the list must not be reordered afterwards.
  void Parameter(const Json& j, const std::string& at) {
    r_.CheckKeys(j, at, {"name", "type", "default"});
    AnimatorParameter p;
    auto name = r_.String(j, at, "name", true);
    auto type = r_.String(j, at, "type", true);
    if (!name || !type) return;
    if (name->empty()) return r_.Error(DataReader::Field(at, "name"), "empty name");
    if (FindParameter(*name) >= 0)
      return r_.Error(DataReader::Field(at, "name"), "parameter '", *name, "' is declared twice");
    p.name = *name;
    std::string field = DataReader::Field(at, "default");
    if (*type == "float") {
      p.type = AnimatorParameterType::Float;
      p.defaultFloat = r_.Number(j, at, "default").value_or(0.f);
    } else if (*type == "int") {
      p.type = AnimatorParameterType::Int;
      p.defaultInt = r_.Integer(j, at, "default").value_or(0);
    } else if (*type == "bool") {
      p.type = AnimatorParameterType::Bool;
      p.defaultBool = r_.Boolean(j, at, "default").value_or(false);
    } else if (*type == "trigger") {
      p.type = AnimatorParameterType::Trigger;
      // Only a warning, so a file that gives a trigger a default still loads.
      if (j.contains("default"))
        r_.Warning(field, "a trigger starts unset; the default is ignored");
    } else {
      return r_.Error(DataReader::Field(at, "type"), "'", *type,
                      "' is not a parameter type (float, int, bool, trigger)");
    }
    params_.push_back(std::move(p));
  }

  // Appends one state. The name used for any-state transitions is refused, since a transition's
  // "from" could not tell the two apart.
  void State(const Json& j, const std::string& at) {
    r_.CheckKeys(j, at, {"name", "clip", "speed", "tag", "blend"});
    AnimatorState s;
    auto name = r_.String(j, at, "name", true);
    if (!name) return;
    if (name->empty() || *name == kAnyState)
      return r_.Error(DataReader::Field(at, "name"), "'", *name, "' cannot name a state");
    if (FindState(*name) >= 0)
      return r_.Error(DataReader::Field(at, "name"), "state '", *name, "' is declared twice");
    s.name = *name;
    s.tag = r_.String(j, at, "tag").value_or("");
    s.speed = r_.Number(j, at, "speed").value_or(1.f);
    // Reported without returning, so the state still joins the list and transitions that name it
    // do not add misleading "no state named" errors.
    if (s.speed < 0.f) r_.Error(DataReader::Field(at, "speed"), "must not be negative");
    // Looked up before the clip because a blending state takes its curves from the motions. Its
    // own clip then gives timing and events, and no clip file is sought for it.
    const Json* blend = r_.Object(j, at, "blend");
    if (const Json* clip = r_.Object(j, at, "clip", true))
      Clip(*clip, DataReader::Field(at, "clip"), s.clip, blend == nullptr);
    // Has to follow Clip, because the motions' curves are read against s.clip.length.
    if (blend) Blend(*blend, DataReader::Field(at, "blend"), s);
    states_.push_back(std::move(s));
  }

  // A clip's curves: its own list, or else its file (when it has a name and there is a folder).
  void Curves(const Json& j, const std::string& at, const std::string& name, float length,
              std::vector<AnimationCurve>& out) {
    if (j.contains("curves")) return AnimationClipFile::ReadCurves(r_, j, at, length, out);
    if (name.empty() || clipDirectory_.empty()) return;
    // Clips that share a name share one read of the file. A missing file is remembered too, as an
    // empty list, so its warning appears once per parsed controller however many clips use the
    // name.
    if (auto cached = files_.find(name); cached != files_.end()) {
      out = cached->second;
      return;
    }
    const std::filesystem::path file = std::filesystem::path(clipDirectory_) / (name + ".json");
    if (std::filesystem::exists(file))
      out = AnimationClipFile::Load(file.string(), length);
    else
      r_.Warning(at, "no clip file ", file.string(), "; clip '", name, "' moves nothing");
    files_[name] = out;
  }

  // Reads a state's blend: the parameter that drives it, and the motions in order of threshold.
  void Blend(const Json& j, const std::string& at, AnimatorState& s) {
    r_.CheckKeys(j, at, {"parameter", "motions"});
    if (auto param = r_.String(j, at, "parameter", true)) {
      s.blendParameter = FindParameter(*param);
      // An unknown name leaves the index at -1, and the else keeps that -1 from being used to
      // index params_.
      if (s.blendParameter < 0)
        r_.Error(DataReader::Field(at, "parameter"), "no parameter named '", *param, "'");
      else if (auto t = params_[s.blendParameter].type;
               t != AnimatorParameterType::Float && t != AnimatorParameterType::Int)
        r_.Error(DataReader::Field(at, "parameter"), "'", *param,
                 "' is not a float or int parameter");
    }
    auto count =
        r_.ForEachObject(j, at, "motions", true, [&](const Json& m, const std::string& mat) {
          r_.CheckKeys(m, mat, {"threshold", "clip", "curves", "relative"});
          BlendMotion motion;
          auto threshold = r_.Number(m, mat, "threshold", true);
          motion.clip = r_.String(m, mat, "clip").value_or("");
          if (!threshold) return;
          // Thresholds must rise strictly, which keeps the span between two neighbours above zero
          // when a value is placed between them. After 0 and 1.2, another 1.2 is refused. The
          // comparison is with the last accepted motion, not the last one listed.
          if (!s.motions.empty() && *threshold <= s.motions.back().threshold)
            return r_.Error(DataReader::Field(mat, "threshold"), *threshold,
                            " does not come after the previous motion's ",
                            s.motions.back().threshold);
          motion.threshold = *threshold;
          // Every motion gets the state clip's length rather than one of its own, since they all
          // play on that clip's time.
          Curves(m, DataReader::Field(mat, "clip"), motion.clip, s.clip.length, motion.curves);
          s.motions.push_back(std::move(motion));
        });
    if (count && *count == 0) r_.Error(DataReader::Field(at, "motions"), "a blend needs a motion");
  }

  void Clip(const Json& j, const std::string& at, AnimationClip& clip, bool ownCurves) {
    r_.CheckKeys(j, at, {"name", "length", "loop", "events", "curves", "relative"});
    clip.name = r_.String(j, at, "name").value_or("");
    if (auto length = r_.Number(j, at, "length", true)) {
      // A bad length leaves the default of 1 second in place, so the events below are still
      // checked, against 0 to 1.
      if (*length <= 0.f)
        r_.Error(DataReader::Field(at, "length"), "must be above 0 seconds");
      else
        clip.length = *length;
    }
    clip.loop = r_.Boolean(j, at, "loop").value_or(false);
    r_.ForEachObject(j, at, "events", false, [&](const Json& e, const std::string& eat) {
      r_.CheckKeys(e, eat, {"time", "function", "string", "float", "int"});
      AnimationEvent ev;
      auto time = r_.Number(e, eat, "time", true);
      auto fn = r_.String(e, eat, "function", true);
      if (!time || !fn) return;
      // Both ends are allowed: in a 1.2 second clip an event at 1.2 is accepted and one at 1.3 is
      // an error. The length must therefore be read before the events.
      if (*time < 0.f || *time > clip.length)
        return r_.Error(DataReader::Field(eat, "time"), *time, " s lies outside the clip (0 to ",
                        clip.length, " s)");
      if (fn->empty()) return r_.Error(DataReader::Field(eat, "function"), "empty name");
      ev.time = *time;
      ev.functionName = *fn;
      ev.stringParameter = r_.String(e, eat, "string").value_or("");
      ev.floatParameter = r_.Number(e, eat, "float").value_or(0.f);
      ev.intParameter = r_.Integer(e, eat, "int").value_or(0);
      clip.events.push_back(std::move(ev));
    });
    // The file may list events in any order. The stable sort keeps events at the same time in file
    // order, so 0.6 (A), 0.2 (B), 0.6 (C) becomes B, A, C.
    std::stable_sort(
        clip.events.begin(), clip.events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    if (ownCurves) Curves(j, DataReader::Field(at, "name"), clip.name, clip.length, clip.curves);
  }

  void Transition(const Json& j, const std::string& at) {
    r_.CheckKeys(
        j, at,
        {"from", "to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"});
    AnimatorTransition t;
    // The error count at the start. Comparing with it later shows whether this transition,
    // conditions included, added an error, whatever went wrong earlier in the file.
    int errors = r_.errors();
    auto from = r_.String(j, at, "from", true);
    auto to = r_.String(j, at, "to", true);
    // For "AnyState" t.from keeps its default, AnimatorTransition::kAnyState. That is also -1, the
    // value FindState gives for an unknown name, so the two cases are told apart here, by the
    // name.
    if (from && *from != kAnyState) {
      t.from = FindState(*from);
      if (t.from < 0) r_.Error(DataReader::Field(at, "from"), "no state named '", *from, "'");
    }
    if (to) {
      t.to = FindState(*to);
      if (t.to < 0) r_.Error(DataReader::Field(at, "to"), "no state named '", *to, "'");
    }
    // Presence of the field is what switches the exit time on, so an explicit 0 counts. There is
    // no upper limit: 2.5 is accepted, whereas offset must stay within 0 to 1.
    if (auto exit = r_.Number(j, at, "exitTime")) {
      t.hasExitTime = true;
      t.exitTime = *exit;
      if (*exit < 0.f) r_.Error(DataReader::Field(at, "exitTime"), "must not be negative");
    }
    t.duration = r_.Number(j, at, "duration").value_or(0.f);
    if (t.duration < 0.f) r_.Error(DataReader::Field(at, "duration"), "must not be negative");
    t.offset = r_.Number(j, at, "offset").value_or(0.f);
    if (t.offset < 0.f || t.offset > 1.f)
      r_.Error(DataReader::Field(at, "offset"), "must lie between 0 and 1");
    t.canTransitionToSelf = r_.Boolean(j, at, "canTransitionToSelf").value_or(false);
    r_.ForEachObject(j, at, "conditions", false,
                     [&](const Json& c, const std::string& cat) { Condition(c, cat, t); });
    // Checked only if nothing else failed, because a rejected condition also leaves the list empty
    // and would bring a second, misleading message. The error raised here then fails the next test
    // too, so the transition is dropped.
    if (!t.hasExitTime && t.conditions.empty() && r_.errors() == errors)
      r_.Error(at, "a transition needs conditions or an exit time (it would fire every frame)");
    if (r_.errors() == errors) transitions_.push_back(std::move(t));
  }

  // Resolves one condition and appends it to t. On a problem it returns without appending, and
  // Transition notices through the error count.
  void Condition(const Json& j, const std::string& at, AnimatorTransition& t) {
    r_.CheckKeys(j, at, {"parameter", "mode", "threshold"});
    auto param = r_.String(j, at, "parameter", true);
    auto mode = r_.String(j, at, "mode", true);
    if (!param || !mode) return;
    AnimatorCondition c;
    c.parameter = FindParameter(*param);
    if (c.parameter < 0)
      return r_.Error(DataReader::Field(at, "parameter"), "no parameter named '", *param, "'");
    const ModeName* m = nullptr;
    for (const auto& candidate : kModes)
      if (candidate.name == *mode) m = &candidate;
    if (!m)
      return r_.Error(DataReader::Field(at, "mode"), "'", *mode,
                      "' is not a mode (if, ifNot, greater, less, equals, notEqual)");
    c.mode = m->mode;
    // Relies on the check above that the parameter index is not negative.
    if (!ModeFits(c.mode, params_[c.parameter].type))
      return r_.Error(DataReader::Field(at, "mode"), "'", *mode, "' does not apply to parameter '",
                      *param, "'");
    // "if" and "ifNot" need no threshold, so theirs stays 0. The other four modes must give one.
    bool numeric = c.mode != AnimatorConditionMode::If && c.mode != AnimatorConditionMode::IfNot;
    if (numeric) {
      auto threshold = r_.Number(j, at, "threshold", true);
      if (!threshold) return;
      c.threshold = *threshold;
    }
    t.conditions.push_back(c);
  }

  DataReader& r_;
  std::string clipDirectory_;
  std::map<std::string, std::vector<AnimationCurve>, std::less<>> files_;  // clip files read once
  std::vector<AnimatorParameter>& params_;
  std::vector<AnimatorState>& states_;
  std::vector<AnimatorTransition>& transitions_;
};

}  // namespace

// Reads a document into a controller; on any error the animator gets an empty one.
struct AnimatorControllerBuilder {
  static std::shared_ptr<const AnimatorController> Build(DataReader& reader,
                                                         const std::optional<Json>& root,
                                                         const std::string& clipDirectory) {
    return reader.FillOrEmpty<AnimatorController>(
        root, "the animator plays nothing until the file is fixed",
        [&](AnimatorController& c, const Json* doc) {
          // Set before the null check, so a controller built without a document still names its
          // source. Its default state stays -1.
          c.source_ = reader.source();
          if (!doc) return;
          c.defaultState_ =
              ControllerParser(reader, clipDirectory, c.parameters_, c.states_, c.transitions_)
                  .Run(*doc);
          // Runs after parsing, when the curves have reached their final place in the states.
          // Numbering writes into those stored curves.
          NumberTargets(c);
        });
  }

  // Every curve of every clip gets the index of its (path, property) in the controller's list.
  static void NumberTargets(AnimatorController& c) {
    auto number = [&](std::vector<AnimationCurve>& curves) {
      for (AnimationCurve& curve : curves) {
        auto& targets = c.targets_;
        auto it = std::find_if(targets.begin(), targets.end(), [&](const AnimationTarget& t) {
          return t.path == curve.path && t.property == curve.property;
        });
        // For a new pair the search ends at end(), so the index equals the current size, which is
        // the slot the push_back below fills. With two targets known, a third pair gets 2. The
        // comparison with end() must come before the push_back, which may invalidate the iterator.
        curve.target = static_cast<int>(it - targets.begin());
        if (it == targets.end()) targets.push_back({curve.path, curve.property});
      }
    };
    for (AnimatorState& s : c.states_) {
      number(s.clip.curves);
      for (BlendMotion& m : s.motions) number(m.curves);
    }
  }
};

// Clip files are looked for beside the controller: assets/anim/chest.json uses assets/anim/clips.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
  DataReader reader = DataReader::ForFile(path);
  const std::string clips = (std::filesystem::path(path).parent_path() / "clips").string();
  return AnimatorControllerBuilder::Build(reader, reader.ReadDocument(path), clips);
}

// With an empty clipDirectory no clip file is looked for, so clips without inline curves move
// nothing and give no warning.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(
    std::string_view json, std::string_view source, const std::string& clipDirectory) {
  DataReader reader{std::string(source)};
  return AnimatorControllerBuilder::Build(reader, reader.Parse(json), clipDirectory);
}

// The index refers to parameters() and stays valid for the controller's life, as the lists do not
// change once it is built.
int AnimatorController::FindParameter(std::string_view name) const {
  return IndexOf(parameters_, name);
}

int AnimatorController::FindState(std::string_view name) const { return IndexOf(states_, name); }

}  // namespace hc
