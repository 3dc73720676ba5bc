/*
 * Runs a world's frame on the open window and keeps the lists of components to draw. Components
 * enter and leave those lists through Register and Unregister, and the renderer receives the whole
 * system to draw from. Render fills the overlay from its sources, draws, answers waiting
 * screenshots, then copies the frame to the window and presents it. Without a window, or with a
 * minimised one, the overlay is emptied and screenshot requests stay queued.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/SdlEvents.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/Window.h"

namespace hs {
namespace {
template <class T>
void Add(std::vector<T*>& list, T& item) {
  // Registering twice leaves one entry, and the list keeps registration order. The search is
  // linear in the list's length.
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
template <class T>
void Remove(std::vector<T*>& list, T& item) {
  std::erase(list, &item);
}
}  // namespace

RenderSettings& RenderSettings::Current() {
  return World::Current().GetSystem<RenderSystem>().settings;
}

int RenderSystem::AddOverlaySource(std::function<void(DrawList2D&)> source) {
  const int token = nextToken_++;
  overlaySources_.push_back({token, std::move(source)});
  return token;
}

void RenderSystem::RemoveOverlaySource(int token) {
  std::erase_if(overlaySources_, [&](const OverlaySource& s) { return s.token == token; });
}

void RenderSystem::RequestScreenshot(std::string path, std::function<void(bool)> done) {
  screenshots_.push_back({std::move(path), std::move(done)});
}

void RenderSystem::Register(MeshRenderer& r) {
  Add(meshRenderers_, r);
}
void RenderSystem::Unregister(MeshRenderer& r) {
  Remove(meshRenderers_, r);
}
void RenderSystem::Register(Camera& c) {
  Add(cameras_, c);
}
void RenderSystem::Unregister(Camera& c) {
  Remove(cameras_, c);
}
void RenderSystem::Register(Light& l) {
  Add(lights_, l);
}
void RenderSystem::Unregister(Light& l) {
  Remove(lights_, l);
}
void RenderSystem::Register(ParticleSystem& p) {
  Add(particleSystems_, p);
}
void RenderSystem::Unregister(ParticleSystem& p) {
  Remove(particleSystems_, p);
}

void RenderSystem::EarlyFrame() {
  SdlEvents::PumpForFrame(Time::frameCount());
}

void RenderSystem::Render() {
  Window* window = Window::Current();
  if (!window || window->minimised()) {
    // Nothing consumes the overlay on this path, so without the clear its contents would pile up
    // frame after frame.
    overlay_.Clear();
    // Screenshots asked for meanwhile wait for the next frame that is drawn.
    if (window) window->Idle();
    return;
  }
  // Loops over a copy, so a source may add or remove sources while it runs; such a change takes
  // effect from the next frame, and a source removed midway is still called this once.
  const std::vector<OverlaySource> sources = overlaySources_;
  for (const OverlaySource& s : sources) s.fill(overlay_);
  const int w = window->drawableWidth(), h = window->drawableHeight();
  GlRenderer& gl = window->renderer();
  gl.RenderFrame(*this, w, h);
  overlay_.Clear();
  if (!screenshots_.empty()) {
    std::vector<ScreenshotRequest> requests;
    // Emptying the queue before the callbacks run lets a callback request another screenshot: it
    // lands in the fresh list and waits for the next drawn frame. One read of the frame serves all
    // requests taken here.
    requests.swap(screenshots_);
    Image frame;
    const bool read = gl.ReadFrame(frame);
    if (!read) Log::Error("Screenshot: the frame could not be read back");
    for (ScreenshotRequest& r : requests) {
      const bool ok = read && SavePng(frame, r.path);
      if (ok) Log::Info("Screenshot {}x{} saved to '{}'", frame.width, frame.height, r.path);
      if (r.done) r.done(ok);
    }
  }
  gl.CopyToWindow(w, h);
  window->Present();
  ++renderedFrames_;
}

const FrameStats& RenderSystem::lastFrameStats() const {
  static const FrameStats none;
  const Window* window = Window::Current();
  return window ? window->renderer().stats() : none;
}

}  // namespace hs
