/*
 * Turns the start and end of the first touch into two coroutines that move the main camera's field
 * of view over several frames. The game events flip only the active flag, which gates new zooms
 * and leaves running ones to finish. Each routine, as it begins, clears the other's flag, so
 * Update may start the opposite zoom again at once.
 */
#include "game/player/aim_zoom.h"

#include "game/flow/game_manager.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

namespace tarnfell {

void AimZoom::Start() { cam = platform::Camera::main(); }

void AimZoom::OnEnable() {
  GameManager::OnStartGame.Add(this, &AimZoom::StartGame);
  GameManager::OnEndGame.Add(this, &AimZoom::EndGame);
}

void AimZoom::OnDisable() {
  GameManager::OnStartGame.Remove(this, &AimZoom::StartGame);
  GameManager::OnEndGame.Remove(this, &AimZoom::EndGame);
}

void AimZoom::Update() {
  if (platform::Input::touchCount() == 0 || !active) return;
  const platform::TouchPhase phase = platform::Input::GetTouch(0).phase;
  if (phase == platform::TouchPhase::Began && !isZoomIn) {
    StartCoroutine(ZoomIn());
  } else if (phase == platform::TouchPhase::Ended && !isZoomOut) {
    StartCoroutine(ZoomOut());
  }
}

platform::Routine AimZoom::ZoomIn() {
  isZoomIn = true;
  isZoomOut = false;
  float fov = cam ? cam->fieldOfView : normalFov;
  while (fov > minFov) {
    if (auto* c = cam.get()) c->fieldOfView = fov;
    co_await platform::WaitForEndOfFrame();
    // At 120 degrees per second a frame of 1/60 s steps 2 degrees, so 60 to 30 takes 15 such
    // frames.
    fov -= platform::Time::deltaTime() * zoomSpeed;
  }
  isZoomIn = false;
}

platform::Routine AimZoom::ZoomOut() {
  isZoomIn = false;
  isZoomOut = true;
  float fov = cam ? cam->fieldOfView : minFov;
  while (fov < normalFov) {
    if (auto* c = cam.get()) c->fieldOfView = fov;
    co_await platform::WaitForEndOfFrame();
    fov += platform::Time::deltaTime() * zoomSpeed;
  }
  isZoomOut = false;
}

}  // namespace tarnfell
