#include "NightBot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/AdPlaceholder.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/Components/Object/LoadableObject.h"
#include "game/Components/Object/ZudeRuzev/Stuff.h"
#include "game/Components/Object/ZudeRuzev/Thief.h"
#include "game/Components/Object/ZudeRuzev/Thieves.h"
#include "game/Components/Object/ZudeRuzev/ZudeRuzevSpecialObject.h"
#include "game/Components/Player/HoldObject.h"
#include "game/Components/Player/Player.h"
#include "game/Components/Quest/MiniGame.h"
#include "game/Components/UI/PopupSpecial.h"
#include "game/Components/UI/UIManager.h"
#include "game/Core/ItemPool.h"

namespace hc::test {
namespace {

constexpr float kInfinite = std::numeric_limits<float>::max();
constexpr float kThrowFrom = 2.2f;  // metres from the thief's feet
constexpr float kThrowAtChaserFrom = 2.7f;
constexpr float kClosestThrow = 1.f;
constexpr float kShootFrom = 1.6f;     // well inside the weapon's 3 m ray from the view
constexpr float kTooClose = 2.f;       // a chasing thief nearer than this is walked away from
constexpr float kSlowestThrow = 4.f;   // m/s: heavier things fall short
constexpr float kHighestAmmo = 1.5f;   // metres: higher up is out of a cat's easy reach
constexpr double kOfferOpening = 0.6;  // seconds of its opening animation
constexpr double kOfferAdWait = 1.5;   // seconds for the rewarded ad to come up after Grab
constexpr double kFetchSeconds = 15;   // a fetch that takes longer is given up
constexpr float kMovedOn = 0.3f;       // metres a given-up thing has to move to be tried again
constexpr float kGiveUpSeconds = 30;   // or seconds to pass
constexpr float kTrapEvery = 20;       // seconds of game time between traps laid
constexpr float kTrailAhead = 3.f;     // metres along the trail ahead of the thief
constexpr float kLayFrom = 1.f;        // metres from the spot the trap is laid from
constexpr float kOnTrail = 0.8f;       // a trap this near to an arrow already lies on a trail
constexpr double kTrapAdSeconds = 12;  // for the ad that unlocks a trap to be watched and closed

float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The walk along the mesh; infinite when the mesh has no complete way there.
float PathLength(const Vector3& from, const Vector3& to) {
  NavMeshPath path;
  if (NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path) &&
      path.status == NavMeshPathStatus::PathComplete)
    return path.Length();
  return kInfinite;
}

// A thief's way: along the mesh, or straight where the mesh has none (knocked off it).
float Route(const Vector3& from, const Vector3& to) {
  const float path = PathLength(from, to);
  return path < kInfinite ? path : Vec3::Distance(from, to);
}

// The walk to the floor below a thing (on a table, a shelf); infinite when there is none.
float WalkTo(const Vector3& from, const Vector3& thing) {
  NavMeshHit floor;
  if (!NavMesh::SamplePosition(thing, floor, 1.f, NavMesh::AllAreas) ||
      Flat(floor.position, thing) > 0.8f)
    return kInfinite;
  return PathLength(from, floor.position);
}

Vector3 BodyOf(const Thief& thief) {
  const Collider* body = thief.gameObject()->GetComponent<Collider>();
  Vector3 at = thief.transform()->position() + Vec3::up * 0.85f;
  Quaternion rotation;
  if (body) body->ShapePose(at, rotation);
  return at;
}

bool OnItsFeet(const Thief& thief) {
  const NavMeshAgent* agent = thief.navMeshAgent.Get();
  return agent && agent->enabled() && !agent->isStopped && !thief.IsFalling;
}

// The state its animator shows for a stun or a blow taken.
bool Stunned(const Thief& thief) {
  const Animator* anim = thief.animator.Get();
  if (!anim) return false;
  const std::string_view state = anim->currentStateName();
  return state == "Burn" || state == "Bee" || state == "Shock" || state == "Hit";
}

// The animation of its reaction to `weapon` is playing.
bool ReactsTo(const Thief& thief, SpecialType weapon) {
  const Animator* anim = thief.animator.Get();
  if (!anim) return false;
  const std::string_view state = anim->currentStateName();
  switch (weapon) {
    case SpecialType::Gas:
      return state == "Burn";
    case SpecialType::Beehive:
      return state == "Bee";
    case SpecialType::GunElectric:
      return state == "Shock";
    case SpecialType::Cannon:
      return state == "Hit";
  }
  return false;
}

bool Throwable(const LoadableObject& lo) {
  if (lo.InUse || lo.type == ObjectType::Parrot || !HoldObject::OfferFor(lo.type, 0).grab)
    return false;
  if (!lo.gameObject()->activeInHierarchy()) return false;
  const Collider* collider = lo.gameObject()->GetComponent<Collider>();
  const Rigidbody* body = lo.gameObject()->GetComponent<Rigidbody>();
  if (!collider || !collider->enabled() || !body) return false;
  return LoadableObject::kThrowImpulse / std::max(body->mass(), 0.05f) >= kSlowestThrow;
}

}  // namespace

