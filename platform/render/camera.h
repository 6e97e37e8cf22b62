#pragma once
// A camera: what the scene is seen through. The renderer draws every
// enabled camera each frame, those with a target texture first, then the
// screen cameras by ascending `depth`.
//
// Screen coordinates are pixels with the origin at the bottom-left, as touch
// positions are.

#include "platform/engine/component.h"
#include "platform/math/math.h"
#include "platform/math/color.h"
#include "platform/physics/ray.h"
#include "platform/render/render_texture.h"

namespace platform {

enum class CameraClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

class Camera : public Component {
 public:
  ~Camera() override;
  // Vertical field of view, degrees.
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // Skybox clears to the world's sky (RenderSettings); SolidColor to
  // backgroundColor.
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  // When set the camera draws into this texture instead of the screen.
  RenderTexturePtr targetTexture;
  float depth = 0;
  // Objects whose layer bit is clear here are not drawn by this camera.
  uint32_t cullingMask = 0xFFFFFFFFu;

  // The camera tagged "MainCamera" that is enabled on an active object; when
  // none is tagged, the first enabled camera that draws to the screen.
  // nullptr when there is none (or no engine).
  static Camera* main();

  // Size of what the camera draws into: its texture, or the screen.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Mat4 worldToCameraMatrix() const;
  // GL clip space (depth -1..1) for the camera's aspect.
  Mat4 projectionMatrix() const;

  // The ray from the camera through a screen point (z ignored).
  Ray ScreenPointToRay(const Vec3& screenPoint) const;
  // Screen pixels of a world point; z is the distance in front of the
  // camera (negative behind it).
  Vec3 WorldToScreenPoint(const Vec3& world) const;

 private:
  // Enabled cameras on active objects are listed, so that main() need not
  // search the scene: game code asks for it every frame and physics step.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
