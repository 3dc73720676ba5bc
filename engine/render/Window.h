#pragma once
// The game's window and its OpenGL context. One window at a time; Window::Current() is it, and
// while there is none the renderer draws nothing.
//
// The context is OpenGL 3.3 core by default, or OpenGL ES 3.0 (the Android path); the renderer
// uses only what both have. Works under X11/Wayland, Xvfb and SDL's "offscreen" driver (EGL
// pbuffers through Mesa), which is what tests use: SDL_VIDEODRIVER=offscreen.
//
// Window events (resize, focus, close) arrive through SdlEvents; the window subscribes itself.
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_video.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hs {

class GlRenderer;

enum class GraphicsApi { OpenGL33, OpenGLES30 };

struct WindowSettings {
  std::string title = "Hornstorm";
  int width = 1280;  // windowed size, in screen points
  int height = 720;
  bool fullscreen = false;  // borderless at the desktop's resolution
  bool resizable = true;
  int minWidth = 640;  // the smallest the player can resize it to
  int minHeight = 480;
  bool highDpi = true;  // drawable in physical pixels on high-DPI screens
  bool vsync = true;
  int frameRateCap = 0;  // frames per second; 0: no cap beyond vsync
  GraphicsApi api = GraphicsApi::OpenGL33;
};

class Window {
 public:
  // Opens the window and its context; null (and a logged error) when that fails, or when a
  // window is already open.
  static std::unique_ptr<Window> Open(const WindowSettings& settings = {});
  static Window* Current();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Size in screen points (what SDL's mouse coordinates use) and in pixels (what is drawn).
  int width() const;
  int height() const;
  int drawableWidth() const;
  int drawableHeight() const;
  float pixelScale() const;  // drawable pixels per screen point

  void SetResolution(int width, int height);  // the windowed size
  void SetFullscreen(bool fullscreen);
  bool fullscreen() const { return settings_.fullscreen; }
  void SetVsync(bool vsync);
  bool vsync() const { return settings_.vsync; }
  void SetFrameRateCap(int framesPerSecond);  // 0: none
  int frameRateCap() const { return settings_.frameRateCap; }
  void SetTitle(const std::string& title);
  GraphicsApi api() const { return settings_.api; }

  // The user asked to close the window (or SDL asked to quit); the game loop decides.
  bool closeRequested() const { return closeRequested_; }
  void ClearCloseRequest() { closeRequested_ = false; }
  bool hasFocus() const { return hasFocus_; }
  // Minimised or hidden: nothing drawn can be seen, so the renderer skips the frame.
  bool minimised() const { return minimised_; }
  // What a frame that draws nothing waits instead of vsync, so the loop does not spin.
  void Idle();
  // Called with true when the window gains input focus, false when it loses it (to pause).
  int AddFocusListener(std::function<void(bool focused)> listener);
  void RemoveFocusListener(int token);

  // Shows the drawn frame, then sleeps what is left of the frame-rate cap.
  void Present();

  SDL_Window* sdlWindow() const { return window_; }
  GlRenderer& renderer() const { return *renderer_; }

 private:
  Window() = default;
  void OnEvent(const SDL_Event& e);

  WindowSettings settings_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<GlRenderer> renderer_;
  int eventToken_ = 0;
  bool closeRequested_ = false;
  bool hasFocus_ = true;
  bool minimised_ = false;
  struct FocusListener {
    int token;
    std::function<void(bool)> fn;
  };
  std::vector<FocusListener> focusListeners_;
  int nextFocusToken_ = 1;
  uint64_t lastPresentTicks_ = 0;
};

}  // namespace hs