NightBot::NightBot(CatDriver& driver) : d_(driver) {
  d_.onFrame = [this] { AnswerScreens(); };
  // A weapon taken from an offer mid-throw drops what the cat carries: the throw is given up
  // for the shot.
  d_.interrupt = [this] {
    const Player& cat = d_.cat();
    return throwing_ && cat.usingSpecialItem && !cat.cooldown;
  };
}

NightBot::~NightBot() {
  d_.onFrame = nullptr;
  d_.interrupt = nullptr;
}

void NightBot::AnswerScreens() {
  if (answering_) return;  // the taps below run frames of their own
  answering_ = true;
  if (night_ && night_->currentCount != score_) {
    score_ = night_->currentCount;
    BotTrace("item " + std::to_string(score_) + " out, " + std::to_string(night_->remainingTime) +
             " s left");
  }
  const Player& cat = d_.cat();
  const bool controlled = cat.CanControl();
  if (wasControlled_ && !controlled)
    if (const Thieves* burglars = Burglars())
      for (const Ref<Thief>* t : {&burglars->thief1, &burglars->thief2})
        if (const Thief* thief = t->Get();
            thief && thief->animator && thief->animator->currentStateName() == "Attack") {
          ++done.blowsTaken;
          BotTrace("  struck down by '" + thief->gameObject()->name + "'");
        }
  wasControlled_ = controlled;
  if (const Thieves* burglars = Burglars()) {
    int i = 0;
    for (const Ref<Thief>* t : {&burglars->thief1, &burglars->thief2}) {
      const Thief* thief = t->Get();
      const bool falling = thief && thief->IsFalling;
      if (falling && !wasFalling_[i]) {
        ++done.trapFalls;
        BotTrace("  '" + thief->gameObject()->name + "' knocked down by a trap");
      }
      wasFalling_[i++] = falling;
    }
  }

  if (AdFullScreen* ad = FindObjectOfType<AdFullScreen>()) {
    // Watched to the end, then closed with its button.
    Transform* close = ad->transform()->Find("Close");
    if (ad->closeable() && close && close->gameObject()->activeInHierarchy()) {
      BotTrace("  closing the ad screen");
      d_.Tap(RectTransform::Of(*close->gameObject())->screenRect().center());
      ++done.adsClosed;
    }
    answering_ = false;
    return;
  }
  UIManager* hud = UIManager::InstanceIfExists();
  auto* offer = hud ? dynamic_cast<PopupSpecial*>(hud->popupSpecial.Get()) : nullptr;
  if (!offer || !offer->gameObject()->activeInHierarchy()) {
    grabTaps_ = 0;
    offerShownAt_ = -1;
    answering_ = false;
    return;
  }
  // Read once it has opened (its opening animation runs on real time).
  if (offerShownAt_ < 0) offerShownAt_ = Time::unscaledTime;
  if (Time::unscaledTime - offerShownAt_ < kOfferOpening) {
    answering_ = false;
    return;
  }
  Button* grab = offer->grabButton.Get();
  Button* close = offer->closeButton.Get();
  if (takeOffers && grab && grabTaps_ == 0 && !d_.cat().usingSpecialItem) {
    BotTrace("  taking the offer of " + std::string(NameOf(offer->specialType)));
    d_.Tap(RectTransform::Of(*grab->gameObject())->screenRect().center());
    ++grabTaps_;
    ++done.offersTaken;
    offerTappedAt_ = Time::unscaledTime;
  } else if (close && (grabTaps_ == 0 || Time::unscaledTime - offerTappedAt_ > kOfferAdWait)) {
    // Not wanted, or no ad came up for the Grab (none loaded): the offer is closed.
    BotTrace("  closing the offer");
    d_.Tap(RectTransform::Of(*close->gameObject())->screenRect().center());
    ++done.offersClosed;
    offerShownAt_ = Time::unscaledTime;
  }
  answering_ = false;
}

