/*
 * Keeps a camera, a framed picture and a pool of icons in step, frame by frame. Awake creates the
 * render texture and icon images before BuildUi and UseCamera, which need them. After that
 * LateUpdate runs a fixed chain: the camera is set and placed, the frame laid out, markers
 * projected into blips_, and blips_ turned into UI icons. Camera and layout settings are written
 * again on each pass, so changes to the public fields show without a restart, while values set
 * directly on the camera are overwritten.
 */
#include "kits/minimap/Minimap.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/Image.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "kits/minimap/MinimapMarker.h"

namespace hs {
namespace {

constexpr int kIconPixels = 32;

// Point in a convex or concave polygon, by crossings.
bool Inside(const std::vector<Vec2>& polygon, Vec2 p) {
  bool in = false;
  // Each edge runs from j to i, starting with the closing edge from the last point to the first.
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Vec2 a = polygon[i], b = polygon[j];
    // The first test skips horizontal edges, so the division never meets a zero height.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
      in = !in;
    }
  }
  return in;
}

// A white shape with a dark rim, antialiased by 4x4 supersampling, for tinting. `inner` is the
// shape without its rim.
template <class InShape>
ImagePtr IconImage(InShape outer, InShape inner) {
  // Both shapes share one template type, so they must come from the same lambda, as disc and
  // scaled provide.
  ImagePtr img = Image::Create(kIconPixels, kIconPixels, 0);
  for (int y = 0; y < kIconPixels; ++y) {
    for (int x = 0; x < kIconPixels; ++x) {
      int covered = 0, lit = 0;
      for (int s = 0; s < 16; ++s) {
        const Vec2 p(float(x) + (float(s % 4) + 0.5f) / 4, float(y) + (float(s / 4) + 0.5f) / 4);
        if (outer(p)) ++covered, lit += inner(p) ? 1 : 0;
      }
      uint8_t* px = &img->rgba[(size_t(y) * kIconPixels + size_t(x)) * 4];
      // Brightness averages the covered samples only, so the empty part of an edge pixel lowers
      // its alpha and not its colour. With 8 samples covered and 4 lit, shade is 40 + 107 = 147
      // and alpha is 127.
      const uint8_t shade = uint8_t(covered ? 40 + 215 * lit / covered : 0);
      px[0] = px[1] = px[2] = shade;
      px[3] = uint8_t(255 * covered / 16);
    }
  }
  return img;
}

ImagePtr CircleIcon() {
  const Vec2 c(kIconPixels * 0.5f);
  auto disc = [c](float r) { return [c, r](Vec2 p) { return glm::distance(p, c) <= r; }; };
  return IconImage(disc(15), disc(11.5f));
}

// A dart pointing up (towards the image's first row).
ImagePtr ArrowIcon() {
  const std::vector<Vec2> dart{{16, 1}, {30, 30}, {16, 23}, {2, 30}};
  auto scaled = [&dart](float k) {
    const Vec2 centre(16, 19);
    std::vector<Vec2> out;
    for (Vec2 p : dart) out.push_back(centre + (p - centre) * k);
    // The points are captured by value because `out` ends with this call.
    return [out](Vec2 p) { return Inside(out, p); };
  };
  return IconImage(scaled(1), scaled(0.62f));
}

Vec2 CornerAnchor(MinimapCorner corner) {
  switch (corner) {
    case MinimapCorner::TopLeft:
      return {0, 1};
    case MinimapCorner::TopRight:
      return {1, 1};
    case MinimapCorner::BottomLeft:
      return {0, 0};
    case MinimapCorner::BottomRight:
      return {1, 0};
  }
  return {1, 1};
}

float HeadingDegrees(Vec3 forward) {
  // A forward that is almost vertical has no usable heading, so it counts as 0.
  if (forward.x * forward.x + forward.z * forward.z < 1e-10f) return 0;
  return glm::degrees(std::atan2(forward.x, forward.z));
}

}  // namespace

void Minimap::Awake() {
  texture_ = RenderTexture::Create(resolution, resolution);
  circle_ = CircleIcon();
  arrow_ = ArrowIcon();
  BuildUi();
  UseCamera();
}

