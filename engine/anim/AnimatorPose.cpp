// The animator's pose: finding the curves' objects and writing sampled values to them.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace hc {
namespace {

using P = AnimatedProperty;

// The colour helpers keep red, green, blue and alpha in x, y, z and w, so every property can pass
// through the pose as one Vector4.
Vector4 FromColor(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Color ToColor(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
Vector4 FromQuaternion(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

// The component a property writes to, or null when it writes to the object's transform.
Component* NeededComponent(P property, GameObject& g, const char*& typeName) {
  // A null result has two meanings, and typeName tells them apart: null for a transform property
  // that needs no component, set when the object lacks the component it needs.
  switch (property) {
    case P::Alpha:
    case P::Color:
      typeName = "Graphic";
      return g.GetComponent<Graphic>();
    case P::FillAmount:
      typeName = "Image";
      return g.GetComponent<Image>();
    case P::Size:
    case P::AnchoredPosition:
      typeName = "RectTransform";
      return g.GetComponent<RectTransform>();
    case P::MaterialColor:
      typeName = "MeshRenderer";
      return g.GetComponent<MeshRenderer>();
    default:
      typeName = nullptr;
      return nullptr;
  }
}

}  // namespace

// Builds one binding per controller target, at the same index, so a curve's target number finds
// both. ApplyPose calls it again whenever the controller or the hierarchy version has changed.
void Animator::BindTargets() {
  const auto& targets = controller_->targets();
  std::vector<Binding> old;
  // Old bindings are kept only for the same controller, since only then does index i still mean
  // the same target. This test has to come before boundController_ is overwritten below.
  if (boundController_ == controller_.get()) old.swap(bindings_);
  bindings_.assign(targets.size(), Binding{});
  boundController_ = controller_.get();
  boundHierarchy_ = gameObject()->hierarchyVersion();
  for (size_t i = 0; i < targets.size(); ++i) {
    const AnimationTarget& t = targets[i];
    Binding& b = bindings_[i];
    Transform* found = t.path.empty() ? transform() : transform()->Find(t.path);
    if (!found) {
      Warn("path:" + t.path, "no object at '" + t.path + "' below it; its " +
                                 std::string(AnimatedProperties::Name(t.property)) +
                                 " curves move nothing");
      continue;
    }
    const char* typeName = nullptr;
    Component* c = NeededComponent(t.property, *found->gameObject(), typeName);
    if (typeName && !c) {
      Warn("component:" + t.path + ":" + typeName,
           "'" + (t.path.empty() ? gameObject()->name : t.path) + "' has no " + typeName +
               " for its " + std::string(AnimatedProperties::Name(t.property)) + " curves");
      continue;
    }
    // Read goes through these two references, so they are set before it is called.
    b.transform = found;
    b.component = c;
    b.live = true;
    // The same object found again keeps the rest value it was first found with.
    if (i < old.size() && old[i].live && old[i].transform == found && old[i].component == c)
      b.rest = old[i].rest;
    else
      b.live = Read(t, b);
  }
}

// Stores the object's present value as the rest value, the base for relative curves and for
// properties that a state leaves alone. The casts rely on BindTargets having found the component
// for this property.
bool Animator::Read(const AnimationTarget& target, Binding& b) {
  Transform* t = b.transform.Get();
  Component* c = b.component.Get();
  if (!t) return false;
  switch (target.property) {
    case P::Position:
      b.rest = Vector4(t->localPosition(), 0.f);
      break;
    case P::Rotation:
      b.rest = FromQuaternion(t->localRotation());
      break;
    case P::Scale:
      b.rest = Vector4(t->localScale(), 0.f);
      break;
    case P::Active:
      // Active travels as 1 or 0, and Write turns it back into a switch at one half.
      b.rest = Vector4(t->gameObject()->activeSelf() ? 1.f : 0.f);
      break;
    case P::Alpha:
      b.rest = Vector4(static_cast<Graphic*>(c)->color.a);
      break;
    case P::Color:
      b.rest = FromColor(static_cast<Graphic*>(c)->color);
      break;
    case P::FillAmount:
      b.rest = Vector4(static_cast<Image*>(c)->fillAmount);
      break;
    case P::Size:
      b.rest = Vector4(static_cast<RectTransform*>(c)->sizeDelta(), 0.f, 0.f);
      break;
    case P::AnchoredPosition:
      b.rest = Vector4(static_cast<RectTransform*>(c)->anchoredPosition(), 0.f, 0.f);
      break;
    case P::MaterialColor:
      b.rest = FromColor(static_cast<MeshRenderer*>(c)->material().color);
      break;
  }
  return true;
}

// Sends one pose value to its object. The comparison is with the last value written through this
// binding, not with what the object holds now.
void Animator::Write(const AnimationTarget& target, Binding& b, const Vector4& v) {
  // Unchanged values are not written again: a still pose leaves transforms clean.
  if (b.hasWritten && b.written == v) return;
  Transform* t = b.transform.Get();
  Component* c = b.component.Get();
  // The comparison relies on the enum's order: the properties that need a component must be
  // declared from Alpha onward.
  if (!t || (target.property >= P::Alpha && !c)) return;  // the UI and material ones need c
  // Recorded only once the target is known to exist, so a skipped write is not remembered as done.
  b.written = v;
  b.hasWritten = true;
  switch (target.property) {
    case P::Position:
      t->SetLocalPosition(Vector3(v));
      break;
    case P::Rotation:
      // Mixed components need not have unit length, hence the normalize. The constructor takes w
      // first, while the Vector4 keeps it last.
      t->SetLocalRotation(glm::normalize(Quaternion(v.w, v.x, v.y, v.z)));
      break;
    case P::Scale:
      t->SetLocalScale(Vector3(v));
      break;
    case P::Active:
      t->gameObject()->SetActive(v.x >= 0.5f);
      break;
    case P::Alpha:
      static_cast<Graphic*>(c)->color.a = v.x;
      break;
    case P::Color:
      static_cast<Graphic*>(c)->color = ToColor(v);
      break;
    case P::FillAmount:
      static_cast<Image*>(c)->fillAmount = v.x;
      break;
    case P::Size:
      static_cast<RectTransform*>(c)->SetSizeDelta(Vector2(v));
      break;
    case P::AnchoredPosition:
      static_cast<RectTransform*>(c)->SetAnchoredPosition(Vector2(v));
      break;
    case P::MaterialColor:
      static_cast<MeshRenderer*>(c)->material().color = ToColor(v);
      break;
  }
}

// Overwrites only the slots its curves animate and leaves the others as the caller filled them. If
// two curves share a target, the later one wins. The bindings must already match the controller.
void Animator::WriteCurves(const std::vector<AnimationCurve>& curves, float seconds,
                           std::vector<Vector4>& out) const {
  const auto& targets = controller_->targets();
  for (const AnimationCurve& curve : curves) {
    const Binding& b = bindings_[curve.target];
    if (!b.live) continue;
    const Vector4 v = curve.Evaluate(seconds);
    out[curve.target] =
        curve.relative ? AnimatedProperties::Compose(targets[curve.target].property, b.rest, v) : v;
  }
}

// Samples one state at a given time. The caller fills out with rest values first; scratch is a
// reusable buffer whose old contents do not matter.
void Animator::SamplePose(int state, float seconds, std::vector<Vector4>& out,
                          std::vector<Vector4>& scratch) const {
  const AnimatorState& s = controller_->states()[state];
  // A looping clip wraps; a finished one holds its last pose.
  const float length = s.clip.length;
  // With a length of 2, 5 seconds becomes 1 in a looping clip and 2 in one that plays once.
  const float t = s.clip.loop ? std::fmod(seconds, length) : std::min(seconds, length);
  if (s.motions.empty() || s.blendParameter < 0) return WriteCurves(s.clip.curves, t, out);
  const Value& v = values_[s.blendParameter];
  const float x = controller_->parameters()[s.blendParameter].type == AnimatorParameterType::Int
                      ? static_cast<float>(v.i)
                      : v.f;
  // The two motions around x and how far x lies from the first to the second.
  size_t hi = 0;
  while (hi < s.motions.size() && s.motions[hi].threshold < x) ++hi;
  // Here hi is the first motion whose threshold is not below x. With thresholds 0 and 1.2, x = 0
  // gives hi = 0 and the first motion alone, while x = 1.5 gives hi = 2 and the last alone.
  if (hi == 0 || hi == s.motions.size())
    return WriteCurves(s.motions[hi == 0 ? 0 : hi - 1].curves, t, out);
  const BlendMotion& a = s.motions[hi - 1];
  const BlendMotion& b = s.motions[hi];
  // With thresholds 0 and 1.2, x = 0.6 gives 0.5. The divisor is above zero because a's threshold
  // is below x and b's is not.
  const float w = (x - a.threshold) / (b.threshold - a.threshold);
  // Copied before a's curves are written, so both motions start from the same rest pose. A target
  // that only one of them animates then blends with its rest value.
  scratch = out;
  WriteCurves(a.curves, t, out);
  WriteCurves(b.curves, t, scratch);
  const auto& targets = controller_->targets();
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = AnimatedProperties::Blend(targets[i].property, out[i], scratch[i], w);
}

// Rebinds if needed, samples the current state, mixes in the previous one during a cross-fade, and
// only then writes to the objects.
void Animator::ApplyPose() {
  if (controller_->targets().empty() || state_ < 0 || !gameObject()) return;
  if (boundController_ != controller_.get() || boundHierarchy_ != gameObject()->hierarchyVersion())
    BindTargets();
  const auto& targets = controller_->targets();
  pose_.resize(bindings_.size());
  // Starting from rest means a property the current state does not animate goes back to its rest
  // value instead of keeping what an earlier state left there.
  for (size_t i = 0; i < bindings_.size(); ++i) pose_[i] = bindings_[i].rest;
  SamplePose(state_, time_, pose_, scratch_);
  if (IsInTransition()) {
    from_.resize(bindings_.size());
    for (size_t i = 0; i < bindings_.size(); ++i) from_[i] = bindings_[i].rest;
    SamplePose(previous_, previousTime_, from_, scratch_);
    // The weight of the current state: 0.1 seconds into a 0.4 second fade gives 0.25, so the
    // previous state still counts for three quarters.
    const float w = fadeElapsed_ / fadeDuration_;
    for (size_t i = 0; i < pose_.size(); ++i)
      pose_[i] = AnimatedProperties::Blend(targets[i].property, from_[i], pose_[i], w);
  }
  // Writing may switch objects (and with them this animator) off: keep to what is still live.
  Ref<Animator> self(this);
  for (size_t i = 0; i < bindings_.size() && self; ++i)
    if (bindings_[i].live) Write(targets[i], bindings_[i], pose_[i]);
}

}  // namespace hc
