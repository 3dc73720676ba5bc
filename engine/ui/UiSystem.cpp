/*
 * Draws the canvases and routes pointers to the widgets on them. Drawing and raycasting share one
 * tree walk, so hits follow the same order, layout and clipping as the picture, only read from the
 * top down. Each pressed pointer has a state entry that remembers which objects took the press,
 * click and drag until it is released or cancelled. Handlers are called through weak-checked
 * references, because they may destroy objects or release pointers themselves.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextLayout.h"
#include "engine/core/Utf8.h"
#include "engine/ui/internal/DrawContext.h"
#include "engine/ui/internal/TextDraw.h"

namespace hs {
namespace {
using ui_internal::ChildLayout;
using ui_internal::Clip;
using ui_internal::LayoutNode;

bool Clips(RectTransform& rt, const std::vector<RectTransform*>& viewports) {
  // A rectangle clips through its own enabled mask or because an enclosing ScrollRect named it as
  // its view.
  if (RectMask2D* m = rt.gameObject().GetComponent<RectMask2D>(); m && m->isActiveAndEnabled()) {
    return true;
  }
  return std::find(viewports.begin(), viewports.end(), &rt) != viewports.end();
}

// Visits every active rectangle under `rt` in draw order (parents before children, earlier
// siblings before later ones) with its layout and the clip that applies to it.
template <class F>
void WalkTree(RectTransform& rt, const LayoutNode& node, Clip clip,
              std::vector<RectTransform*>& viewports, F& visit) {
  bool pushed = false;
  if (ScrollRect* s = rt.gameObject().GetComponent<ScrollRect>(); s && s->isActiveAndEnabled()) {
    // The view is pushed before the clip test below, so it is recognised wherever it lies in this
    // subtree, this rectangle included.
    if (RectTransform* view = s->viewRect()) viewports.push_back(view), pushed = true;
  }
  // The clip is a by-value parameter, so narrowing it affects this rectangle and its descendants
  // but not its siblings.
  if (Clips(rt, viewports)) clip = clip.Intersect(ui_internal::ScreenBounds(node));
  visit(rt, node, clip);
  for (Transform* child : rt.transform().children()) {
    GameObject& go = child->gameObject();
    if (!go.activeInHierarchy() || go.IsDestroying()) continue;
    RectTransform* crt = go.GetComponent<RectTransform>();
    // A child without a RectTransform ends the branch; rectangles further down under it are not
    // visited either.
    if (!crt) continue;
    WalkTree(*crt, ChildLayout(*crt, node), clip, viewports, visit);
  }
  if (pushed) viewports.pop_back();
}

template <class I>
bool HasHandler(GameObject& go) {
  for (const auto& c : go.components()) {
    // A disabled handler does not count, so the search in FindHandler moves on to the parents.
    if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return true;
  }
  return false;
}

// The first object from `start` up through its parents with an enabled handler of kind I.
template <class I>
GameObject* FindHandler(GameObject* start) {
  for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
    if (HasHandler<I>(t->gameObject())) return &t->gameObject();
  }
  return nullptr;
}

template <class I>
void Send(const Ref<GameObject>& target, void (I::*method)(const PointerEventData&),
          const PointerEventData& e) {
  GameObject* go = target.Get();
  if (!go || !go->activeInHierarchy() || go->IsDestroying()) return;
  // A handler may add or remove components; deliver to the ones there now.
  std::vector<Ref<Component>> handlers;
  for (const auto& c : go->components()) {
    if (dynamic_cast<I*>(c.get())) handlers.emplace_back(c.get());
  }
  for (const Ref<Component>& ref : handlers) {
    Component* c = ref.Get();
    // Checked again right before the call, since an earlier handler in this loop may have
    // destroyed or disabled this one.
    if (c && c->isActiveAndEnabled()) (dynamic_cast<I*>(c)->*method)(e);
  }
}

}  // namespace

void UiSystem::AddCanvas(Canvas& canvas) {
  // Removing first prevents a duplicate entry and moves a canvas that is added again to the end of
  // the list.
  RemoveCanvas(canvas);
  canvases_.emplace_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  // References to canvases that are gone are swept out on the same pass.
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

std::vector<Canvas*> UiSystem::RootCanvasesInDrawOrder() const {
  std::vector<Canvas*> out;
  for (const Ref<Canvas>& ref : canvases_) {
    Canvas* c = ref.Get();
    if (!c || !c->isActiveAndEnabled() || c->gameObject().IsDestroying()) continue;
    // Nested canvases are left out because they are walked as part of their root's tree.
    if (c->isRootCanvas() && c->gameObject().GetComponent<RectTransform>()) out.push_back(c);
  }
  // The stable sort keeps canvases with equal sortingOrder in the order they were added.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return out;
}

template <class F>
void UiSystem::WalkCanvases(F&& visit) const {
  std::vector<RectTransform*> viewports;
  for (Canvas* c : RootCanvasesInDrawOrder()) {
    RectTransform& rt = *c->gameObject().GetComponent<RectTransform>();
    WalkTree(rt, ui_internal::ScreenLayout(c->scaleFactor()), Clip{}, viewports, visit);
  }
}

void UiSystem::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Warning("UiSystem: screen size {}x{} is not usable; kept {}x{}", width, height,
                 screenSize_.x, screenSize_.y);
    return;
  }
  screenSize_ = {static_cast<float>(width), static_cast<float>(height)};
}

// --- drawing -------------------------------------------------------------------------------

const DrawList2D& UiSystem::drawList() {
  // The list is built at most once per frame number; changes made after that build show in a later
  // frame.
  if (builtFrame_ != Time::frameCount()) BuildDrawList();
  return drawList_;
}

void UiSystem::AfterUpdate(float) {
  toasts_.Advance(Time::unscaledTime());
}

void UiSystem::BuildDrawList() {
  // Set before any graphic runs, so a drawList() call from inside Populate returns the list in
  // progress instead of starting another build.
  builtFrame_ = Time::frameCount();
  drawList_.Clear();
  toasts_.Advance(Time::unscaledTime());
  auto draw = [&](RectTransform& rt, const LayoutNode& node, const Clip& clip) {
    for (Graphic* g : rt.gameObject().GetComponents<Graphic>()) {
      if (!g->isActiveAndEnabled()) continue;
      ui_internal::DrawContext ctx{drawList_, node, clip};
      g->Populate(ctx);
    }
  };
  WalkCanvases(draw);
  DrawToast();
}

void UiSystem::DrawToast() {
  if (!toasts_.isShowing()) return;
  Font* font = Font::Default(false).get();
  if (!font) return;
  // A screen 1080 high gives 37.8; one 400 high would give 14 and is raised to 16.
  const float size = std::max(16.0f, screenSize_.y * 0.035f);
  const float pad = size * 0.6f;
  const TextLayout layout =
      LayoutText(*font, DecodeUtf8(toasts_.currentText()), {size, screenSize_.x * 0.8f, 1});
  const Vec2 box{layout.width + 2 * pad, layout.height + pad};
  // Layout space of the toast: pixels, y up, centred on the message low on the screen.
  const LayoutNode node{Affine2{{1, 0}, {0, -1}, {screenSize_.x * 0.5f, screenSize_.y * 0.85f}},
                        Rect{-box.x * 0.5f, -box.y * 0.5f, box.x, box.y}};
  ui_internal::DrawContext ctx{drawList_, node, Clip{}};
  ctx.AddRect(node.rect, {0, 0, 1, 1}, {0.1f, 0.1f, 0.1f, 0.85f}, nullptr);
  ui_internal::DrawTextBlock(ctx, *font, layout, size, node.rect, TextAnchor::MiddleCenter, false,
                             {1, 1, 1, 1});
}

// --- raycasts ------------------------------------------------------------------------------

std::vector<GameObject*> UiSystem::RaycastAll(Vec2 position) {
  std::vector<GameObject*> hits;
  auto test = [&](RectTransform& rt, const LayoutNode& node, const Clip& clip) {
    if (clip.HidesAll() || !clip.Contains(position)) return;
    for (Graphic* g : rt.gameObject().GetComponents<Graphic>()) {
      if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
      const auto inverse = node.toScreen.Inverse();
      // The point is taken back into the rectangle's own layout space, so rotated or scaled
      // widgets are tested exactly; a transform with no inverse cannot be hit.
      if (!inverse || !node.rect.Contains(inverse->Apply(position))) continue;
      hits.push_back(&rt.gameObject());
      // One hit per object is enough, even if it carries several graphics.
      return;
    }
  };
  WalkCanvases(test);
  // The walk runs back to front, and callers expect the topmost object first.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

GameObject* UiSystem::Raycast(Vec2 position) {
  const std::vector<GameObject*> hits = RaycastAll(position);
  return hits.empty() ? nullptr : hits.front();
}

bool UiSystem::IsPointerOverUi(Vec2 position) {
  return Raycast(position) != nullptr;
}

// --- pointer events ------------------------------------------------------------------------

PointerEventData UiSystem::EventData(int id, const PointerState& s, Vec2 delta) const {
  return PointerEventData{id, s.position, delta, s.pressPosition, nullptr};
}

void UiSystem::PointerDown(int pointerId, Vec2 position) {
  // A second press with the same id ends the earlier one without a click, so its object still
  // receives its pointer up.
  if (pointers_.count(pointerId)) Release(pointerId, position, false);
  PointerState s;
  s.pressPosition = s.position = position;
  if (GameObject* hit = Raycast(position)) {
    s.click = FindHandler<IPointerClickHandler>(hit);
    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    // Without a down handler the click object stands in as the pressed one, so PointerMove can
    // tell whether a drag takes the pointer away from it.
    s.press = down ? down : s.click.Get();
    s.drag = FindHandler<IDragHandler>(hit);
    s.eligibleForClick = true;
  }
  // Stored before the event is sent, so a handler that cancels or releases this pointer finds the
  // entry.
  pointers_[pointerId] = s;
  Send(s.press, &IPointerDownHandler::OnPointerDown, EventData(pointerId, s, {0, 0}));
}

void UiSystem::PointerMove(int pointerId, Vec2 position) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  PointerState& s = it->second;
  const Vec2 delta = position - s.position;
  s.position = position;
  // Copied because a handler below may erase the map entry, which would leave s dangling.
  const Ref<GameObject> drag = s.drag;
  if (!drag) return;
  if (!s.dragging) {
    // When one object takes both press and drag, as a Slider does, dragging starts on the first
    // move. When they differ, as with a button inside a draggable parent, the pointer must first
    // travel dragThreshold from the press position.
    const bool stealing = s.drag != s.press;
    if (stealing && glm::distance(position, s.pressPosition) < dragThreshold) return;
    s.dragging = true;
    const PointerEventData e = EventData(pointerId, s, delta);
    // The pressed object is kept here before the reset so that it still gets a pointer up; it gets
    // no click.
    const Ref<GameObject> robbed = stealing ? s.press : Ref<GameObject>();
    if (stealing) {
      s.press.Reset();
      s.eligibleForClick = false;
    }
    Send(drag, &IBeginDragHandler::OnBeginDrag, e);
    Send(robbed, &IPointerUpHandler::OnPointerUp, e);
  }
  // A handler may have released the pointer meanwhile.
  it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  Send(drag, &IDragHandler::OnDrag, EventData(pointerId, it->second, delta));
}

void UiSystem::PointerUp(int pointerId, Vec2 position) {
  Release(pointerId, position, true);
}

void UiSystem::CancelPointer(int pointerId) {
  auto it = pointers_.find(pointerId);
  // No new position comes with a cancel, so the last known one is used and the delta is zero.
  if (it != pointers_.end()) Release(pointerId, it->second.position, false);
}

void UiSystem::Release(int pointerId, Vec2 position, bool allowClick) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  // The state is copied and erased before any event goes out, so a handler that releases the same
  // pointer again finds nothing and no event is sent twice.
  PointerState s = it->second;
  pointers_.erase(it);
  const Vec2 delta = position - s.position;
  s.position = position;
  const PointerEventData e = EventData(pointerId, s, delta);
  Send(s.press, &IPointerUpHandler::OnPointerUp, e);
  if (allowClick && s.eligibleForClick && s.click) {
    // The release must resolve to the same click object as the press; releasing over another child
    // of that object still counts, while sliding off it does not.
    if (FindHandler<IPointerClickHandler>(Raycast(position)) == s.click.Get()) {
      Send(s.click, &IPointerClickHandler::OnPointerClick, e);
    }
  }
  // Pointer up and click come before the end of the drag.
  if (s.dragging) Send(s.drag, &IEndDragHandler::OnEndDrag, e);
}

}  // namespace hs
