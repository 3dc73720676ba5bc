#pragma once
// A minimap in a corner of the screen: a top-down orthographic camera renders into a render
// texture shown by a framed UI image, and every shown MinimapMarker is drawn on it as an icon.
//
// Put it on an object of its own. Without a RectTransform the object becomes a root Canvas;
// with one (inside the game's canvas) the map sits in a corner of that rectangle. Hiding the
// object hides the map and stops its own camera.
//
// The camera: by default the map makes one, a child of its object, and flies it `height`
// metres above `target`, looking straight down (turned with the target when
// `rotateWithTarget`). Give it a camera of the scene's instead by setting `camera`; with
// `moveCamera` off another component places that camera and the map only sets how it draws.
// Either way markers are projected through the camera itself, so they sit on what it shows.
//
// Map coordinates: (0, 0) at the map's centre, (±1, ±1) at its edges, x to the right and y up
// as the map is seen on screen.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

namespace hs {

class MinimapMarker;
class RectTransform;
class UiImage;

enum class MinimapCorner { TopLeft, TopRight, BottomLeft, BottomRight };

// Where one marker lands on the map this frame.
struct MinimapBlip {
  Ref<MinimapMarker> marker;
  Vec2 mapPoint{0};      // map coordinates of the icon's centre
  float angle = 0;       // degrees counter-clockwise from up: where an arrow points
  bool clamped = false;  // pinned to the edge
};

class Minimap : public Component {
 public:
  Ref<GameObject> target;
  float height = 50;              // metres above the target
  float range = 40;               // metres from the map's centre to its edge
  bool rotateWithTarget = false;  // the target's forward points up on the map
  bool moveCamera = true;
  Ref<Camera> camera;    // empty: the map's own
  int resolution = 256;  // pixels of the square render texture
  uint32_t cullingMask = 0xffffffffu;
  Vec4 groundColor{0.22f, 0.30f, 0.20f, 1};  // where the camera sees nothing

  MinimapCorner corner = MinimapCorner::TopRight;
  float size = 300;     // layout units of the canvas, the map image's side
  Vec2 margin{32, 32};  // from the screen's edges to the frame
  float border = 6;     // the frame around the image
  Vec4 borderColor{0.06f, 0.06f, 0.06f, 0.85f};
  int sortingOrder = 20;  // of the canvas the map makes for itself

  // Map coordinates of a world point, through the map's camera.
  Vec2 WorldToMap(Vec3 world) const;
  // The markers drawn this frame, in drawing order (updated after every Update).
  const std::vector<MinimapBlip>& blips() const { return blips_; }
  // The camera in use, the framed image and the texture it shows.
  Camera* mapCamera() const { return camera.Get(); }
  RectTransform* frameRect() const;
  RectTransform* mapRect() const;
  const RenderTexturePtr& texture() const { return texture_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void BuildUi();
  void UseCamera();
  void PlaceCamera(Camera& cam) const;
  void Layout();
  void CollectBlips();
  void DrawBlips();
  UiImage& Icon(size_t index);

  RenderTexturePtr texture_;
  Ref<Camera> ownCamera_;
  Ref<GameObject> frame_;
  Ref<GameObject> map_;
  std::vector<Ref<UiImage>> icons_;
  std::vector<MinimapBlip> blips_;
  ImagePtr circle_, arrow_;
};

}  // namespace hs
