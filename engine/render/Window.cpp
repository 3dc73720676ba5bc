/*
 * Owns the SDL window, its GL context and the renderer, of which one set at a time can be open in
 * the process. Open builds them in dependency order and publishes the window as current only once
 * everything has succeeded; the destructor takes them down in reverse. While the window lives, SDL
 * events reach OnEvent, which tracks close requests, minimising and focus. Present ends each drawn
 * frame and paces it to the cap, while Idle stands in for it when nothing is drawn.
 */
#include "engine/render/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/SdlEvents.h"
#include "engine/render/GlRenderer.h"

namespace hs {
namespace {
Window* gCurrent = nullptr;

void SetContextAttributes(GraphicsApi api) {
  // These attributes are global to SDL and are read when the window and context are created, so
  // they must be set before both. The reset drops whatever an earlier Open left behind.
  SDL_GL_ResetAttributes();
  const bool es = api == GraphicsApi::OpenGLES30;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The frame is drawn into the renderer's own framebuffers; the window's needs colour only.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

const char* ApiName(GraphicsApi api) {
  return api == GraphicsApi::OpenGLES30 ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings) {
  if (gCurrent) {
    Log::Error("Window::Open: a window is already open");
    return nullptr;
  }
  // SDL counts subsystem starts, so each successful one needs exactly one SDL_QuitSubSystem: from
  // the early failure paths below while there is no window, later from the destructor.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error("Window::Open: SDL video did not start: {}", SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  w->settings_ = settings;
  w->settings_.width = std::max(settings.width, 1);
  w->settings_.height = std::max(settings.height, 1);
  SetContextAttributes(settings.api);
  // Hidden until the renderer knows the driver can draw at this size.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       w->settings_.width, w->settings_.height, flags);
  if (!w->window_) {
    Log::Error("Window::Open: no window: {}", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    Log::Error("Window::Open: no {} context: {}", ApiName(settings.api), SDL_GetError());
    SDL_DestroyWindow(w->window_);
    // The destructor still runs on return; the null window keeps it from destroying the window and
    // quitting the subsystem a second time.
    w->window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // Both the swap interval and the renderer's GL calls act on the current context, so this comes
  // before them.
  SDL_GL_MakeCurrent(w->window_, w->context_);
  w->SetVsync(settings.vsync);
  w->renderer_ = GlRenderer::Create(settings.api == GraphicsApi::OpenGLES30);
  if (!w->renderer_) {
    Log::Error("Window::Open: the renderer could not start on this {} context",
               ApiName(settings.api));
    return nullptr;  // the destructor releases the context and the window
  }
  if (!w->renderer_->CanDraw(w->drawableWidth(), w->drawableHeight())) {
    Log::Error("Window::Open: the GL driver cannot hold a {}x{} picture; a smaller size may work",
               w->drawableWidth(), w->drawableHeight());
    return nullptr;
  }
  // The player cannot shrink the window past what the layouts are made for; a window opened
  // smaller on purpose (a test, --resolution) keeps its own size as the floor.
  SDL_SetWindowMinimumSize(w->window_, std::min(settings.minWidth, w->settings_.width),
                           std::min(settings.minHeight, w->settings_.height));
  SDL_ShowWindow(w->window_);
  Window* raw = w.get();
  // The raw pointer stays valid for the subscription's lifetime: moving the unique_ptr does not
  // move the Window, and the destructor unsubscribes.
  w->eventToken_ = SdlEvents::Subscribe([raw](const SDL_Event& e) { raw->OnEvent(e); });
  w->lastPresentTicks_ = SDL_GetPerformanceCounter();
  gCurrent = raw;
  Log::Info("Window {}x{} ({}x{} pixels) on {} via the '{}' video driver", raw->width(),
            raw->height(), raw->drawableWidth(), raw->drawableHeight(), ApiName(settings.api),
            SDL_GetCurrentVideoDriver());
  return w;
}

Window* Window::Current() {
  return gCurrent;
}

Window::~Window() {
  if (gCurrent == this) gCurrent = nullptr;
  // A zero token means Open failed before subscribing.
  if (eventToken_) SdlEvents::Unsubscribe(eventToken_);
  if (context_) {
    // Deleting GL objects affects the current context, so this one is made current before the
    // renderer goes.
    SDL_GL_MakeCurrent(window_, context_);
    renderer_.reset();  // GL objects go while their context still exists
    SDL_GL_DeleteContext(context_);
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w;
}
int Window::height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h;
}
int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return std::max(w, 1);
}
int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return std::max(h, 1);
}
// Pixels per window unit: 2560 drawable pixels across a 1280-wide window give 2.
float Window::pixelScale() const {
  return float(drawableWidth()) / float(std::max(width(), 1));
}

void Window::SetResolution(int width, int height) {
  settings_.width = std::max(width, 1);
  settings_.height = std::max(height, 1);
  // A size asked for by the game itself may be below the floor set for the player's resizing.
  int minWidth = 0, minHeight = 0;
  // The floor is lowered before resizing because SDL holds a window to its minimum size. With a
  // floor of 800x600, asking for 640x700 makes the floor 640x600; it is not raised again here.
  SDL_GetWindowMinimumSize(window_, &minWidth, &minHeight);
  if (settings_.width < minWidth || settings_.height < minHeight) {
    SDL_SetWindowMinimumSize(window_, std::min(minWidth, settings_.width),
                             std::min(minHeight, settings_.height));
  }
  SDL_SetWindowSize(window_, settings_.width, settings_.height);
}

void Window::SetFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning("Fullscreen {} refused: {}", fullscreen ? "on" : "off", SDL_GetError());
    return;
  }
  settings_.fullscreen = fullscreen;
  // Applies the stored windowed size, which SetResolution may have changed during fullscreen.
  if (!fullscreen) SDL_SetWindowSize(window_, settings_.width, settings_.height);
}

// The wish is recorded even when the driver refuses it, and only a refusal to switch on is logged.
void Window::SetVsync(bool vsync) {
  settings_.vsync = vsync;
  // Drivers without a swap interval (pbuffers) refuse; the frame-rate cap still applies.
  if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0 && vsync) {
    Log::Info("Vsync is not available here: {}", SDL_GetError());
  }
}

