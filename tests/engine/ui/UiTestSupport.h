#pragma once
// Shared set-up for the UI tests: a 1920x1080 screen, so a default canvas has scale 1 and
// layout units are screen pixels with y flipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestSupport.h"

namespace hs::test {

inline void ExpectRectNear(const Rect& a, const Rect& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.width, b.width, eps);
  EXPECT_NEAR(a.height, b.height, eps);
}

inline void ExpectVecNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps) << "x of (" << a.x << ", " << a.y << ")";
  EXPECT_NEAR(a.y, b.y, eps) << "y of (" << a.x << ", " << a.y << ")";
}

// Writes every pointer event it gets into a shared log as "<object>:<event>".
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IDragHandler {
 public:
  explicit PointerRecorder(std::vector<std::string>* log) : log_(log) {}
  void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
  void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
  void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
  void OnDrag(const PointerEventData& e) override { Note("drag", e); }
  std::vector<PointerEventData> events;

 private:
  void Note(const char* what, const PointerEventData& e) {
    log_->push_back(gameObject().name() + ":" + what);
    events.push_back(e);
  }
  std::vector<std::string>* log_;
};

class UiTest : public WorldTest {
 protected:
  UiTest() { ui().SetScreenSize(1920, 1080); }
  static UiSystem& ui() { return UiSystem::Get(); }

  // A fixed-size image with its pivot at the centre, placed by its centre's offset from the
  // parent's centre (layout units, y up).
  static RectTransform& Box(const std::string& name, RectTransform& parent, Vec2 size,
                            Vec2 centre = {0, 0}) {
    RectTransform& rt = CreateUiObject(name, parent);
    rt.Place({0.5f, 0.5f}, size, centre);
    rt.gameObject().AddComponent<UiImage>();
    return rt;
  }
  static RectTransform& CanvasRect(Canvas& c) {
    return *c.gameObject().GetComponent<RectTransform>();
  }

  void Click(Vec2 p, int id = kMousePointerId) {
    ui().PointerDown(id, p);
    ui().PointerUp(id, p);
  }

  std::vector<std::string> log;
};

}  // namespace hs::test
