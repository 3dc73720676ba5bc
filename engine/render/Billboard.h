#pragma once
// Turns its object to face the main camera after everything has moved (in LateUpdate). A Quad
// mesh on the same object then shows its front to the camera.
#include "engine/core/Component.h"

namespace hs {

class Camera;

class Billboard : public Component {
 public:
  bool keepUpright = false;  // turn about the world's y axis only (trees, name tags)
  Ref<Camera> camera;        // the camera to face; empty: Camera::main()

  Camera* FacedCamera() const;
  void LateUpdate() override;
};

}  // namespace hs