Thieves* NightBot::Burglars() const { return FindObjectOfType<Thieves>(true); }

float NightBot::SecondsToDelivery(const Thief& thief) const {
  const NavMeshAgent* agent = thief.navMeshAgent.Get();
  if (!agent || !agent->enabled()) return kInfinite;
  const Vector3 here = thief.transform()->position();
  const Stuff* stuff = thief.targetStuff.Get();
  float path = 0;
  if (thief.IsMovingToDoor && !thief.IsMovingToStuff) {
    path = Route(here, thief.startPos);
  } else if (stuff && !stuff->IsStealed && (thief.IsMovingToStuff || thief.chasingPlayer)) {
    const Vector3 at = stuff->transform()->position();
    path = Route(here, at) + Route(at, thief.startPos);
  } else {
    return kInfinite;
  }
  return path / std::max(thief.speed, 0.1f) + (OnItsFeet(thief) ? 0.f : 4.f);
}

Thief* NightBot::MostUrgent() const {
  Thieves* burglars = Burglars();
  if (!burglars) return nullptr;
  Thief* best = nullptr;
  float soonest = kInfinite;
  for (const Ref<Thief>* t : {&burglars->thief1, &burglars->thief2}) {
    Thief* thief = t->Get();
    if (!thief) continue;
    const float seconds = SecondsToDelivery(*thief);
    if (seconds < soonest) {
      soonest = seconds;
      best = thief;
    }
  }
  return best;
}

bool NightBot::StepAwayFromChaser() {
  Thieves* burglars = Burglars();
  if (!burglars) return false;
  for (const Ref<Thief>* t : {&burglars->thief1, &burglars->thief2}) {
    Thief* thief = t->Get();
    if (!thief || !thief->chasingPlayer || !OnItsFeet(*thief)) continue;
    const Vector3 feet = thief->transform()->position();
    if (Flat(feet, d_.position()) > kTooClose) continue;
    // Carrying something, the cat throws it at the chaser from where it stands.
    if (d_.cat().holdObject->Busy) return ThrowAt(*thief);
    Vector3 away = d_.position() - feet;
    away.y = 0;
    away = Vec3::SqrMagnitude(away) > 1e-4f ? Vec3::Normalized(away) : Vec3::back;
    NavMeshHit spot;
    for (float degrees : {0.f, 50.f, -50.f, 100.f, -100.f}) {
      const Vector3 dir = Quat::AngleAxis(degrees, Vec3::up) * away;
      if (!NavMesh::SamplePosition(feet + dir * (Thief::kGiveUpDistance + 0.6f), spot, 0.4f,
                                   NavMesh::AllAreas))
        continue;
      BotTrace("  stepping away from '" + thief->gameObject()->name + "'");
      d_.WalkTo(spot.position, 0.3f, 3);
      return true;
    }
  }
  return false;
}

