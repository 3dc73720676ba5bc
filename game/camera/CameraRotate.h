#pragma once
// The camera of the home scene's bull and team showcase. It orbits `targetObject` at an eased
// distance; the player turns it by dragging across the showcase, it can spin by itself, and
// the selection panel puts it back at the standard view with Reset when it closes.
//
// The showcase's drag area calls DragStarted when a press begins on it and DragEnded when
// it ends (ShowcaseDragArea does this, or any scene binding). While dragging, the camera turns
// by the touch controls' "Mouse X" / "Mouse Y" plus whatever drag the area hands over with
// AddDrag: the game hands presses over the UI to the UI, so the axes alone would not see a
// drag that starts on the showcase panel.
//
// The easing fractions are per frame, as tuned on the phones this was made for: with
// `zoomDampening` 5 the rotation closes 10 % of the gap per frame while dragging and 20 %
// otherwise, the distance 10 %.
//
// Runs in LateUpdate. The last created camera is published in `instance`.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace hs {

class Transform;

class CameraRotate : public Component {
 public:
  static inline Ref<CameraRotate> instance;

  Ref<GameObject> targetObject;  // the orbit centre; created in front of the camera if unset
  Vec3 targetOffset{0};          // subtracted from the orbit position
  float averageDistance = 5;     // start distance
  float maxDistance = 20, minDistance = 0.6f;
  float xSpeed = 200, ySpeed = 200;
  int yMinLimit = -80, yMaxLimit = 80;
  float zoomDampening = 5;
  float xDeg = 0, yDeg = 0;  // wanted yaw and pitch, degrees
  float currentDistance = 0;
  // The wanted distance, pulled into minDistance..maxDistance every frame. The selection
  // panel sets it per item; until then the camera keeps its start distance.
  float desiredDistance = 5;
  Quat currentRotation{1, 0, 0, 0}, desiredRotation{1, 0, 0, 0}, rotation{1, 0, 0, 0};
  Vec3 targetPosition{0};  // the orbit position computed last
  Transform* m_Transform = nullptr;
  bool isDragging = false;
  bool isAutoRotate = false;  // takes precedence over dragging
  // Set while the selection panel glides the camera to a new item: the position is then the
  // panel's to write, while rotation and targetPosition keep updating here.
  bool isMoving = false;

  // Sets the orbit up from the camera's current pose.
  void Init();
  void DragStarted() { isDragging = true; }
  void DragEnded() { isDragging = false; }
  // Drag movement in drag-axis units (x right, y up the screen), used in the next frame's
  // turn while dragging and dropped otherwise.
  void AddDrag(Vec2 axisUnits) { pendingDrag_ += axisUnits; }
  // Back at targetPosition, not moving, at the showcase's standard angles (-15, 10).
  void Reset();

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void Rotate(float dt);
  void ApplyRotation(float fraction);
  Vec3 OrbitPosition(const Transform& centre) const;

  Vec2 pendingDrag_{0, 0};
};

}  // namespace hs
