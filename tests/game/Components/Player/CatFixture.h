#pragma once

#include "UiTestSupport.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneFile.h"
#include "game/Components/Object/LoadableObject.h"
#include "game/Components/Player/HoldObject.h"
#include "game/Components/Player/MouseLookCam.h"
#include "game/Components/Player/Player.h"
#include "game/Components/UI/UIManager.h"
#include "game/GameComponents.h"
#include "game/Outline/OutlineEffect.h"

namespace hc::test {

// The cat of assets/prefabs/characters/cat.json on a 20 m floor: capsule, view at eye height with
// the main camera, the outline renderer and the carry points, Player, HoldObject and MouseLookCam.
// The HUD half of the screen has a "movement" stick in the lower-left corner and a button at the
// lower right.
class CatTest : public UiTest {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    InputDevice::SetScreen(1280, 720, 96);
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>(Vector3(20, 1, 20));

    GameObject* cat = LoadTemplate("characters/cat");
    ASSERT_NE(cat, nullptr);
    view = cat->transform()->Find("View");
    ASSERT_NE(view, nullptr);
    effect = view->Find("Main Camera")->gameObject()->GetComponent<OutlineEffect>();
    look = cat->GetComponent<MouseLookCam>();
    hold = cat->GetComponent<HoldObject>();
    player = cat->GetComponent<Player>();
    ASSERT_TRUE(effect && look && hold && player);

    Canvas* hud = MakeCanvas("HUD");
    RectTransform* area = MakeRect("Movement", hud->rectTransform(), {0, 0}, {400, 400});
    RectTransform* bg = RectTransform::Create("Background", area);
    bg->SetSizeDelta({200, 200});
    bg->gameObject()->AddComponent<Image>();
    stick = area->gameObject()->AddComponent<Joystick>();
    stick->joystickName = "movement";
    stick->background = bg;
    button = MakeImage("Grab Button", hud->rectTransform(), {1100, 100}, {120, 120});
    ui = hud->gameObject()->AddComponent<UIManager>();
    auto hudButton = [&](const char* name, Vector2 at) {
      Image* image = MakeImage(name, hud->rectTransform(), at, {120, 120});
      image->gameObject()->SetActive(false);
      return image->gameObject()->AddComponent<Button>();
    };
    ui->GrabButton = hudButton("GrabButton", {1100, 250});
    ui->InteractButton = hudButton("InteractButton", {950, 250});
    ui->InteractButtonText = RectTransform::Create("Label", RectOf(ui->InteractButton.Get()))
                                 ->gameObject()
                                 ->AddComponent<Text>();
    Step();
    Settle();
  }

  // Lets the capsule come to rest on the floor.
  void Settle() {
    for (int i = 0; i < 10; ++i) Step();
  }

  // A thing on the "InteractableObject" layer at `at`: a 0.2 m box with a body, an outline and a
  // LoadableObject of this kind; breakable ones get a container with two pieces.
  LoadableObject* Thing(const char* name, ObjectType type, Vector3 at, bool breakable = false) {
    GameObject* g = GameObject::Create(name);
    g->layer = LayerMask::NameToLayer("InteractableObject");
    g->transform()->SetPosition(at);
    if (breakable) {
      Transform* pieces = GameObject::Create("Pieces")->transform();
      pieces->SetParent(g->transform(), false);
      for (float x : {-0.05f, 0.05f}) {
        GameObject* piece = GameObject::Create("Piece");
        piece->transform()->SetParent(pieces, false);
        piece->transform()->SetLocalPosition({x, 0, 0});
        piece->AddComponent<BoxCollider>(Vector3(0.05f));
        piece->AddComponent<Rigidbody>()->SetIsKinematic(true);
      }
      pieces->gameObject()->SetActive(false);
    }
    g->AddComponent<MeshRenderer>(GetPrimitiveMesh(PrimitiveType::Cube), nullptr);
    g->AddComponent<BoxCollider>(Vector3(0.2f));
    g->AddComponent<Rigidbody>();
    g->AddComponent<OutlineA>();
    auto* lo = g->AddComponent<LoadableObject>();
    lo->type = type;
    return lo;
  }

  // Turns the view at once (degrees; positive pitch looks up), keeping the look's own angles.
  void Face(float yaw, float pitch) {
    look->rotationX = yaw;
    look->rotationY = pitch;
    view->SetRotation(Quat::Euler(-pitch, yaw, 0));
  }

  Transform* view = nullptr;
  OutlineEffect* effect = nullptr;
  MouseLookCam* look = nullptr;
  HoldObject* hold = nullptr;
  Player* player = nullptr;
  Joystick* stick = nullptr;
  Image* button = nullptr;
  UIManager* ui = nullptr;
};

}  // namespace hc::test
