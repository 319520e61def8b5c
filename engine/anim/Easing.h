#pragma once

#include <optional>
#include <string_view>

namespace hc {

// The shape of a tween's progress over its duration. The curves are Robert Penner's, taken from
// the tweeny library; the names are the ones our data files and code use.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

namespace Easing {
// Tweens that name no easing use this one.
inline constexpr Ease kDefault = Ease::OutQuad;

// Eased progress for a linear progress t in [0, 1]: 0 at 0 and 1 at 1 for every curve, in between
// possibly outside [0, 1] (back and elastic overshoot).
float Evaluate(Ease ease, float t);

// "OutQuad" → Ease::OutQuad; nothing for an unknown name (case matters, as in the data files).
std::optional<Ease> FromName(std::string_view name);
std::string_view Name(Ease ease);
}  // namespace Easing

}  // namespace hc
