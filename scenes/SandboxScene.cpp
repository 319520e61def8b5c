/*
 * Builds the sandbox scene entirely in code. BuildSandbox sets the global render settings, creates
 * one root object and hands its transform to the Build helpers, which hang the room, props,
 * player, walker and HUD under it. The helpers share the layout constants, so the walls, the
 * stairs, the television and the walker's route follow when the room or platform changes, while
 * the table, the boxes and the television's sideways place are literal positions. Pinned and Label
 * have external linkage because other sandboxes use them. Nothing is built until the scene manager
 * runs the builder given to it by RegisterSandboxScene.
 */
#include "scenes/SandboxScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/render/Camera.h"
#include "engine/render/CompositeModel.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/Ui.h"
#include "scenes/SandboxHud.h"
#include "scenes/SandboxPlayer.h"
#include "scenes/SandboxWalker.h"

namespace hc::scenes {
namespace {

// The room: 10 × 10 m, walls 3 m high; the platform's top is 1 m up in the far left corner, its
// stairs come down towards the player's start.
constexpr float kRoom = 10.f;
constexpr float kWallHeight = 3.f;
constexpr float kWall = 0.2f;
constexpr float kPlatformTop = 1.f;
constexpr int kSteps = 4;
constexpr float kStepDepth = 0.4f;
const Vector3 kPlatformCentre{-3.7f, 0.f, 3.7f};
constexpr float kPlatformSize = 2.4f;
const Vector3 kPlayerStart{0.f, 0.f, -3.f};

MaterialPtr Paint(Color c, std::string name) {
  return std::make_shared<Material>(c, std::move(name));
}

// A static box: drawn and solid.
GameObject* Block(std::string name, Vector3 centre, Vector3 size, MaterialPtr material,
                  Transform* parent) {
  // The size goes in as the cube's local scale, so it means metres only under a parent of scale 1,
  // as the scene root is.
  GameObject* g =
      CreatePrimitive(PrimitiveType::Cube, std::move(name), parent, std::move(material));
  g->transform()->SetLocalPosition(centre);
  g->transform()->SetLocalScale(size);
  g->AddComponent<BoxCollider>();
  return g;
}

// A static box the navigation mesh walks on.
void Ground(GameObject* g) { g->AddComponent<NavMeshSource>(); }

// Only the floor is passed to Ground, so the walls are solid but are not themselves sources for
// the navigation mesh.
void BuildRoom(Transform* root) {
  auto floor = Paint(Color::White(), "Floor");
  floor->mainTexture =
      Texture2D::Checker("FloorChecker", {0.78f, 0.70f, 0.58f, 1}, {0.70f, 0.61f, 0.49f, 1});
  floor->textureScale = {2, 2};
  // Half the 0.2 m thickness lies on each side of -0.1, which puts the walking surface exactly at
  // y = 0. The other heights in this scene count from there.
  Ground(Block("Floor", {0, -0.1f, 0}, {kRoom, 0.2f, kRoom}, floor, root));
  auto wall = Paint({0.86f, 0.84f, 0.78f, 1}, "Wall");
  auto accent = Paint({0.55f, 0.68f, 0.74f, 1}, "Accent wall");
  // A wall's centre lies half a thickness outside the room: 5 + 0.1 = 5.1 m, so its inner face is
  // exactly at 5 m. The span of 10.4 m lets the north and south walls cover the ends of the other
  // two and close the corners.
  const float h = kWallHeight * 0.5f, edge = kRoom * 0.5f + kWall * 0.5f, span = kRoom + 2 * kWall;
  Block("Wall North", {0, h, edge}, {span, kWallHeight, kWall}, accent, root);
  Block("Wall South", {0, h, -edge}, {span, kWallHeight, kWall}, wall, root);
  Block("Wall East", {edge, h, 0}, {kWall, kWallHeight, kRoom}, wall, root);
  Block("Wall West", {-edge, h, 0}, {kWall, kWallHeight, kRoom}, wall, root);
}

// Models the table round an origin on the floor: the legs reach from 0 to 0.72 m and carry a top
// from 0.72 to 0.80 m. The finished object is then moved as a whole, so the part positions stay
// relative to the table.
void BuildTable(Transform* root) {
  auto wood = Paint({0.55f, 0.36f, 0.22f, 1}, "Wood");
  CompositeModel table("Table");
  table.Add({"Top", PrimitiveType::Cube, {0, 0.76f, 0}, {0, 0, 0}, {1.6f, 0.08f, 0.9f}, wood});
  for (float x : {-0.72f, 0.72f})
    for (float z : {-0.37f, 0.37f})
      table.Add(
          {"Leg", PrimitiveType::Cube, {x, 0.36f, z}, {0, 0, 0}, {0.08f, 0.72f, 0.08f}, wood});
  GameObject* g = table.Build(root);
  g->transform()->SetLocalPosition({2.5f, 0, 1.5f});
  Bounds b = table.LocalBounds();
  // One box round the whole model stands in for the five parts, so the space between the legs is
  // solid too. The box must be shifted to the bounds' centre, 0.4 m up, because the table's origin
  // is at its feet.
  auto* collider = g->AddComponent<BoxCollider>(b.size());
  collider->SetCenter(b.center);
}

void BuildPlatform(Transform* root) {
  auto stone = Paint({0.62f, 0.62f, 0.66f, 1}, "Stone");
  Ground(Block("Platform", kPlatformCentre + Vector3(0, kPlatformTop * 0.5f, 0),
               {kPlatformSize, kPlatformTop, kPlatformSize}, stone, root));
  // The platform's edge towards the player, z = 3.7 - 1.2 = 2.5; the stairs are laid out backwards
  // from it.
  const float front = kPlatformCentre.z - kPlatformSize * 0.5f;
  for (int i = 0; i < kSteps; ++i) {
    // Dividing by one more than the step count leaves the last rise to the platform: the tops are
    // at 0.2, 0.4, 0.6 and 0.8 m, then 1 m.
    float top = kPlatformTop * static_cast<float>(i + 1) / static_cast<float>(kSteps + 1);
    // The lowest step lies farthest out. Step 0 is centred at 2.5 - 1.6 + 0.2 = 1.1 and step 3 at
    // 2.3, so its back edge meets the platform at 2.5.
    float z = front - kStepDepth * static_cast<float>(kSteps - i) + kStepDepth * 0.5f;
    // Each step is a full block from the floor to its top, hence the centre at half its height;
    // there is no gap beneath the stairs.
    Ground(Block("Step " + std::to_string(i + 1), {kPlatformCentre.x, top * 0.5f, z},
                 {1.2f, top, kStepDepth}, stone, root));
  }
}

// A screen on the far wall playing colour bars, and sparkles rising over the platform: the video
// surface and the particle billboards in one view.
void BuildShow(Transform* root) {
  GameObject* tv =
      CreatePrimitive(PrimitiveType::Quad, "TV", root, Paint(Color::White(), "Screen"));
  // The quad hangs 1 cm in front of the wall's inner face, so the two surfaces don't coincide and
  // flicker.
  tv->transform()->SetLocalPosition({1.2f, 1.6f, kRoom * 0.5f - 0.01f});
  tv->transform()->SetLocalScale({1.6f, 0.9f, 1.f});
  tv->GetComponent<MeshRenderer>()->castShadows = false;
  // The clip's 160 by 90 has the same 16:9 shape as the 1.6 by 0.9 m quad, so the picture is not
  // stretched. Change both together.
  auto* video = tv->AddComponent<VideoPlayer>(
      VideoClip::Create("Colour bars", "ColorBars", 160, 90, 30.f, 300));
  video->isLooping = true;
  GameObject* frame = CreatePrimitive(PrimitiveType::Cube, "TV frame", root,
                                      Paint({0.1f, 0.1f, 0.12f, 1}, "Plastic"));
  frame->transform()->SetLocalPosition({1.2f, 1.6f, kRoom * 0.5f + 0.03f});
  frame->transform()->SetLocalScale({1.72f, 1.02f, 0.06f});

  ParticleSystem::Settings sparks;
  sparks.startLifetimeMin = 1.f;
  sparks.startLifetimeMax = 1.6f;
  sparks.startSpeedMin = 0.6f;
  sparks.startSpeedMax = 1.2f;
  sparks.startSizeMin = 0.05f;
  sparks.startSizeMax = 0.1f;
  sparks.startColor = {1.f, 0.85f, 0.35f, 0.9f};
  sparks.gravityModifier = 0.05f;
  // At 24 sparks a second and a life of at most 1.6 s, about 38 are alive at once.
  sparks.rateOverTime = 24.f;
  sparks.radius = 0.3f;
  sparks.angle = 20.f;
  sparks.simulationSpace = ParticleSystem::SimulationSpace::World;
  GameObject* fountain = GameObject::Create("Sparkles", root);
  fountain->transform()->SetLocalPosition(kPlatformCentre + Vector3(0.5f, kPlatformTop, 0.5f));
  fountain->transform()->SetLocalEulerAngles({-90, 0, 0});  // the cone opens upwards
  fountain->AddComponent<ParticleSystem>(sparks);
}

// Places the five loose boxes. The loop bound and both arrays have to keep the same length, since
// the index reads a colour and a place together.
void BuildBoxes(Transform* root) {
  const Color colours[] = {{0.86f, 0.22f, 0.16f, 1},
                           {0.20f, 0.55f, 0.85f, 1},
                           {0.95f, 0.75f, 0.15f, 1},
                           {0.30f, 0.70f, 0.35f, 1},
                           {0.65f, 0.35f, 0.75f, 1}};
  // The centres sit half a box, 0.175 m, plus 5 mm above their support, so no box starts inside
  // it: 0.18 over the floor, and 0.98 over the table top at 0.80.
  const Vector3 places[] = {{0.f, 0.18f, -1.3f},
                            {-1.2f, 0.18f, -0.6f},
                            {1.1f, 0.18f, -0.9f},
                            {2.4f, 0.98f, 1.4f},
                            {-2.f, 0.18f, 1.f}};
  for (int i = 0; i < 5; ++i) {
    GameObject* g = CreatePrimitive(PrimitiveType::Cube, "Box " + std::to_string(i + 1), root,
                                    Paint(colours[i], "Box"));
    g->transform()->SetLocalPosition(places[i]);
    g->transform()->SetLocalScale(Vector3(0.35f));
    g->AddComponent<BoxCollider>();
    g->AddComponent<Rigidbody>()->SetMass(2.f);
  }
}

// The capsule's origin is its centre, so it is raised by half its height of 1.6 m to stand on the
// floor. Scale and controller describe the same body: 2 m × 0.8 = 1.6 m high and 1 m × 0.6 = 0.6 m
// across, a radius of 0.3. Change them together.
SandboxPlayer* BuildPlayer(Transform* root) {
  GameObject* g = CreatePrimitive(PrimitiveType::Capsule, "Player", root,
                                  Paint({0.9f, 0.9f, 0.95f, 1}, "Player"));
  g->tag = "Player";
  g->transform()->SetLocalPosition(kPlayerStart + Vector3(0, 0.8f, 0));
  g->transform()->SetLocalScale({0.6f, 0.8f, 0.6f});  // the capsule mesh is 2 m high, 1 m across
  auto* cc = g->AddComponent<CharacterController>();
  cc->SetRadius(0.3f);
  cc->SetHeight(1.6f);
  GameObject* eye = GameObject::Create("Main Camera", g->transform());
  eye->tag = "MainCamera";
  // The eye is a child of the scaled capsule, so 0.65 becomes 0.65 × 0.8 = 0.52 m above the
  // centre, about 1.32 m above the floor.
  eye->transform()->SetLocalPosition({0, 0.65f, 0});
  eye->transform()->SetLocalEulerAngles({12, 0, 0});
  auto* cam = eye->AddComponent<Camera>();
  cam->fieldOfView = 65.f;
  // Kept well below the body's 0.3 m radius, so a wall the capsule touches is not cut away by the
  // near plane when looked at straight on.
  cam->nearClipPlane = 0.05f;
  cam->farClipPlane = 100.f;
  auto* player = g->AddComponent<SandboxPlayer>();
  player->controller = cc;
  player->view = cam;
  return player;
}

void BuildWalker(Transform* root) {
  GameObject* g = CreatePrimitive(PrimitiveType::Capsule, "Walker", root,
                                  Paint({0.85f, 0.35f, 0.45f, 1}, "Walker"));
  g->transform()->SetLocalScale({0.5f, 0.6f, 0.5f});
  g->transform()->SetLocalPosition({2.f, 0.6f, -1.5f});
  auto* agent = g->AddComponent<NavMeshAgent>();
  agent->radius = 0.3f;
  agent->height = 1.2f;
  agent->baseOffset = 0.6f;  // the capsule's centre is its origin
  agent->speed = 1.6f;
  auto* walker = g->AddComponent<SandboxWalker>();
  // The first point is the walker's own starting place at floor level, and the walker therefore
  // sets out for the second, which lies on the platform's top at (-3.7, 1, 4).
  walker->points = {{2.f, 0.f, -1.5f}, kPlatformCentre + Vector3(0, kPlatformTop, 0.3f)};
}

}  // namespace

// Equal minimum and maximum anchors make the size delta the rectangle's real size, and the
// matching pivot makes the offset run from the same corner. For anchor (1, 1), an offset of (-24,
// -24) leaves a margin of 24 units at the top and right.
RectTransform* Pinned(std::string name, RectTransform* parent, Vector2 anchor, Vector2 offset,
                      Vector2 size) {
  RectTransform* rt = RectTransform::Create(std::move(name), parent);
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot(anchor);
  rt->SetAnchoredPosition(offset);
  rt->SetSizeDelta(size);
  return rt;
}

// The anchors span the whole parent and the size delta adds nothing, so the text follows its
// parent's size. It takes no raycasts, which leaves a press on a button's label to the button
// beneath it.
Text* Label(RectTransform* parent, int size, TextAnchor alignment) {
  RectTransform* rt = RectTransform::Create("Text", parent);
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  Text* t = rt->gameObject()->AddComponent<Text>();
  t->SetFontSize(size);
  t->alignment = alignment;
  t->raycastTarget = false;
  return t;
}

namespace {

void BuildHud(Transform* root) {
  UiSystem& ui = UiSystem::Get();
  // Sprites already loaded are kept, so building the HUD again does not read the list a second
  // time.
  if (ui.sprites().sprites().empty())
    ui.sprites().Load(AssetDirectory::Get() / "sprites" / "sprites.json");
  RectTransform* canvasRect = RectTransform::Create("HUD", root);
  Canvas* canvas = canvasRect->gameObject()->AddComponent<Canvas>();
  canvas->referenceResolution = {1920, 1080};
  canvas->matchWidthOrHeight = 0.5f;

  // The line of text across the top, on a dark band so it reads over any wall.
  RectTransform* band = Pinned("Objective", canvasRect, {0.5f, 1}, {0, -24}, {1100, 84});
  Image* bandImage = band->gameObject()->AddComponent<Image>();
  bandImage->sprite = "rounded_rect";
  bandImage->color = {0.08f, 0.09f, 0.12f, 0.72f};
  // The band is only a backdrop and must not catch touches meant for the view behind it.
  bandImage->raycastTarget = false;
  Text* line = Label(band, 40, TextAnchor::MiddleCenter);
  line->SetWrap(false);

  RectTransform* buttonRect = Pinned("Language", canvasRect, {1, 1}, {-24, -24}, {300, 84});
  // Unlike the band, this image keeps its raycast setting, because the button needs something to
  // be pressed on.
  Image* buttonImage = buttonRect->gameObject()->AddComponent<Image>();
  buttonImage->sprite = "rounded_rect";
  buttonImage->color = {0.96f, 0.62f, 0.20f, 0.95f};
  Button* button = buttonRect->gameObject()->AddComponent<Button>();
  Text* label = Label(buttonRect, 38, TextAnchor::MiddleCenter);
  label->SetFontStyle(FontStyle::Bold);
  label->color = {0.12f, 0.08f, 0.04f, 1};

  // The movement stick fills the lower-left quarter; its base sits at rest near the corner.
  RectTransform* area = Pinned("Movement", canvasRect, {0, 0}, {0, 0}, {960, 700});
  // The stick reads the finger against the base's pivot, so the pivot is the base's centre.
  RectTransform* base = Pinned("Background", area, {0, 0}, {270, 270}, {300, 300});
  // Has to follow Pinned, which set the pivot to the anchor's corner.
  base->SetPivot({0.5f, 0.5f});
  Image* baseImage = base->gameObject()->AddComponent<Image>();
  baseImage->sprite = "joystick_base";
  baseImage->color = {1, 1, 1, 0.55f};
  baseImage->raycastTarget = false;
  RectTransform* knob = RectTransform::Create("Handle", base);
  knob->SetSizeDelta({130, 130});
  Image* knobImage = knob->gameObject()->AddComponent<Image>();
  knobImage->sprite = "joystick_handle";
  knobImage->raycastTarget = false;
  Joystick* stick = area->gameObject()->AddComponent<Joystick>();
  // The player looks the stick up by this name, so the two must stay the same.
  stick->joystickName = "movement";
  stick->type = Joystick::Type::Floating;
  stick->background = base;
  stick->handle = knob;
  stick->deadZone = 0.1f;

  // The HUD component finds its parts only through these fields, so they are linked once the
  // widgets exist.
  auto* hud = canvasRect->gameObject()->AddComponent<SandboxHud>();
  hud->line = line;
  hud->languageLabel = label;
  hud->languageButton = button;
  hud->sound = canvasRect->gameObject()->AddComponent<AudioSource>();
}

}  // namespace

void BuildSandbox(Scene&) {
  Time::targetFrameRate = 60;
  RenderWorld& world = RenderWorld::Get();
  world.backgroundColor = {0.55f, 0.68f, 0.80f, 1};
  world.ambientLight = {0.42f, 0.42f, 0.46f, 1};
  world.outline.settings.lineThickness = 2.f;
  world.outline.settings.lineIntensity = 0.9f;

  // Everything the scene creates hangs under this one object.
  GameObject* root = GameObject::Create("Sandbox");
  Transform* r = root->transform();
  GameObject* sun = GameObject::Create("Sun", r);
  sun->transform()->SetLocalEulerAngles({52, -35, 0});
  Light* light = sun->AddComponent<Light>();
  light->color = {1.f, 0.96f, 0.88f, 1};
  light->intensity = 0.85f;
  light->shadowStrength = 0.75f;

  BuildRoom(r);
  BuildTable(r);
  BuildPlatform(r);
  BuildBoxes(r);
  BuildShow(r);
  BuildPlayer(r);
  BuildWalker(r);
  BuildHud(r);

  // Quiet music under everything, so a recording of a run shows that sound came out.
  GameObject* music = GameObject::Create("Music", r);
  auto* source = music->AddComponent<AudioSource>();
  source->clip = AudioSystem::Get().clips().Get("BGM_Chapter1_CoolCat");
  source->loop = true;
  source->volume = 0.35f;
  source->playOnAwake = true;
}

// Uses the same name and index constants as the sandbox's row in the scene list, so the two cannot
// drift apart.
void RegisterSandboxScene() {
  SceneManager::RegisterScene(kSandboxSceneName, kSandboxBuildIndex, &BuildSandbox);
}

}  // namespace hc::scenes
