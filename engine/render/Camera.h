#pragma once
// A view of the scene. Every enabled camera is drawn each frame, lowest `depth` first; cameras
// with a target texture draw into it before any camera draws to the screen.
//
// Screen points are pixels with the origin at the top-left corner of the screen (or of the
// target texture) and y growing downwards; z is the distance in metres in front of the camera.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/draw/DrawList2D.h"
#include "engine/render/RenderTexture.h"

namespace hs {

enum class CameraClear {
  Skybox,      // the sky gradient of RenderSettings
  SolidColor,  // backgroundColor
  DepthOnly,   // keep the colour below (overlay cameras)
  Nothing,
};

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height in metres
  CameraClear clearFlags = CameraClear::Skybox;
  Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1};
  Rect viewport{0, 0, 1, 1};  // part of the screen, 0..1, top-left origin
  float depth = 0;
  uint32_t cullingMask = 0xffffffffu;  // bit n set: objects on layer n are drawn
  RenderTexturePtr targetTexture;      // null: the screen

  // The enabled camera tagged "MainCamera"; failing that, the lowest-depth enabled camera that
  // draws to the screen; null when there is none.
  static Camera* main();
  // Enabled cameras in drawing order.
  static std::vector<Camera*> allCameras();

  // The pixels this camera covers on its screen or target.
  Rect pixelRect() const;
  float aspect() const;
  Mat4 viewMatrix() const;        // world to eye, OpenGL eye convention (looks down -z)
  Mat4 projectionMatrix() const;  // eye to clip, OpenGL clip convention

  Vec3 WorldToScreenPoint(Vec3 world) const;
  // `screen.z` is the distance in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;  // x, y in 0..1 of the viewport, top-left origin
  // From the near plane through `screen`, direction of unit length.
  Ray ScreenPointToRay(Vec2 screen) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hs
