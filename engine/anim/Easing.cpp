/*
 * Maps an easing choice and a progress value to an eased fraction, using the tweeny library for
 * the curve shapes. Evaluate settles both ends itself and hands everything between them to the
 * matching curve. A separate table links each choice to its text name, and FromName and Name
 * search it in opposite directions.
 */
#include "engine/anim/Easing.h"

#include <tweeny.h>

#include <array>

namespace hc::Easing {
namespace {

using tweeny::easing;

// A template because each tweeny curve is a type of its own with a run function. Running from 0 to
// 1 as floats makes the result a fraction that a caller can scale.
template <typename Curve>
float Run(const Curve& curve, float t) {
  return curve.run(t, 0.f, 1.f);
}

struct Entry {
  Ease ease;
  std::string_view name;
};

// The array takes its size from the entries. A new Ease needs a line here as well as a case in
// Evaluate, or its name will not be found in either direction.
constexpr std::array kNames{
    Entry{Ease::Linear, "Linear"},           Entry{Ease::InSine, "InSine"},
    Entry{Ease::OutSine, "OutSine"},         Entry{Ease::InOutSine, "InOutSine"},
    Entry{Ease::InQuad, "InQuad"},           Entry{Ease::OutQuad, "OutQuad"},
    Entry{Ease::InOutQuad, "InOutQuad"},     Entry{Ease::InCubic, "InCubic"},
    Entry{Ease::OutCubic, "OutCubic"},       Entry{Ease::InOutCubic, "InOutCubic"},
    Entry{Ease::InQuart, "InQuart"},         Entry{Ease::OutQuart, "OutQuart"},
    Entry{Ease::InOutQuart, "InOutQuart"},   Entry{Ease::InQuint, "InQuint"},
    Entry{Ease::OutQuint, "OutQuint"},       Entry{Ease::InOutQuint, "InOutQuint"},
    Entry{Ease::InExpo, "InExpo"},           Entry{Ease::OutExpo, "OutExpo"},
    Entry{Ease::InOutExpo, "InOutExpo"},     Entry{Ease::InCirc, "InCirc"},
    Entry{Ease::OutCirc, "OutCirc"},         Entry{Ease::InOutCirc, "InOutCirc"},
    Entry{Ease::InBack, "InBack"},           Entry{Ease::OutBack, "OutBack"},
    Entry{Ease::InOutBack, "InOutBack"},     Entry{Ease::InElastic, "InElastic"},
    Entry{Ease::OutElastic, "OutElastic"},   Entry{Ease::InOutElastic, "InOutElastic"},
    Entry{Ease::InBounce, "InBounce"},       Entry{Ease::OutBounce, "OutBounce"},
    Entry{Ease::InOutBounce, "InOutBounce"},
};

}  // namespace

float Evaluate(Ease ease, float t) {
  // Some of the curves (the exponential ones) miss their ends by a thousandth; a tween must land
  // exactly where it was sent.
  if (t <= 0.f) return 0.f;
  // Progress outside the range is held at the ends, so 1.2 gives 1 and -0.3 gives 0. Only the
  // input is limited: the back and elastic curves go outside 0 to 1 on their way.
  if (t >= 1.f) return 1.f;
  switch (ease) {
    case Ease::Linear:
      return Run(easing::linear, t);
    case Ease::InSine:
      return Run(easing::sinusoidalIn, t);
    case Ease::OutSine:
      return Run(easing::sinusoidalOut, t);
    case Ease::InOutSine:
      return Run(easing::sinusoidalInOut, t);
    case Ease::InQuad:
      return Run(easing::quadraticIn, t);
    case Ease::OutQuad:
      return Run(easing::quadraticOut, t);
    case Ease::InOutQuad:
      return Run(easing::quadraticInOut, t);
    case Ease::InCubic:
      return Run(easing::cubicIn, t);
    case Ease::OutCubic:
      return Run(easing::cubicOut, t);
    case Ease::InOutCubic:
      return Run(easing::cubicInOut, t);
    case Ease::InQuart:
      return Run(easing::quarticIn, t);
    case Ease::OutQuart:
      return Run(easing::quarticOut, t);
    case Ease::InOutQuart:
      return Run(easing::quarticInOut, t);
    case Ease::InQuint:
      return Run(easing::quinticIn, t);
    case Ease::OutQuint:
      return Run(easing::quinticOut, t);
    case Ease::InOutQuint:
      return Run(easing::quinticInOut, t);
    case Ease::InExpo:
      return Run(easing::exponentialIn, t);
    case Ease::OutExpo:
      return Run(easing::exponentialOut, t);
    case Ease::InOutExpo:
      return Run(easing::exponentialInOut, t);
    case Ease::InCirc:
      return Run(easing::circularIn, t);
    case Ease::OutCirc:
      return Run(easing::circularOut, t);
    case Ease::InOutCirc:
      return Run(easing::circularInOut, t);
    case Ease::InBack:
      return Run(easing::backIn, t);
    case Ease::OutBack:
      return Run(easing::backOut, t);
    case Ease::InOutBack:
      return Run(easing::backInOut, t);
    case Ease::InElastic:
      return Run(easing::elasticIn, t);
    case Ease::OutElastic:
      return Run(easing::elasticOut, t);
    case Ease::InOutElastic:
      return Run(easing::elasticInOut, t);
    case Ease::InBounce:
      return Run(easing::bounceIn, t);
    case Ease::OutBounce:
      return Run(easing::bounceOut, t);
    case Ease::InOutBounce:
      return Run(easing::bounceInOut, t);
  }
  // Reached only by a value that matches no case, which then moves evenly, as Linear does.
  return t;
}

// The match is exact, including case: "OutQuad" is found, while "outQuad" gives an empty result
// for the caller to handle.
std::optional<Ease> FromName(std::string_view name) {
  for (const auto& e : kNames)
    if (e.name == name) return e.ease;
  return std::nullopt;
}

// The returned view points at a string literal, so it stays valid for the whole run.
std::string_view Name(Ease ease) {
  for (const auto& e : kNames)
    if (e.ease == ease) return e.name;
  // A value missing from the table still gets a name that FromName accepts, though it reads back
  // as Ease::OutQuad.
  return "OutQuad";
}

}  // namespace hc::Easing