Vector3 NightBot::LeadPoint(const Thief& thief) const {
  const Vector3 body = BodyOf(thief);
  const float speed = std::max(d_.ThrowSpeed(), 1.f);
  const float flight = Vec3::Distance(d_.viewPosition(), body) / speed;
  const NavMeshAgent* agent = thief.navMeshAgent.Get();
  const Vector3 walk = agent && OnItsFeet(thief) ? agent->velocity() : Vector3(0);
  return body + walk * flight;
}

LoadableObject* NightBot::Ammunition(const Thief& thief) const {
  const Vector3 feet = thief.transform()->position();
  const Thieves* burglars = Burglars();
  LoadableObject* best = nullptr;
  float cheapest = kInfinite;
  for (LoadableObject* lo : FindObjectsOfType<LoadableObject>()) {
    if (!Throwable(*lo)) continue;
    const Vector3 at = CatDriver::Centre(*lo);
    if (at.y > kHighestAmmo || at.y < -0.2f) continue;
    if (const auto it = givenUp_.find(lo); it != givenUp_.end() &&
                                           Vec3::Distance(it->second.at, at) < kMovedOn &&
                                           Time::unscaledTime - it->second.when < kGiveUpSeconds)
      continue;
    // Seconds to fetch it and to carry it to the thief.
    const float fetch = WalkTo(d_.position(), at);
    if (fetch == kInfinite) continue;
    float cost =
        fetch / d_.cat().playerSpeed + Flat(at, feet) / d_.cat().holdObject->CarryMovementSpeed;
    // Not from under the nose of a thief that is about to turn on the cat.
    if (burglars)
      for (const Ref<Thief>* t : {&burglars->thief1, &burglars->thief2})
        if (const Thief* other = t->Get();
            other && other->chasingPlayer &&
            Flat(other->transform()->position(), at) < Thief::kGiveUpDistance)
          cost += 6.f;
    if (cost < cheapest) {
      cheapest = cost;
      best = lo;
    }
  }
  return best;
}

bool NightBot::Shoot(Thief& thief) {
  const Player& cat = d_.cat();
  const std::string name = thief.gameObject()->name;
  const auto feet = [&thief] { return thief.transform()->position(); };
  if (!d_.Chase(feet, kShootFrom, 6)) {
    failure = "could not get near '" + name + "' to fire";
    return false;
  }
  d_.LookAt([&thief] { return BodyOf(thief); }, 3.f, 2);
  if (!cat.usingSpecialItem || cat.cooldown) return false;
  const SpecialType weapon = cat.usingSpecialType;
  BotTrace("  firing " + std::string(NameOf(weapon)) + " at '" + name + "'");
  d_.Paw();  // with a weapon wielded the paw's key fires it
  ++done.shots;
  if (d_.WaitUntil([&thief, weapon] { return ReactsTo(thief, weapon); }, 0.3)) {
    ++done.shotHits;
    BotTrace("  '" + name + "' stunned");
  }
  return true;
}

bool NightBot::ThrowAt(Thief& thief) {
  throwing_ = true;
  const bool thrown = Throw(thief);
  throwing_ = false;
  return thrown;
}