void Minimap::BuildUi() {
  RectTransform* root = gameObject().GetComponent<RectTransform>();
  if (!root) {
    root = &gameObject().AddComponent<RectTransform>();
    root->StretchToParent();
    gameObject().AddComponent<Canvas>().sortingOrder = sortingOrder;
  }
  RectTransform& frame = CreateUiObject("Minimap frame", *root);
  frame.gameObject().AddComponent<UiImage>().raycastTarget = false;
  frame_ = &frame.gameObject();

  RectTransform& map = CreateUiObject("Minimap view", frame);
  UiImage& view = map.gameObject().AddComponent<UiImage>();
  view.sprite.texture = texture_->image();
  view.raycastTarget = false;
  map.gameObject().AddComponent<RectMask2D>();  // icons near the edge stay inside the map
  map_ = &map.gameObject();
  Layout();
}

void Minimap::UseCamera() {
  // A camera supplied from outside replaces the map's own, which is destroyed with its object. If
  // `camera` becomes empty later, the next block makes or reuses an own one.
  if (camera && camera != ownCamera_.Get() && ownCamera_) {
    Destroy(ownCamera_->gameObject());
    ownCamera_.Reset();
  }
  if (!camera) {
    if (!ownCamera_) {
      GameObject& o = CreateGameObject("Minimap camera", &transform());
      ownCamera_ = &o.AddComponent<Camera>();
      // The new camera takes this component's enabled state, so one made while the map is disabled
      // does not render.
      ownCamera_->SetEnabled(enabled());
    }
    camera = ownCamera_;
  }
  Camera& cam = *camera;
  if (texture_->width() != resolution || texture_->height() != resolution) {
    texture_->SetSize(resolution, resolution);
  }
  cam.targetTexture = texture_;
  cam.orthographic = true;
  cam.orthographicSize = std::max(range, 0.01f);
  cam.nearClipPlane = 0.3f;
  // Measured from a camera `height` above the target, this reaches 500 metres below the target's
  // origin.
  cam.farClipPlane = height + 500;
  cam.clearFlags = CameraClear::SolidColor;
  cam.backgroundColor = groundColor;
  cam.cullingMask = cullingMask;
  cam.depth = -100;
  if (moveCamera) PlaceCamera(cam);
}

void Minimap::PlaceCamera(Camera& cam) const {
  const GameObject* t = target.Get();
  if (!t) return;
  const Vec3 p = t->transform().position();
  const float yaw = rotateWithTarget ? HeadingDegrees(t->transform().forward()) : 0;
  cam.transform().SetPositionAndRotation(p + Vec3(0, height, 0), EulerDegrees({90, yaw, 0}));
}

void Minimap::OnEnable() {
  if (ownCamera_) ownCamera_->SetEnabled(true);
  if (frame_) frame_->SetActive(true);
}

void Minimap::OnDisable() {
  if (ownCamera_) ownCamera_->SetEnabled(false);
  // Disabling the component alone must hide the picture too; a dying object takes it anyway.
  if (frame_ && !gameObject().IsDestroying()) frame_->SetActive(false);
}

RectTransform* Minimap::frameRect() const {
  return frame_ ? frame_->GetComponent<RectTransform>() : nullptr;
}

RectTransform* Minimap::mapRect() const {
  return map_ ? map_->GetComponent<RectTransform>() : nullptr;
}

Vec2 Minimap::WorldToMap(Vec3 world) const {
  const Camera* cam = camera.Get();
  if (!cam) return {0, 0};
  const Vec3 v = cam->WorldToViewportPoint(world);
  // Viewport y grows downwards here, hence the flip: (0.75, 0.25) becomes (0.5, 0.5), right of and
  // above the centre.
  return {v.x * 2 - 1, 1 - v.y * 2};
}

void Minimap::LateUpdate() {
  // The camera must be in place before CollectBlips projects through it, or icons would trail the
  // picture by a frame.
  UseCamera();
  Layout();
  CollectBlips();
  DrawBlips();
}

