/*
 * Gives the physics tests a scene kit and a way to record what they are told. The fixture builds
 * static boxes, dynamic crates and a floor, and a probe attached to an object turns its contact
 * and trigger messages into lines of a journal that several probes can share. Tests compare the
 * journal after stepping the engine.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace hc::test {

// An engine whose frames each run exactly one fixed step of 0.02 s.
class PhysicsTest : public EngineTest {
 protected:
  PhysicsTest() {
    Time::targetFrameRate = 50;
    Time::fixedDeltaTime = 0.02f;
  }

  // The position is in world space, also under a parent. Without a Rigidbody on the object or
  // above it the box is static.
  GameObject* Box(const std::string& name, const Vector3& position, const Vector3& size,
                  Transform* parent = nullptr) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform()->SetPosition(position);
    g->AddComponent<BoxCollider>(size);
    return g;
  }
  // A dynamic box of 1 kg.
  GameObject* Crate(const std::string& name, const Vector3& position,
                    const Vector3& size = Vector3(0.5f)) {
    GameObject* g = Box(name, position, size);
    g->AddComponent<Rigidbody>();
    return g;
  }
  // A 40 × 40 m slab whose top is at `top`.
  GameObject* Floor(float top = 0.f) { return Box("floor", {0, top - 0.5f, 0}, {40, 1, 40}); }
};

// Writes the physics messages its object receives as "<label>.<Message>:<other object>".
class ContactProbe : public MonoBehaviour {
 public:
  ContactProbe(Journal* j, std::string l) : journal(j), label(std::move(l)) {}
  Journal* journal;
  std::string label;
  Collision lastCollision;
  int stays = 0;
  std::function<void(ContactProbe&, const Collision&)> onCollisionEnter;

  void OnCollisionEnter(const Collision& c) override {
    Note("CollisionEnter", c);
    // The journal line is written before the handler runs. The handler is copied first, so it may
    // replace onCollisionEnter while it is running.
    if (auto f = onCollisionEnter) f(*this, c);
  }
  // Stays come again and again while a contact lasts, so they are counted and kept out of the
  // journal.
  void OnCollisionStay(const Collision& c) override {
    lastCollision = c;
    ++stays;
  }
  void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c); }
  void OnTriggerEnter(Collider* other) override { Note("TriggerEnter", other); }
  void OnTriggerExit(Collider* other) override { Note("TriggerExit", other); }

 private:
  void Note(const char* what, const Collision& c) {
    lastCollision = c;
    journal->push_back(label + "." + what + ":" + c.gameObject->name);
  }
  void Note(const char* what, Collider* other) {
    journal->push_back(label + "." + what + ":" + other->gameObject()->name);
  }
};

// The probe keeps a pointer to the journal, which must outlive it.
inline ContactProbe* AddContactProbe(GameObject* g, Journal& j, std::string label) {
  return g->AddComponent<ContactProbe>(&j, std::move(label));
}

inline int CountOf(const Journal& j, const std::string& entry) {
  int n = 0;
  for (const auto& e : j) n += e == entry;
  return n;
}

}  // namespace hc::test