void Window::SetFrameRateCap(int framesPerSecond) {
  // Zero means no cap, and negative values are treated as zero.
  settings_.frameRateCap = std::max(framesPerSecond, 0);
}

void Window::SetTitle(const std::string& title) {
  settings_.title = title;
  SDL_SetWindowTitle(window_, title.c_str());
}

int Window::AddFocusListener(std::function<void(bool)> listener) {
  const int token = nextFocusToken_++;
  focusListeners_.push_back({token, std::move(listener)});
  return token;
}

void Window::RemoveFocusListener(int token) {
  std::erase_if(focusListeners_, [&](const FocusListener& l) { return l.token == token; });
}

void Window::OnEvent(const SDL_Event& e) {
  // Checked before the window filter, since a quit event belongs to no window.
  if (e.type == SDL_QUIT) closeRequested_ = true;
  if (e.type != SDL_WINDOWEVENT || e.window.windowID != SDL_GetWindowID(window_)) return;
  bool focus = hasFocus_;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focus = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focus = false;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      minimised_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
      minimised_ = false;
      break;
    default:
      break;
  }
  // Listeners hear changes only: a repeated focus event, or one that merely closes or minimises,
  // ends here.
  if (focus == hasFocus_) return;
  hasFocus_ = focus;
  // The state is already updated and the list copied, so a listener may query the focus or add and
  // remove listeners during the calls.
  const std::vector<FocusListener> listeners = focusListeners_;
  for (const FocusListener& l : listeners) l.fn(focus);
}

void Window::Idle() {
  // A tenth of a second: the game still hears its events (a restore, a close) and the sound
  // goes on, at a cost the desktop does not notice.
  constexpr Uint32 kIdleMilliseconds = 100;
  SDL_Delay(kIdleMilliseconds);
  // Restarts the pacing clock, so the next Present measures its frame from the end of this pause.
  lastPresentTicks_ = SDL_GetPerformanceCounter();
}

void Window::Present() {
  // Swapping first makes any time spent blocked on vsync count as elapsed, so the cap waits only
  // for what is left.
  SDL_GL_SwapWindow(window_);
  const Uint64 freq = SDL_GetPerformanceFrequency();
  if (settings_.frameRateCap > 0) {
    // With 1,000,000,000 ticks per second and a cap of 60, a frame lasts 16,666,666 ticks. If
    // 10,000,000 have passed, the delay is 6 ms and the loop below spins for the remaining 0.67 ms
    // or so.
    const Uint64 frameTicks = freq / Uint64(settings_.frameRateCap);
    const Uint64 elapsed = SDL_GetPerformanceCounter() - lastPresentTicks_;
    if (elapsed < frameTicks) {
      SDL_Delay(static_cast<Uint32>((frameTicks - elapsed) * 1000 / freq));
      // SDL_Delay rounds to whole milliseconds; spin out the remainder for an even pace.
      while (SDL_GetPerformanceCounter() - lastPresentTicks_ < frameTicks) {
      }
    }
  }
  // Taken after the wait, so each frame is timed from the end of the previous one and a late frame
  // is not made up by shortening the next.
  lastPresentTicks_ = SDL_GetPerformanceCounter();
}

}  // namespace hs