void Minimap::Layout() {
  RectTransform* frame = frameRect();
  RectTransform* map = mapRect();
  if (!frame || !map) return;
  const Vec2 anchor = CornerAnchor(corner);
  // Points from the chosen corner into the parent. TopRight gives (-1, -1), so a margin of (32,
  // 32) shifts the frame by (-32, -32).
  const Vec2 inward(anchor.x == 0 ? 1 : -1, anchor.y == 0 ? 1 : -1);
  frame->Place(anchor, Vec2(size + 2 * border), inward * margin);
  map->StretchToParent(border);
  if (UiImage* img = frame_->GetComponent<UiImage>()) img->color = borderColor;
  if (Canvas* c = gameObject().GetComponent<Canvas>()) c->sortingOrder = sortingOrder;
}

void Minimap::CollectBlips() {
  blips_.clear();
  if (!camera) return;
  for (MinimapMarker* m : MinimapMarkers::Get().All()) {
    if (!m->shown()) continue;
    const Transform& t = m->transform();
    MinimapBlip b{m, WorldToMap(t.position())};
    // The larger coordinate measures distance to a square edge; above 1 the point lies off the
    // map.
    const float reach = std::max(std::abs(b.mapPoint.x), std::abs(b.mapPoint.y));
    if (reach > 1) {
      if (!m->clampToEdge) continue;
      // Leaves room for half the icon. With size 300 and a 22 unit marker, inset is about 0.927,
      // so (2, 1) becomes about (0.927, 0.463): same direction from the centre, with the icon just
      // touching the edge.
      const float inset = size > 0 ? std::clamp(1 - m->size / size, 0.0f, 1.0f) : 0;
      b.mapPoint *= inset / reach;
      b.clamped = true;
    }
    if (m->shape == MarkerShape::Arrow) {
      // Only the heading counts: a bull pitching over a bump still points where it runs.
      const Vec3 f = t.forward();
      const Vec3 flat(f.x, 0, f.z);
      if (glm::dot(flat, flat) > 1e-10f) {
        // Projecting a point one metre ahead gives the direction as the map shows it, including
        // any turn of the camera. A step to the right yields -90, since angles run
        // counter-clockwise from up.
        const Vec2 d = WorldToMap(t.position() + glm::normalize(flat)) - WorldToMap(t.position());
        if (glm::dot(d, d) > 1e-12f) b.angle = glm::degrees(std::atan2(-d.x, d.y));
      }
    }
    blips_.push_back(b);
  }
  // Stable, so markers of equal order keep the sequence All() gave them and do not swap places
  // between frames.
  std::stable_sort(blips_.begin(), blips_.end(), [](const MinimapBlip& a, const MinimapBlip& b) {
    return a.marker->order < b.marker->order;
  });
}

UiImage& Minimap::Icon(size_t index) {
  if (index >= icons_.size()) icons_.resize(index + 1);
  // Slots are filled on first use and kept for later frames. The caller must have checked
  // mapRect(), which is dereferenced here.
  if (!icons_[index]) {
    RectTransform& rt = CreateUiObject("Minimap icon", *mapRect());
    UiImage& img = rt.gameObject().AddComponent<UiImage>();
    img.raycastTarget = false;
    icons_[index] = &img;
  }
  return *icons_[index];
}

void Minimap::DrawBlips() {
  if (!mapRect()) return;
  // Scales map coordinates to layout units from the centre: at size 300, a mapPoint x of 0.5 lies
  // 75 units to the right.
  const float half = size * 0.5f;
  for (size_t i = 0; i < blips_.size(); ++i) {
    const MinimapMarker& m = *blips_[i].marker;
    UiImage& icon = Icon(i);
    icon.gameObject().SetActive(true);
    // Later siblings draw on top: keep the icons in blip order.
    icon.transform().SetSiblingIndex(int(i));
    icon.rectTransform()->Place({0.5f, 0.5f}, Vec2(m.size), blips_[i].mapPoint * half);
    icon.transform().SetLocalEulerAngles({0, 0, blips_[i].angle});
    icon.color = m.color;
    icon.sprite.texture = m.shape == MarkerShape::Circle  ? circle_
                          : m.shape == MarkerShape::Arrow ? arrow_
                                                          : nullptr;
  }
  // Icons left over from a frame with more blips are hidden, not destroyed, so Icon can hand them
  // out again.
  for (size_t i = blips_.size(); i < icons_.size(); ++i) {
    if (icons_[i]) icons_[i]->gameObject().SetActive(false);
  }
}

}  // namespace hs
