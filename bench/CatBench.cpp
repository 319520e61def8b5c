// The cat in the house: one frame of its own work (the movement sweep, the look pass, the aiming
// ray and the hold's step), and the frame in which a vase shatters, beside a plain frame of the
// house for comparison. Goals: the cat under 50 µs a frame on one core, a shatter under 1 ms.
#include <benchmark/benchmark.h>

#include "engine/core/Core.h"
#include "engine/core/Input.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneFile.h"
#include "game/Components/Object/LoadableObject.h"
#include "game/Components/Player/HoldObject.h"
#include "game/Components/Player/MouseLookCam.h"
#include "game/Components/Player/Player.h"
#include "game/GameComponents.h"

namespace {

using namespace hc;

// The house with the cat at its start, turned towards the hall's vase (which its aim reaches).
struct House {
  Engine engine;
  Player* cat = nullptr;
  LoadableObject* vase = nullptr;
  House() {
    RegisterGameComponents();
    InputDevice::SetScreen(1280, 720, 96);
    LoadSceneFile(AssetDirectory::Get() / "scenes/Game.json");
    cat = FindObjectOfType<Player>();
    for (LoadableObject* lo : FindObjectsOfType<LoadableObject>())
      if (lo->gameObject()->name == "Vase 01" &&
          lo->transform()->parent()->parent()->gameObject()->name == "Hall")
        vase = lo;
    if (!cat || !vase) std::abort();
    engine.Step(10);
  }
};

void BM_CatFrame(benchmark::State& state) {
  House house;
  Player* cat = house.cat;
  // Stand in the hall before the vase and aim at it, a look finger moving on the right half.
  cat->transform()->SetPosition({5.33f, 0.03f, 6.65f});
  MouseLookCam* look = cat->mouseLookCam.Get();
  look->rotationX = 204;
  look->rotationY = 14.6f;
  look->camFPS->SetRotation(Quat::Euler(-14.6f, 204, 0));
  InputDevice::TouchBegin(1, {900, 400});
  house.engine.Step();
  InputDevice::TouchMove(1, {901, 400});
  house.engine.Step(2);
  if (!cat->GetComponent<HoldObject>()->_closeItem) std::abort();
  float sign = 1;
  for (auto _ : state) {
    // Back and forth, so the sweep always moves and the cat stays before the vase.
    InputDevice::SetAxis("Vertical", sign);
    sign = -sign;
    cat->Update();
  }
  InputDevice::ClearAxis("Vertical");
}
BENCHMARK(BM_CatFrame)->Unit(benchmark::kMicrosecond);

void BM_HouseFrame(benchmark::State& state) {
  House house;
  for (auto _ : state) house.engine.Step();
}
BENCHMARK(BM_HouseFrame)->Unit(benchmark::kMicrosecond);

// The frame a thrown vase hits something: the break (sound, pieces freed and pushed) and the
// physics step that first moves its ten pieces.
void BM_VaseShatterFrame(benchmark::State& state) {
  House house;
  const GameObject* original = house.vase->gameObject();
  for (auto _ : state) {
    state.PauseTiming();
    // A copy in the air of the hall, where it touches nothing before it breaks.
    GameObject* copy = Instantiate(original, Vector3(3, 1, 6.5f), Quat::identity);
    house.engine.Step();
    auto* lo = copy->GetComponent<LoadableObject>();
    Transform* pieces = copy->transform()->GetChild(0);
    state.ResumeTiming();
    lo->Break();
    house.engine.Step();
    state.PauseTiming();
    Object::DestroyImmediate(pieces->gameObject());
    Object::DestroyImmediate(copy);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_VaseShatterFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
