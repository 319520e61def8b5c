#pragma once
// A clip's curves as data. A clip file sits beside its controllers, in assets/anim/clips/, named
// after the clip ("doduze_walk.json"); the controller's state keeps the clip's name, length, loop
// and events, the file says what moves:
//
//   {"curves": [
//     {"path": "Hips/LegL", "property": "rotation", "ease": "InOutSine",
//      "keys": [[0, [25, 0, 0]], [0.5, [-25, 0, 0]], [1, [25, 0, 0]]]},
//     {"path": ".", "property": "active", "keys": [[0, true], [0.9, false]]},
//     {"path": "Panel", "property": "alpha", "interpolation": "stepped", "keys": [[0, 0], [0.5,
//     1]]}
//   ]}
//
// A key is [time, value] or [time, value, "Ease"]: the easing (a name from the tween library)
// shapes the way from that key to the next, overriding the curve's "ease" (default "Linear").
// Values are a number (alpha, fill amount, a uniform scale), true/false (active) or a list of as
// many numbers as the property has (a colour may leave out its alpha). The same "curves" list may
// also sit inside a state's clip in the controller file.
//
// A curve marked "relative" (or every curve, with "relative": true beside the list) keys offsets
// from the pose its object had when the animator found it (see AnimationCurve::relative).
//
// A bad curve or key is reported as `file: curves[2].keys[1]: what` and left out; the rest of the
// clip plays.

#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/data/DataReader.h"

namespace hc {

namespace AnimationClipFile {
// Reads the "curves" list of `object` (at `at` in the reader's file) into `out`. Keys after
// `length` seconds are warned about (the clip never gets there); a length of 0 skips that check.
void ReadCurves(DataReader& reader, const Json& object, std::string_view at, float length,
                std::vector<AnimationCurve>& out);
// A clip file's curves; with a clear error line (and no curves) when the file is missing or bad.
std::vector<AnimationCurve> Load(const std::string& path, float length = 0.f);
}  // namespace AnimationClipFile

}  // namespace hc
