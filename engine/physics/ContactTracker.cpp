/*
 * Turns the contact points Bullet found in a step into enter, stay and exit calls on scripts.
 * Collect folds the points into one Touch per collider pair, compares the pairs with those of the
 * previous call and queues messages; Dispatch hands each message to Send once per side. Scripts
 * run only during Dispatch and may destroy what they are told about, so Send looks its references
 * up again before each call. Queued messages point into the stored pairs, so Dispatch belongs
 * between one Collect and the next.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsRuntime.h"

namespace hc {

using detail::FromBt;
using detail::PhysicsAccess;

namespace {

// Bullet keeps points a little apart from the surface for stability; closer than this counts as
// touching.
constexpr float kTouchDistance = 0.01f;

// Prefers the velocity saved before the step, since the body's current one already includes the
// bounce. A trigger reports the body it follows, and a collider with neither body nor controller
// counts as still.
Vector3 VelocityOf(const Collider* c) {
  const detail::ColliderRuntime* r = PhysicsAccess::Of(c);
  const Rigidbody* rb = r ? (r->body ? r->body : r->follows) : nullptr;
  if (rb) return PhysicsAccess::Of(rb)->stepStartVelocity;
  if (const auto* cc = dynamic_cast<const CharacterController*>(c)) return cc->velocity();
  return Vector3(0);
}

// Gives a pair one fixed order, by id index and then generation, so both ways round lead to the
// same key.
bool Before(const Collider* x, const Collider* y) {
  ObjectId a = x->id(), b = y->id();
  return a.index != b.index ? a.index < b.index : a.generation < b.generation;
}

}  // namespace

void ContactTracker::Collect(btCollisionWorld& world) {
  std::map<Key, Touch> now;
  points_ = 0;
  btDispatcher* dispatcher = world.getDispatcher();
  const int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    if (count == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int k = 0; k < count; ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      // Distance is negative in overlap: -0.03 is kept, 0.02 is skipped. A pair with only skipped
      // points counts as apart.
      if (p.getDistance() > kTouchDistance) continue;
      Collider* c0 = detail::ColliderOf(o0, p.m_index0);
      Collider* c1 = detail::ColliderOf(o1, p.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool swap = Before(c1, c0);
      Collider* a = swap ? c1 : c0;
      Collider* b = swap ? c0 : c1;
      Key key{a->id().index, a->id().generation, b->id().index, b->id().generation};
      // Several manifolds can feed the same entry; only the first accepted point fills in the
      // pair's own data.
      auto [it, fresh] = now.try_emplace(key);
      Touch& t = it->second;
      if (fresh) {
        t.a = a;
        t.b = b;
        t.trigger = a->isTrigger() || b->isTrigger();
        t.velocityA = VelocityOf(a);
        t.velocityB = VelocityOf(b);
      }
      // Bullet's normal points from body 1 towards body 0.
      Vector3 normal = FromBt(p.m_normalWorldOnB);
      ContactPoint cp;
      cp.point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
      // Stored from a's side: unswapped, a is body 0 and the normal already points at it; swapped,
      // it must be flipped.
      cp.normal = swap ? -normal : normal;
      cp.separation = p.getDistance();
      cp.thisCollider = a;
      cp.otherCollider = b;
      if (t.points.size() < kMaxPointsPerPair) {
        t.points.push_back(cp);
        ++points_;
        continue;
      }
      // When full, the point with the largest separation gives way to a deeper one. With -0.03,
      // -0.02, -0.01 and 0.005 stored, -0.015 replaces 0.005, while 0.008 is dropped.
      auto shallowest = std::max_element(
          t.points.begin(), t.points.end(),
          [](const ContactPoint& x, const ContactPoint& y) { return x.separation < y.separation; });
      if (cp.separation < shallowest->separation) *shallowest = cp;
    }
  }

  messages_.clear();
  ended_.clear();
  // ended_ must be complete before pointers into it are queued below, as growing the vector would
  // move its elements.
  for (auto& [key, old] : touching_)
    if (!now.count(key)) ended_.push_back(std::move(old));
  // From here `now` holds the previous step's pairs, so a key found in it means Stay. Some of its
  // values were moved from; only its keys are still read.
  touching_.swap(now);
  for (const auto& [key, t] : touching_)
    messages_.push_back({now.count(key) ? Phase::Stay : Phase::Enter, &t});
  for (const Touch& t : ended_) messages_.push_back({Phase::Exit, &t});
}

void ContactTracker::Dispatch() {
  // touching_ and ended_ stay as they are until the next Collect, so the pointers hold.
  for (const Message& m : messages_) {
    Send(m.phase, *m.touch, true);
    Send(m.phase, *m.touch, false);
  }
  messages_.clear();
}

// Delivers one message to one side: with toA set, a's side receives and b is the other party.
// Nothing is sent once either collider is gone.
void ContactTracker::Send(Phase phase, const Touch& t, bool toA) {
  const Ref<Collider>& selfRef = toA ? t.a : t.b;
  const Ref<Collider>& otherRef = toA ? t.b : t.a;
  Collider* self = selfRef.Get();
  if (!self || !otherRef) return;
  // The collider's own object hears of it, and so does its body's object when the collider sits
  // on a child of the body.
  Ref<GameObject> receivers[2] = {self->gameObject(), nullptr};
  if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != self->gameObject())
    receivers[1] = rb->gameObject();

  // Built for the first script that needs it and shared by the rest on this side; trigger pairs
  // never build it.
  std::optional<Collision> collision;
  auto makeCollision = [&](Collider* other) {
    Collision c;
    c.collider = other;
    c.gameObject = other->gameObject();
    c.rigidbody = other->attachedRigidbody();
    c.transform = other->transform();
    // With a moving at 5 along x and b at rest, a's side gets -5 and b's side gets 5.
    c.relativeVelocity = toA ? t.velocityB - t.velocityA : t.velocityA - t.velocityB;
    if (phase != Phase::Exit) {
      c.contacts = t.points;
      if (!toA)
        for (ContactPoint& p : c.contacts) {
          p.normal = -p.normal;
          std::swap(p.thisCollider, p.otherCollider);
        }
    }
    return c;
  };

  for (const Ref<GameObject>& receiver : receivers) {
    GameObject* g = receiver.Get();
    if (!g || !g->activeInHierarchy()) continue;
    // Listed before any call, because a handler can change the component list; a script added
    // meanwhile gets no call for this message.
    std::vector<Ref<MonoBehaviour>> targets;
    for (size_t i = 0; i < g->componentCount(); ++i)
      if (auto* mb = dynamic_cast<MonoBehaviour*>(g->componentAt(i)); mb && mb->isLive())
        targets.emplace_back(mb);
    for (const Ref<MonoBehaviour>& ref : targets) {
      MonoBehaviour* mb = ref.Get();
      // Checked for each script, since the one before may have destroyed the other collider, which
      // ends delivery for this side.
      Collider* other = otherRef.Get();
      if (!other) return;
      if (!mb || !mb->isLive()) continue;
      if (t.trigger) {
        switch (phase) {
          case Phase::Enter:
            mb->OnTriggerEnter(other);
            break;
          case Phase::Stay:
            mb->OnTriggerStay(other);
            break;
          case Phase::Exit:
            mb->OnTriggerExit(other);
            break;
        }
        continue;
      }
      if (!collision) collision = makeCollision(other);
      switch (phase) {
        case Phase::Enter:
          mb->OnCollisionEnter(*collision);
          break;
        case Phase::Stay:
          mb->OnCollisionStay(*collision);
          break;
        case Phase::Exit:
          mb->OnCollisionExit(*collision);
          break;
      }
    }
  }
}

}  // namespace hc
