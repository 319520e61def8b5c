/*
 * Flies fish and key icons across the canvas and calls the caller's action after the landing. Both
 * DoFlyFish overloads go through FishFly, which runs IEFishFly as a coroutine: it takes icons from
 * fishList, gathers them beside the start, sends them along WavePath, then plays the burst, pauses
 * and reports. The key needs no coroutine, as its two moves are chained by completion callbacks.
 * Fish icons are reused, and the active flag alone tells whether one is free, so TakeIcon, the
 * flights and flyingIcons all depend on it.
 */
#include "game/Components/UI/FlyMoney.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/core/Check.h"
#include "engine/core/Random.h"
#include "engine/data/Fields.h"
#include "engine/ui/Canvas.h"

namespace hc {

// Whole division drops the remainder and the clamp sets the limits: 12 fish give 2 icons, 3 fish
// give 0 raised to 1, and 40 fish give 8 cut to 5.
int FlyMoney::IconCount(int fishCount) {
  return std::clamp(fishCount / kFishPerIcon, 1, kMaxIcons);
}

std::vector<Vector3> FlyMoney::WavePath(const Vector3& start, const Vector3& end, int waves,
                                        bool up, float height) {
  // Two segments per wave keep the count even, so the first and last points fall on the line and
  // the flight runs from start to end. Fewer than one wave counts as one.
  const int segments = 2 * std::max(waves, 1);
  const float dy = end.y - start.y;
  // The perpendicular to the line in the screen plane has slope m; a level flight (dy 0) has a
  // vertical perpendicular, where the slope would divide by zero.
  const bool level = std::fabs(dy) < 1e-4f;
  const float m = level ? 0.f : (start.x - end.x) / dy;
  // The step in x that lies `height` away along slope m. From (0, 0) to (100, 100) with height 50,
  // m is -1 and d about 35.4, so the middle point (50, 50) moves to about (85.4, 14.6) on the +x
  // side.
  const float d = std::sqrt(height * height / (m * m + 1.f));
  std::vector<Vector3> points;
  points.reserve(segments + 1);
  for (int i = 0; i <= segments; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(segments);
    Vector3 onLine = start + (end - start) * t;
    if (i % 2 == 0) {
      points.push_back(onLine);
      continue;
    }
    const float side = up ? 1.f : -1.f;
    if (level) {
      points.emplace_back(onLine.x, onLine.y + side * height, 0.f);
    } else {
      const float x = onLine.x + side * d;
      points.emplace_back(x, onLine.y + m * (x - onLine.x), 0.f);
    }
    // Reached only after a bend, since points on the line continue above, so successive bends take
    // opposite sides.
    up = !up;
  }
  return points;
}

float FlyMoney::Unit() const {
  const RectTransform* rt = RectTransform::Of(*gameObject());
  const Canvas* canvas = rt ? rt->canvas() : nullptr;
  return canvas ? canvas->scaleFactor() : 1.f;
}

void FlyMoney::DoFlyFish(const Vector3& start, const Vector3& end, int fishCount,
                         std::function<void()> action, bool /*isEnd*/) {
  FishFly(start, end, fishCount, std::move(action));
}

void FlyMoney::DoFlyFish(Transform* start, Transform* end, int fishCount,
                         std::function<void()> action, bool /*isEnd*/) {
  // The callback must run before the check and before it is moved from below, so that a missing
  // end point still reports the landing.
  if (!(start && end) && action) action();  // the fish land at once
  HC_CHECK(start && end, "no start or end; the fish land at once");
  FishFly(start->position(), end->position(), fishCount, std::move(action));
}

void FlyMoney::FishFly(const Vector3& start, const Vector3& end, int fishCount,
                       std::function<void()> action) {
  StartCoroutine(IEFishFly(start, end, fishCount, std::move(action)));
}

// Reuses a hidden icon or clones the template when none is hidden. The caller must activate the
// icon before asking again, or the same hidden one is handed out twice.
RectTransform* FlyMoney::TakeIcon(const Vector3& start) {
  for (auto& ref : fishList) {
    RectTransform* icon = ref.Get();
    if (icon && !icon->gameObject()->activeSelf()) {
      icon->transform()->SetPosition(start);
      return icon;
    }
  }
  if (!fishTemplate) return nullptr;
  GameObject* made = Instantiate(fishTemplate->gameObject(), transform(), true);
  RectTransform* icon = made ? RectTransform::Of(*made) : nullptr;
  if (!icon) return nullptr;
  icon->transform()->SetPosition(start);
  fishList.emplace_back(icon);
  return icon;
}

Routine FlyMoney::IEFishFly(Vector3 start, Vector3 end, int fishCount,
                            std::function<void()> action) {
  const float unit = Unit();
  const int count = IconCount(fishCount);
  std::vector<Ref<RectTransform>> icons;
  for (int i = 0; i < count; ++i) {
    RectTransform* icon = TakeIcon(start);
    if (!icon) {
      Log::Error("FlyMoney on '", gameObject()->name,
                 "': no fish icon template; the fish land without flying");
      break;
    }
    icon->gameObject()->SetActive(true);
    Tween::Move(icon->transform(), start + Vector3(kGatherOffset * unit, 0.f, 0.f), kGatherDuration)
        .SetUpdate(true);
    icons.emplace_back(icon);
  }
  // The three waits add up to 0.2 + 1.5 + 0.2 = 1.9 real seconds before the action, and they run
  // even when no icon could be taken.
  co_await WaitForSecondsRealtime(kGatherDuration);

  bool up = true;
  for (size_t i = 0; i < icons.size(); ++i) {
    RectTransform* icon = icons[i].Get();
    if (!icon) continue;
    const int waves = Random::RangeInclusive(1, 2);
    const float height = Random::Range(kWaveHeightMin, kWaveHeightMax) * unit;
    Ref<GameObject> iconObject(icon->gameObject());
    // Icon 0 flies for 1.5 s and icon 4 for 1.3 s, so the single wait after the loop covers them
    // all. Hiding an icon on arrival is what frees it for TakeIcon.
    Tween::Path(icon->transform(), WavePath(start, end, waves, up, height),
                kFlightDuration - kFlightStagger * static_cast<float>(i), kPathResolution)
        .SetUpdate(true)
        .OnComplete([iconObject] {
          if (GameObject* g = iconObject.Get()) g->SetActive(false);
        });
    up = !up;
  }
  co_await WaitForSecondsRealtime(kFlightDuration);
  if (ParticleSystem* effect = fishEffect.Get()) {
    effect->transform()->SetPosition(end);
    effect->Play();
  }
  co_await WaitForSecondsRealtime(kLandingPause);
  if (action) action();
}

void FlyMoney::DoFlyKey(const Vector3& start, const Vector3& end, std::function<void()> action) {
  RectTransform* icon = key.Get();
  if (!icon) {
    Log::Warning("FlyMoney on '", gameObject()->name, "': no key icon; the key lands at once");
    if (action) action();
    return;
  }
  icon->transform()->SetPosition(start);
  icon->gameObject()->SetActive(true);
  Ref<RectTransform> keyRef(icon);
  // The flight to the counter starts in the rise's completion, so the two moves never pull on the
  // icon together; the action comes after both, about 1 s in.
  Tween::Move(icon->transform(), start + Vector3(0.f, kKeyRise * Unit(), 0.f), kKeyStepDuration)
      .SetUpdate(true)
      .OnComplete([keyRef, end, action = std::move(action)] {
        RectTransform* k = keyRef.Get();
        if (!k) return;
        Tween::Move(k->transform(), end, kKeyStepDuration)
            .SetEase(Ease::OutQuart)
            .SetUpdate(true)
            .OnComplete([keyRef, action] {
              if (RectTransform* landed = keyRef.Get()) landed->gameObject()->SetActive(false);
              if (action) action();
            });
      });
}

void FlyMoney::OnAnimEnd() {
  if (animEndAction) animEndAction();
}

int FlyMoney::flyingIcons() const {
  int n = 0;
  for (const auto& ref : fishList)
    if (const RectTransform* icon = ref.Get()) n += icon->gameObject()->activeSelf() ? 1 : 0;
  return n;
}

const AnimationEventTable<FlyMoney>& FlyMoney::AnimationEvents() {
  static const AnimationEventTable<FlyMoney> table{{"OnAnimEnd", &FlyMoney::OnAnimEnd}};
  return table;
}

void FlyMoney::Describe(Fields<FlyMoney>& f) {
  f.Add("fishTemplate", &FlyMoney::fishTemplate)
      .Add("key", &FlyMoney::key)
      .Add("fishEffect", &FlyMoney::fishEffect)
      .Internal("fishList", &FlyMoney::fishList)
      .Method("OnAnimEnd", &FlyMoney::OnAnimEnd);
}

}  // namespace hc
