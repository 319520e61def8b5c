/*
 * Fills the component catalogue with the engine's own components, each under the name that data
 * files use for it. One function does it all in a straight run, after SceneAssets::Install has set
 * up how fields find assets by name. It has to run before a scene that names these components is
 * read.
 */
#include "engine/scene/EngineComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/ComponentCatalogue.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VideoPlayer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/SceneAssets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParticles.h"

namespace hc {

void RegisterEngineComponents() {
  // Put first so that the asset readers are in place before the catalogue has components whose
  // fields need them.
  SceneAssets::Install();
  // The string is what data files write, so changing one breaks the files that use it, while the
  // C++ type behind it can be renamed freely.
  auto& c = ComponentCatalogue::Get();
  // Render
  c.Register<MeshRenderer>("MeshRenderer");
  c.Register<Light>("Light");
  c.Register<Camera>("Camera");
  // Works together with VirtualCamera below: the brain follows the live virtual camera of highest
  // priority.
  c.Register<CameraBrain>("CameraBrain");
  c.Register<VirtualCamera>("VirtualCamera");
  c.Register<ParticleSystem>("ParticleSystem");
  c.Register<VideoPlayer>("VideoPlayer");
  // Physics and navigation
  c.Register<BoxCollider>("BoxCollider");
  // Each shape is registered as its own component, so a file names the shape directly.
  c.Register<SphereCollider>("SphereCollider");
  c.Register<CapsuleCollider>("CapsuleCollider");
  c.Register<MeshCollider>("MeshCollider");
  c.Register<Rigidbody>("Rigidbody");
  c.Register<CharacterController>("CharacterController");
  c.Register<NavMeshSource>("NavMeshSource");
  c.Register<NavMeshAgent>("NavMeshAgent");
  // Sound and animation
  c.Register<AudioSource>("AudioSource");
  c.Register<Animator>("Animator");
  c.Register<PlayableDirector>("PlayableDirector");
  // UI (the event system is the UI service itself, not a component)
  c.Register<RectTransform>("RectTransform");
  c.Register<Canvas>("Canvas");
  c.Register<Image>("Image");
  c.Register<UiParticles>("UiParticles");
  c.Register<Text>("Text");
  c.Register<Button>("Button");
  c.Register<Slider>("Slider");
  // Both directions have a name of their own; there is no entry for a plain layout group.
  c.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  c.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  c.Register<ContentSizeFitter>("ContentSizeFitter");
  c.Register<LayoutElement>("LayoutElement");
  c.Register<Joystick>("Joystick");
}

}  // namespace hc