bool NightBot::Throw(Thief& thief) {
  const HoldObject* hold = d_.cat().holdObject.Get();
  const std::string name = thief.gameObject()->name;
  if (!hold->Busy) {
    LoadableObject* ammo = Ammunition(thief);
    if (!ammo) {
      failure = "nothing left to throw";
      return false;
    }
    if (d_.PickUp(*ammo, kFetchSeconds) != CatDriver::PickUpResult::Carried) {
      if (d_.interrupt()) {
        failure = "a weapon came before '" + ammo->gameObject()->name + "'";
        return false;
      }
      givenUp_[ammo] = {CatDriver::Centre(*ammo), Time::unscaledTime};
      failure = "could not pick up '" + ammo->gameObject()->name + "'";
      return false;
    }
  }
  const auto feet = [&thief] { return thief.transform()->position(); };
  // A thief after the cat comes closer while the cat aims: the throw is made from farther off.
  const float from = thief.chasingPlayer ? kThrowAtChaserFrom : kThrowFrom;
  if (Flat(feet(), d_.position()) > from && !d_.Chase(feet, from, 6)) {
    failure = "could not get near '" + name + "' to throw";
    return false;
  }
  if (!hold->Busy || !d_.cat().CanControl()) {
    failure = "struck down on the way to '" + name + "'";
    return false;
  }
  // A throw that starts inside the thief never touches it: from too close the cat backs off.
  if (Flat(feet(), d_.position()) < kClosestThrow) {
    Vector3 away = d_.position() - feet();
    away.y = 0;
    away = Vec3::SqrMagnitude(away) > 1e-4f ? Vec3::Normalized(away) : Vec3::back;
    NavMeshHit spot;
    if (NavMesh::SamplePosition(feet() + away * kThrowFrom, spot, 0.4f, NavMesh::AllAreas))
      d_.WalkTo(spot.position, 0.3f, 1.5);
  }
  d_.AimThrow([this, &thief] { return LeadPoint(thief); }, 2.5f, 1.5);
  LoadableObject* thrown = hold->CurrentLoadableObject.Get();
  if (!hold->Busy || !thrown || !d_.cat().CanControl()) return false;
  BotTrace("  throwing '" + thrown->gameObject()->name + "' at '" + name + "' from " +
           std::to_string(Flat(feet(), d_.position())) + " m");
  d_.Grab();
  ++done.throws;
  // It struck a thief when it stops watching its contacts early without breaking.
  if (d_.WaitUntil([thrown] { return !thrown->dropChecking; }, 1.2) &&
      thrown->gameObject()->activeInHierarchy() && Stunned(thief)) {
    ++done.throwHits;
    BotTrace("  '" + name + "' hit");
  }
  return true;
}

bool NightBot::TapInteract() {
  UIManager* hud = UIManager::InstanceIfExists();
  Button* button = hud ? hud->InteractButton.Get() : nullptr;
  if (!button || !button->gameObject()->activeInHierarchy()) return false;
  d_.Tap(RectTransform::Of(*button->gameObject())->screenRect().center());
  return true;
}

bool NightBot::TrailAhead(const Thief& thief, Vector3& at) const {
  const Vector3 feet = thief.transform()->position();
  for (const Ref<ItemPool>& ref : thief.listArrow)
    if (const ItemPool* arrow = ref.Get(); arrow && arrow->gameObject()->activeInHierarchy()) {
      const Vector3 p = arrow->transform()->position();
      if (Flat(p, feet) >= kTrailAhead) {
        at = p;
        return true;
      }
    }
  return false;
}

LoadableObject* NightBot::FreeTrap() const {
  const Thieves* burglars = Burglars();
  LoadableObject* best = nullptr;
  float nearest = kInfinite;
  for (ZudeRuzevSpecialObject* trap : FindObjectsOfType<ZudeRuzevSpecialObject>()) {
    if (trap->type == ZudeRuzevSpecialObjectType::Cannon || trap->carrying()) continue;
    LoadableObject* lo = trap->GetComponent<LoadableObject>();
    if (!lo || lo->InUse || !lo->gameObject()->activeInHierarchy()) continue;
    const Vector3 at = trap->transform()->position();
    bool onTrail = false;
    if (burglars)
      for (const Ref<Thief>* t : {&burglars->thief1, &burglars->thief2})
        if (const Thief* thief = t->Get())
          for (const Ref<ItemPool>& arrow : thief->listArrow)
            onTrail = onTrail || (arrow && Flat(arrow->transform()->position(), at) < kOnTrail);
    const float walk = onTrail ? kInfinite : WalkTo(d_.position(), at);
    if (walk < nearest) {
      nearest = walk;
      best = lo;
    }
  }
  return best;
}

