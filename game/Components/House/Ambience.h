#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/data/FieldsFwd.h"

namespace hc {

// The times of day the house is lit for: chapter 1 plays by day, chapter 2's burglars by night.
enum class TimeOfDay { Day, Night };

template <>
struct EnumNames<TimeOfDay> {
  static constexpr const char* name = "TimeOfDay";
  static constexpr EnumEntry<TimeOfDay> table[] = {{TimeOfDay::Day, "Day"},
                                                   {TimeOfDay::Night, "Night"}};
};

// The light of a time of day that the sun alone does not give: the sky behind the windows and the
// light that reaches every surface. The house keeps one object per time of day ("Lighting Day",
// "Lighting Night"), each with its sun and an Ambience; switching one on applies its colours, and
// the one enabled last wins.
class Ambience final : public MonoBehaviour {
 public:
  TimeOfDay time = TimeOfDay::Day;
  Color sky{0.55f, 0.68f, 0.80f, 1.f};
  Color ambient{0.38f, 0.38f, 0.42f, 1.f};

  static void Describe(Fields<Ambience>& f);

  void OnEnable() override { Apply(); }
  void Apply() const;

  // The time named, in any case ("night", "Night"); nothing for a name that is none.
  static std::optional<TimeOfDay> ParseTime(std::string_view name);
  // Lights the loaded scenes for `time`: the lighting objects of the other times go off, then
  // those of `time` come on. False, and nothing changes, when no lighting object is for `time`.
  static bool SwitchTo(TimeOfDay time);
};

}  // namespace hc
