/*
 * Gives the renderer the sky and ambient colours of the lighting that is switched on. SwitchTo
 * turns objects off and on by time of day, and OnEnable calls Apply, which writes the colours to
 * the RenderWorld.
 */
#include "game/Components/House/Ambience.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/render/RenderWorld.h"

namespace hc {

void Ambience::Describe(Fields<Ambience>& f) {
  f.Add("time", &Ambience::time).Add("sky", &Ambience::sky).Add("ambient", &Ambience::ambient);
}

void Ambience::Apply() const {
  RenderWorld* world = RenderWorld::Find();
  if (!world) return;  // no renderer in this engine: nothing to light
  world->backgroundColor = sky;
  world->ambientLight = ambient;
}

// The sizes are compared first because std::equal reads as many characters of name as entry has.
// The cast to unsigned char keeps std::tolower defined for negative values.
std::optional<TimeOfDay> Ambience::ParseTime(std::string_view name) {
  auto lower = [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  };
  for (const auto& e : EnumNames<TimeOfDay>::table) {
    std::string_view entry = e.name;
    if (entry.size() == name.size() &&
        std::equal(entry.begin(), entry.end(), name.begin(),
                   [&](char a, char b) { return lower(a) == lower(b); }))
      return e.value;
  }
  return std::nullopt;
}

bool Ambience::SwitchTo(TimeOfDay time) {
  // The true asks for inactive objects too: the lighting to switch on is usually off.
  const std::vector<Ambience*> all = FindObjectsOfType<Ambience>(true);
  if (std::none_of(all.begin(), all.end(), [&](Ambience* a) { return a->time == time; }))
    return false;
  // Off first, so the colours left are those of the one switched on.
  for (Ambience* a : all)
    if (a->time != time) a->gameObject()->SetActive(false);
  for (Ambience* a : all)
    if (a->time == time) a->gameObject()->SetActive(true);
  return true;
}

}  // namespace hc