bool NightBot::LayTrap(Thief& thief) {
  const HoldObject* hold = d_.cat().holdObject.Get();
  const std::string name = thief.gameObject()->name;
  if (!hold->CarriesTrap()) {
    LoadableObject* trap = FreeTrap();
    if (!trap || hold->Busy) return false;
    if (!d_.Approach(*trap, 1.1f, kFetchSeconds)) {
      failure = "could not reach the trap '" + trap->gameObject()->name + "'";
      return false;
    }
    // Locked, its Interact button carries an ad; the ad watched, the cat carries the trap.
    BotTrace("  taking the trap '" + trap->gameObject()->name + "'");
    if (!TapInteract() || !d_.WaitUntil([hold] { return hold->CarriesTrap(); }, kTrapAdSeconds)) {
      failure = "the trap '" + trap->gameObject()->name + "' was not taken";
      return false;
    }
  }
  Vector3 spot;
  if (!TrailAhead(thief, spot)) {
    failure = "no trail ahead of '" + name + "'";
    return false;
  }
  // A step short of the spot, on the cat's side of it, then the view on the arrows there.
  Vector3 back = d_.position() - spot;
  back.y = 0;
  back = Vec3::SqrMagnitude(back) > 1e-4f ? Vec3::Normalized(back) : Vec3::back;
  NavMeshHit stand;
  if (NavMesh::SamplePosition(spot + back * kLayFrom, stand, 0.5f, NavMesh::AllAreas))
    d_.WalkTo(stand.position, 0.3f, 8);
  for (int look = 0; look < 3 && hold->CarriesTrap(); ++look) {
    if (!TrailAhead(thief, spot)) break;
    d_.LookAt(spot, 2.f, 2);
    if (hold->TrapSpotInSight() && TapInteract()) break;
  }
  if (hold->CarriesTrap()) {
    failure = "no arrow in sight to lay the trap on ahead of '" + name + "'";
    return false;
  }
  ++done.trapsLaid;
  trapLaidAt_ = Time::time;
  BotTrace("  trap laid on the trail of '" + name + "' at " + PointText(spot));
  return true;
}

bool NightBot::WaitOut(const MiniGame& night, double timeout) {
  night_ = &night;
  if (!d_.WaitUntil([&night] { return !night.isPlaying; }, timeout)) {
    failure = "the night was still on after " + std::to_string(timeout) + " s";
    return false;
  }
  return true;
}

bool NightBot::Defend(const MiniGame& night, double timeout) {
  night_ = &night;
  const double until = Time::unscaledTime + timeout;
  while (night.isPlaying && Time::unscaledTime < until) {
    const Player& cat = d_.cat();
    if (!cat.CanControl() || Time::timeScale == 0.f) {
      d_.Frame();
      continue;
    }
    if (StepAwayFromChaser()) continue;
    Thief* thief = MostUrgent();
    if (!thief) {
      d_.Frame();
      continue;
    }
    if (cat.usingSpecialItem) {
      if (cat.cooldown || !Shoot(*thief)) d_.Frame();
      continue;
    }
    // Now and then a trap ahead of a thief on its way, or the trap carried laid at once.
    if (cat.holdObject->CarriesTrap() ||
        (!cat.holdObject->Busy && Time::time - trapLaidAt_ > kTrapEvery && OnItsFeet(*thief) &&
         !thief->chasingPlayer && FreeTrap())) {
      if (!LayTrap(*thief)) {
        BotTrace("  " + failure);
        trapLaidAt_ = Time::time;  // not again at once
        d_.Wait(0.2);
      }
      continue;
    }
    if (!ThrowAt(*thief)) {
      BotTrace("  " + failure);
      d_.Wait(0.2);
    }
  }
  if (night.isPlaying) {
    failure = "the night was still on after " + std::to_string(timeout) + " s";
    return false;
  }
  return true;
}

}  // namespace hc::test
