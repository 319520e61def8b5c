/*
 * Checks the camera's conversions between pixels and world space, and which camera counts as the
 * main one. The fixture fixes the screen size, so pixel positions have known meanings: (640, 360)
 * is the centre and y grows upwards. Rays made from pixels are compared with angles worked out by
 * hand, cast against physics boxes, and checked against the opposite projection.
 */
#include "PhysicsTestSupport.h"
#include "engine/render/Camera.h"

namespace hc::test {
namespace {

// The camera's screen/world projection, used with ray casts the way the cat aims.
class CameraRayTest : public PhysicsTest {
 protected:
  // The size must be set before any projection, since the expected centre, edges and 16:9 aspect
  // all follow from 1280 x 720.
  CameraRayTest() { InputDevice::SetScreen(1280, 720, 96); }
  Camera* MakeCamera(const Vector3& position, const Vector3& euler,
                     const char* tag = "MainCamera") {
    GameObject* g = GameObject::Create("camera");
    g->tag = tag;
    g->transform()->SetPosition(position);
    g->transform()->SetEulerAngles(euler);
    return g->AddComponent<Camera>();
  }
};

TEST_F(CameraRayTest, TheScreenCentreRayHitsWhatTheCameraFaces) {
  Camera* cam = MakeCamera({0, 1, 0}, {0, 90, 0});  // facing +X
  GameObject* vase = Box("vase", {4, 1, 0}, Vector3(0.5f));
  // Stands on +Z, where an unrotated camera would look, so ignoring the camera's yaw would hit
  // this box and not the vase.
  Box("decoy", {0, 1, 4}, Vector3(0.5f));
  Ray ray = cam->ScreenPointToRay({640, 360, 0});
  EXPECT_NEAR(Vec3::Distance(ray.direction, {1, 0, 0}), 0.f, 1e-5f);
  EXPECT_NEAR(Vec3::Distance(ray.origin, {0.3f, 1, 0}), 0.f, 1e-5f);  // on the near plane
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_EQ(hit.gameObject(), vase);
}

TEST_F(CameraRayTest, EdgeRaysFollowTheFieldOfViewAndTheAspect) {
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  cam->fieldOfView = 60;
  // The top edge is half the vertical field of view above the axis.
  Ray top = cam->ScreenPointToRay({640, 720, 0});
  EXPECT_NEAR(Vec3::Angle(top.direction, Vec3::forward), 30.f, 1e-3f);
  EXPECT_GT(top.direction.y, 0.f);
  // Sideways the extent is wider by the aspect: tan(h/2) = 16/9 tan(30°).
  Ray right = cam->ScreenPointToRay({1280, 360, 0});
  // Dividing x by z cancels the normalisation of the direction and leaves the tangent of the half
  // angle: 16/9 * 0.577, about 1.026.
  EXPECT_NEAR(right.direction.x / right.direction.z, 16.f / 9.f * std::tan(30.f * Mathf::Deg2Rad),
              1e-4f);
  Ray bottomLeft = cam->ScreenPointToRay({0, 0, 0});
  EXPECT_LT(bottomLeft.direction.x, 0.f);
  EXPECT_LT(bottomLeft.direction.y, 0.f);
}

TEST_F(CameraRayTest, WorldToScreenGivesPixelsAndDepthAndRoundTrips) {
  Camera* cam = MakeCamera({1, 2, 3}, {20, -35, 0});
  const Transform* t = cam->transform();
  Vector3 ahead = t->position() + t->forward() * 5.f;
  Vector3 s = cam->WorldToScreenPoint(ahead);
  EXPECT_NEAR(s.x, 640.f, 1e-2f);
  EXPECT_NEAR(s.y, 360.f, 1e-2f);
  // Here z is the depth along the view axis in world units, not a value from 0 to 1.
  EXPECT_NEAR(s.z, 5.f, 1e-4f);
  Vector3 behind = cam->WorldToScreenPoint(t->position() - t->forward() * 2.f);
  // A point behind the camera keeps a negative depth, so callers must test z before they trust x
  // and y.
  EXPECT_NEAR(behind.z, -2.f, 1e-4f);
  for (Vector3 p : {Vector3(3, 1, 9), Vector3(-4, 2.5f, 6), Vector3(1, 0, 10)}) {
    Vector3 screen = cam->WorldToScreenPoint(p);
    ASSERT_GT(screen.z, 0.f);
    // The depth in screen.z is what lets the inverse find the one point along the pixel's ray.
    EXPECT_NEAR(Vec3::Distance(cam->ScreenToWorldPoint(screen), p), 0.f, 1e-3f);
    // The ray through that pixel passes through the point.
    Ray ray = cam->ScreenPointToRay(screen);
    Vector3 toPoint = Vec3::Normalized(p - ray.origin);
    // The ray starts on the near plane and not at the camera, so the direction to the point is
    // measured from ray.origin.
    EXPECT_NEAR(Vec3::Angle(ray.direction, toPoint), 0.f, 0.05f);
  }
}

TEST_F(CameraRayTest, MainIsTheFirstLiveCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* cutScene = MakeCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
  Camera* first = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera* second = MakeCamera({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  second->gameObject()->SetActive(false);
  // The untagged camera is still live, but it does not stand in when the tagged ones are off.
  EXPECT_EQ(Camera::main(), nullptr);
  first->SetEnabled(true);
  EXPECT_EQ(Camera::main(), first);
  // -1 has every bit set, so a new camera's mask includes all layers.
  EXPECT_EQ(cutScene->cullingMask, -1);
  Object::DestroyImmediate(first->gameObject());
  // The second camera's object is still inactive, so destroying the first leaves no live tagged
  // camera, and the result is null at once, without a step.
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace hc::test
