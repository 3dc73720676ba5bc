#pragma once
// Draws the world each frame, in the World's render phase: every enabled camera by depth
// (render-texture cameras first), then the UI's overlay, then presents the frame. Without an
// open Window nothing is created and nothing draws, so game logic runs headless unchanged.
//
// Components register themselves here when enabled; game code never calls the renderer, it
// only places components and sets RenderSettings.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/draw/DrawList2D.h"

namespace hs {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;

// What the last frame did, for diagnostics and tests.
struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int camerasDrawn = 0;
  int shadowMapSize = 0;  // 0: no shadow map this frame
  int blobShadows = 0;
  int msaaSamples = 0;
  int sceneWidth = 0;  // the 3D view's resolution after the render scale
  int sceneHeight = 0;
  int particles = 0;
  int overlayQuads = 0;
  int gpuMeshes = 0;  // GPU copies held at the end of the frame
  int gpuTextures = 0;
};

// Scene-wide look; scene builders set it.
struct RenderSettings {
  Vec3 ambientColor{0.38f, 0.40f, 0.46f};
  // The sky gradient that Skybox cameras clear to: zenith, horizon, below the horizon.
  Vec3 skyTopColor{0.26f, 0.47f, 0.80f};
  Vec3 skyHorizonColor{0.72f, 0.82f, 0.92f};
  Vec3 skyBottomColor{0.42f, 0.42f, 0.40f};
  bool fog = false;
  Vec3 fogColor{0.72f, 0.82f, 0.92f};
  float fogStart = 30;  // metres from the camera, linear in between
  float fogEnd = 150;

  // The settings of the current world's RenderSystem.
  static RenderSettings& Current();
};

class RenderSystem : public WorldSystem {
 public:
  RenderSettings settings;

  // The UI's list for this frame, drawn over the 3D view after every camera and then cleared.
  // Fill it during the frame (before the render phase), or register a source below.
  DrawList2D& overlay() { return overlay_; }
  // Called in the render phase, in registration order, to add to the overlay. Returns a token.
  int AddOverlaySource(std::function<void(DrawList2D&)> source);
  void RemoveOverlaySource(int token);

  // Writes the next rendered frame (3D view and overlay) to a PNG file. With no window the
  // request waits for one; a file that cannot be written is logged. `done` (optional) is called
  // with the result once the attempt has been made.
  void RequestScreenshot(std::string path, std::function<void(bool ok)> done = nullptr);
  bool screenshotPending() const { return !screenshots_.empty(); }

  // Frames actually drawn to a window by this world, and what the last one did.
  uint64_t renderedFrames() const { return renderedFrames_; }
  const FrameStats& lastFrameStats() const;

  // Registries kept by the components themselves.
  void Register(MeshRenderer& r);
  void Unregister(MeshRenderer& r);
  void Register(Camera& c);
  void Unregister(Camera& c);
  void Register(Light& l);
  void Unregister(Light& l);
  void Register(ParticleSystem& p);
  void Unregister(ParticleSystem& p);
  const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }

  void EarlyFrame() override;
  void Render() override;

  struct ScreenshotRequest {
    std::string path;
    std::function<void(bool)> done;
  };

 private:
  DrawList2D overlay_;
  struct OverlaySource {
    int token;
    std::function<void(DrawList2D&)> fill;
  };
  std::vector<OverlaySource> overlaySources_;
  int nextToken_ = 1;
  std::vector<ScreenshotRequest> screenshots_;
  uint64_t renderedFrames_ = 0;
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<ParticleSystem*> particleSystems_;
};

}  // namespace hs
