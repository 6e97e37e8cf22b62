/*
 * Keeps one list of enabled cameras for the whole process, from which main() picks for the current
 * engine, and converts between world space and pixels. Matrices are rebuilt from the transform and
 * the public fields on each call, so changing a field needs no refresh. Both conversions take
 * their size from the target texture or the screen.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/input/screen.h"
#include "platform/math/functions.h"

namespace platform {

namespace {

// Every enabled camera on an active object, of every engine, unordered.
std::vector<Camera*>& Listed() {
  static std::vector<Camera*> cameras;
  return cameras;
}

}  // namespace

void Camera::OnEnable() { Listed().push_back(this); }

void Camera::OnDisable() {
  auto& cameras = Listed();
  // Finding nothing to remove is fine, so the destructor can run this again after an ordinary
  // disable.
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

// However it went, a camera that is gone is not listed.
Camera::~Camera() { OnDisable(); }

Camera* Camera::main() {
  Engine* e = Engine::TryCurrent();
  if (!e) return nullptr;
  Camera* tagged = nullptr;
  Camera* firstOnScreen = nullptr;
  for (Camera* c : Listed()) {
    if (&c->engine() != e || !c->isActiveAndEnabled()) continue;
    // A tagged camera wins even when it draws into a texture. Ties go by scene order, since list
    // order only reflects when cameras were enabled.
    if (c->CompareTag("MainCamera")) {
      if (!tagged || InSceneOrder(*c, *tagged)) tagged = c;
    } else if (!c->targetTexture && (!firstOnScreen || InSceneOrder(*c, *firstOnScreen))) {
      firstOnScreen = c;
    }
  }
  return tagged ? tagged : firstOnScreen;
}

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::pixelHeight() const {
  return targetTexture ? targetTexture->height() : Screen::height();
}
float Camera::aspect() const {
  const int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
  // Scale is ignored: a scaled camera parent must not squash the view.
  const Mat4 pose = glm::translate(Mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
  return glm::inverse(pose);
}

Mat4 Camera::projectionMatrix() const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(const Vec3& screenPoint) const {
  const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
  const float nx = 2.0f * screenPoint.x / w - 1.0f;
  const float ny = 2.0f * screenPoint.y / h - 1.0f;
  const float tanHalf = Tan(glm::radians(fieldOfView) * 0.5f);
  // A point on the view plane one unit ahead. With a 60 degree field on 1920x1080, pixel (1920,
  // 540) gives nx = 1, ny = 0 and local (1.026, 0, 1).
  const Vec3 local{nx * tanHalf * aspect(), ny * tanHalf, 1.0f};
  Ray ray;
  ray.origin = transform().position();
  ray.direction = glm::normalize(transform().rotation() * local);
  return ray;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = projectionMatrix() * view;
  // In the camera's own plane w is near zero and cannot be divided by. Behind the camera the
  // division still runs and mirrors x and y, so callers must check the sign of z.
  if (std::abs(clip.w) < 1e-6f) return {0, 0, view.z};
  const float nx = clip.x / clip.w, ny = clip.y / clip.w;
  return {(nx + 1) * 0.5f * static_cast<float>(pixelWidth()),
          (ny + 1) * 0.5f * static_cast<float>(pixelHeight()), view.z};
}

}  // namespace platform
