/*
 * Draws the scene and the 2D overlay with OpenGL into an off-screen frame, which can then be read
 * back or copied to the window. RenderFrame leads: it prunes GPU copies, sizes the targets,
 * renders the shadow map, draws the texture cameras and then the screen cameras, resolves the
 * scene into the frame and lays the overlay on top. Meshes and images are uploaded on first use
 * and kept in maps by address until their owner dies. The passes share GL's global state, so each
 * relies on what the one before it left set.
 */
#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace hs {
namespace {

// Shaders are written once in the subset GLSL 3.30 and GLSL ES 3.00 share; only the first
// lines differ. Precision statements are legal (and ignored) on the desktop.
constexpr const char* kDesktopHeader = "#version 330 core\n";
constexpr const char* kEsHeader = "#version 300 es\n";
// GLSL ES gives sampler2DShadow no default precision, nor floats in a fragment shader, so both are
// stated for all stages.
constexpr const char* kPrecision =
    "precision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";

// The lit shader comes in variants, one per combination of the switches below, each compiled
// the first time a draw needs it: a software rasteriser pays for every instruction of every
// pixel, so a vertex-coloured mesh never samples a white texture, an unlit one never lights and
// a frame without shadows or fog never branches over them. The sun's light is worked out per
// corner: the meshes are flat-shaded (Mesh.h), so a triangle's light is the same at every pixel
// and only the shadow-map test and the fog need the pixel. Back faces are culled in every lit
// pass, so no pixel sees a triangle from behind.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform mat4 uLightViewProj;
uniform vec4 uUvTransform;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vColor;  // lit: the colour in the shade; unlit: the colour
#ifdef TEXTURED
out vec2 vUv;
#endif
#if SHADOWS
out vec4 vSun;  // what the sun adds where it is not shadowed; a: the diffuse factor
out vec4 vLightPos;
#endif
#ifdef FOG
out vec3 vWorld;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec4 base = uColor * aColor;
#ifdef LIT
  float diffuse = max(dot(normalize(uNormalMatrix * aNormal), -uLightDir), 0.0);
#if SHADOWS
  vColor = vec4(base.rgb * uAmbient, base.a);
  vSun = vec4(base.rgb * uLightColor * diffuse, diffuse);
  vLightPos = uLightViewProj * world;
#else
  vColor = vec4(base.rgb * (uAmbient + uLightColor * diffuse), base.a);
#endif
#else
  vColor = base;
#endif
#ifdef TEXTURED
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
#ifdef FOG
  vWorld = world.xyz;
#endif
  gl_Position = uViewProj * world;
}
)";

// The pixel's colour is the shaded colour plus the sun's share, times the texture, then mixed with
// fog; with fog from 10 to 50 m a pixel at 30 m is half fog. Points outside the shadow map count
// as lit. The bias runs from 0.0015 for a surface facing the sun to 0.0055 for one edge-on, where
// a map texel spans the most depth. The #if blocks must match the vertex shader's, or its outputs
// and these inputs no longer pair up.
constexpr const char* kLitFragment = R"(
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uCameraPos;
uniform vec3 uFog;
uniform vec3 uFogColor;
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
#endif
#if SHADOWS
in vec4 vSun;
in vec4 vLightPos;
#endif
#ifdef FOG
in vec3 vWorld;
#endif
layout(location = 0) out vec4 oColor;

#if SHADOWS
// 1 in the sun, 0 in shadow; surfaces turned from the sun get a larger bias.
float Lit(float diffuse) {
  vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  float slope = 1.0 - clamp(diffuse, 0.0, 1.0);
  p.z -= 0.0015 + 0.004 * slope;
#if SHADOWS == 1
  return texture(uShadowMap, p);
#else
  float t = uShadowTexel;
  float s = texture(uShadowMap, p + vec3(-t, -t, 0.0)) + texture(uShadowMap, p + vec3(t, -t, 0.0)) +
            texture(uShadowMap, p + vec3(-t, t, 0.0)) + texture(uShadowMap, p + vec3(t, t, 0.0));
  return s * 0.25;
#endif
}
#endif

void main() {
  vec4 color = vColor;
#if SHADOWS
  color.rgb += vSun.rgb * mix(1.0, Lit(vSun.a), uShadowStrength);
#endif
#ifdef TEXTURED
  color *= texture(uTexture, vUv);
#endif
#ifdef FOG
  float d = length(vWorld - uCameraPos);
  color.rgb = mix(color.rgb, uFogColor, clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0));
#endif
  oColor = color;
}
)";

// Position is attribute 0 here as in the lit shader, so the vertex arrays MeshFor builds serve
// both passes.
constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPosition, 1.0); }
)";

// The shadow framebuffer has its draw buffer set to none, so this colour goes nowhere; only the
// depth is kept.
constexpr const char* kDepthFragment = R"(
layout(location = 0) out vec4 oColor;
void main() { oColor = vec4(1.0); }
)";

// One triangle that covers the viewport; the sky is a gradient over the view direction. The
// way from the camera to the far plane is linear across the screen, so the corners work it out
// and the pixels only normalise it. It is drawn after the opaque meshes, at the far plane, so
// only the pixels nothing covers pay for it.
constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProj;
out vec3 vDir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInverseViewProj * vec4(p, 1.0, 1.0);
  vec4 near = uInverseViewProj * vec4(p, -1.0, 1.0);
  vDir = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The square root makes the colour change fastest near the horizon: at a height of y = 0.25 the
// sky is already halfway to the top colour.
constexpr const char* kSkyFragment = R"(
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
in vec3 vDir;
layout(location = 0) out vec4 oColor;
void main() {
  float y = normalize(vDir).y;
  vec3 c = y >= 0.0 ? mix(uHorizon, uTop, sqrt(y)) : mix(uHorizon, uBottom, sqrt(-y));
  oColor = vec4(c, 1.0);
}
)";

// The positions arrive in world space with the quad already turned to the camera (see
// DrawParticles), so no model matrix is needed. The corner runs from -1 to 1 on both axes.
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aCorner;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vCorner;
void main() {
  vColor = aColor;
  vCorner = aCorner;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Draws a round spot inside the quad: full alpha out to 0.55 of the half-width, fading to nothing
// at 1. The quad's corners lie at about 1.41 and are discarded.
constexpr const char* kParticleFragment = R"(
in vec4 vColor;
in vec2 vCorner;
layout(location = 0) out vec4 oColor;
void main() {
  float r = length(vCorner);
  float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
  if (a <= 0.003) discard;
  oColor = vec4(vColor.rgb, a);
}
)";

// Takes pixels from the top-left corner and turns y over: on an 800 by 600 screen the point (200,
// 0) becomes (-0.5, 1), a quarter of the way along the top edge.
constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kOverlayFragment = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 oColor;
void main() { oColor = vColor * texture(uTexture, vUv); }
)";

// --- small GL helpers ------------------------------------------------------------------------

GLuint CompileStage(GLenum stage, const std::string& source, const char* name) {
  // Returns 0 after logging the driver's message, with nothing left to delete; `name` serves only
  // the log.
  GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error("Shader '{}' ({}) did not compile: {}", name,
               stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint LinkProgram(bool gles, const char* vertex, const char* fragment, const char* name,
                   const std::string& defines = {}) {
  // The #version line must come first in the source, so the variant's defines go after the header
  // and before the body. Both stages get the same defines.
  const std::string header = std::string(gles ? kEsHeader : kDesktopHeader) + kPrecision + defines;
  GLuint vs = CompileStage(GL_VERTEX_SHADER, header + vertex, name);
  GLuint fs = CompileStage(GL_FRAGMENT_SHADER, header + fragment, name);
  if (!vs || !fs) {
    // One of the two may have compiled; deleting the other, which is 0, does nothing.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // A shader deleted while attached is only marked, and goes away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::Error("Shader program '{}' did not link: {}", name, log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// Uniform locations, looked up once per program.
struct Program {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> locations;
  // Asks the driver once for each name and remembers the answer, -1 for an unknown name included.
  // The id must be set before the first lookup, or the failed answer would be the one remembered.
  GLint operator[](const char* name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    const GLint loc = glGetUniformLocation(id, name);
    locations.emplace(name, loc);
    return loc;
  }
};

void SetMat4(GLint loc, const Mat4& m) {
  // glm stores columns first, as GL does, so nothing is transposed. The matrix goes to the program
  // in use, so glUseProgram must come before.
  glUniformMatrix4fv(loc, 1, GL_FALSE, &m[0][0]);
}

// What a lit draw needs of its shader; each combination is one variant.
enum LitSwitch : int {
  kLitTextured = 1,
  kLitLighting = 2,  // not unlit
  kLitFog = 4,
  kLitHardShadow = 8,  // one shadow-map tap
  kLitSoftShadow = 16,  // four
  // One past the largest key, and so the length of lit_. Another switch would take the value 32
  // and move this to 64.
  kLitVariants = 32,
};

// Builds the #define lines for one key: key 7 gives TEXTURED, LIT, FOG and SHADOWS 0. Soft shadows
// win if both shadow bits are set, though LitKey sets at most one.
std::string LitDefines(int key) {
  std::string d;
  if (key & kLitTextured) d += "#define TEXTURED\n";
  if (key & kLitLighting) d += "#define LIT\n";
  if (key & kLitFog) d += "#define FOG\n";
  // Always defined: GLSL ES refuses an undefined name in #if.
  d += (key & kLitSoftShadow) ? "#define SHADOWS 2\n"
       : (key & kLitHardShadow) ? "#define SHADOWS 1\n"
                                : "#define SHADOWS 0\n";
  return d;
}

// A lit variant with its uniform locations looked up once, and the camera whose per-view
// uniforms it last received.
struct LitProgram {
  GLuint id = 0;
  bool failed = false;  // did not compile; its draws are skipped rather than retried
  // 0 stands for no view yet: BeginLitView counts up before it lets a variant be used, so the
  // first view is 1.
  uint64_t viewSerial = 0;
  GLint model = -1, viewProj = -1, normalMatrix = -1, lightViewProj = -1, uvTransform = -1;
  GLint color = -1, lightDir = -1, lightColor = -1, ambient = -1, shadowStrength = -1;
  GLint shadowTexel = -1, cameraPos = -1, fog = -1, fogColor = -1;

  // A uniform that a variant compiles out gets -1, and GL ignores a glUniform call on -1. That
  // lets UseLit set the per-view uniforms without asking which switches are on.
  void Find() {
    auto at = [this](const char* name) { return glGetUniformLocation(id, name); };
    model = at("uModel");
    viewProj = at("uViewProj");
    normalMatrix = at("uNormalMatrix");
    lightViewProj = at("uLightViewProj");
    uvTransform = at("uUvTransform");
    color = at("uColor");
    lightDir = at("uLightDir");
    lightColor = at("uLightColor");
    ambient = at("uAmbient");
    shadowStrength = at("uShadowStrength");
    shadowTexel = at("uShadowTexel");
    cameraPos = at("uCameraPos");
    fog = at("uFog");
    fogColor = at("uFogColor");
  }
};

// A framebuffer: colour (texture or renderbuffer, maybe multisampled) and an optional depth.
struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0, samples = 0;
  bool colorIsTexture = false;
  bool complete = false;  // the driver could hold it

  // Does not look at `complete`: a size the driver refused still matches, so it is neither rebuilt
  // nor logged again each frame. PrepareTargets therefore tests `complete` separately.
  bool Matches(int w, int h, int s) const {
    return fbo && width == w && height == h && samples == s;
  }
  // Also works on an empty target, since GL ignores deleting the name 0. The reset at the end
  // brings every field back to its default, so the old names cannot be deleted twice.
  void Release() {
    if (colorIsTexture) {
      glDeleteTextures(1, &color);
    } else {
      glDeleteRenderbuffers(1, &color);
    }
    glDeleteRenderbuffers(1, &depth);
    glDeleteFramebuffers(1, &fbo);
    *this = {};
  }
  void Make(int w, int h, int s, bool texture, bool withDepth) {
    Release();
    width = w;
    height = h;
    samples = s;
    // Only a single-sampled target can have a texture for its colour; with samples it becomes a
    // renderbuffer even if a texture was asked for, and has to be blitted before it can be
    // sampled.
    colorIsTexture = texture && s == 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (colorIsTexture) {
      glGenTextures(1, &color);
      glBindTexture(GL_TEXTURE_2D, color);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    } else {
      glGenRenderbuffers(1, &color);
      glBindRenderbuffer(GL_RENDERBUFFER, color);
      // With 0 samples this makes an ordinary renderbuffer, so one call serves both kinds. Colour
      // and depth must have the same sample count, or the framebuffer is incomplete.
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    }
    if (withDepth) {
      glGenRenderbuffers(1, &depth);
      glBindRenderbuffer(GL_RENDERBUFFER, depth);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    complete = status == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) {
      Log::Error("Framebuffer {}x{} ({} samples) is incomplete: 0x{:x}", w, h, s, status);
    }
  }
};

struct GpuMesh {
  // Tells a live mesh from a dead one whose address a new mesh has taken: the map is keyed by
  // address, and an expired owner forces a new upload even if the version happens to match.
  std::weak_ptr<Mesh> owner;
  uint64_t version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  // Taken at upload, so culling uses the bounds of the version that is on the GPU.
  Bounds bounds;
  void Release() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    vao = vbo = ibo = 0;
  }
};

struct GpuTexture {
  std::weak_ptr<Image> owner;
  uint64_t version = 0;
  GLuint id = 0;
};

struct GpuRenderTarget {
  std::weak_ptr<Image> owner;  // the render texture's placeholder image
  uint64_t version = 0;
  Target target;
};

// Plane equations of a view frustum, for skipping what a camera cannot see.
struct Frustum {
  Vec4 planes[6];
  // Takes the planes from the rows of a world-to-clip matrix. A point is in view when -w <= x <=
  // w, and likewise for y and z; x >= -w, for example, is row 3 plus row 0 dotted with the point
  // being at least 0.
  explicit Frustum(const Mat4& m) {
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // Divided by the normal's length, so that the dot product in SeesSphere is a distance in
    // metres that can be compared with a radius.
    for (int i = 0; i < 6; ++i) planes[i] = p[i] / glm::length(Vec3(p[i]));
  }
  // A mesh drawn with `model` by `owner`'s transform, tested by its bounding sphere.
  bool SeesMesh(const Bounds& local, const Mat4& model, const Transform& owner) const {
    // The sphere takes the largest axis scale, so that it holds the mesh however it is stretched:
    // a 1 m cube has a half diagonal of 0.87, and scaled by (1, 3, 1) it gets a radius of 2.6. The
    // absolute value is for mirrored objects, whose scale is negative.
    const Vec3 s = glm::abs(owner.lossyScale());
    const Vec3 center = Vec3(model * Vec4(local.center(), 1));
    return SeesSphere(center, glm::length(local.size()) * 0.5f * std::max({s.x, s.y, s.z}));
  }
  // Errs towards true: a sphere beyond a corner of the frustum may lie outside no single plane and
  // still pass. That costs a draw but loses no visible mesh.
  bool SeesSphere(Vec3 c, float r) const {
    for (const Vec4& p : planes) {
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    }
    return true;
  }
};

// A camera's rectangle in a target's pixels, bottom-left origin.
struct PixelBox {
  int x = 0, y = 0, w = 0, h = 0;
  bool Covers(const Target& t) const { return x <= 0 && y <= 0 && x + w >= t.width && y + h >= t.height; }
};

PixelBox ViewportOf(const Camera& camera, const Target& target, float scale) {
  // pixelRect is in screen pixels (top-left origin); GL wants the target's bottom-left origin.
  const Rect r = camera.pixelRect();
  PixelBox b;
  b.x = int(std::lround(r.x * scale));
  b.w = int(std::lround(r.width * scale));
  b.h = int(std::lround(r.height * scale));
  // For the top half of a 600 pixel target, y = 0 and the height is 300, so the box starts at 600
  // - 0 - 300 = 300 from the bottom.
  b.y = target.height - int(std::lround(r.y * scale)) - b.h;
  return b;
}

struct DrawItem {
  const MeshRenderer* renderer;
  // Points into meshes_, whose entries stay in place while MeshFor adds others; an unordered_map
  // moves only its buckets. Entries are erased in Prune, before a frame collects any items.
  GpuMesh* mesh;
  Mat4 model;
  float distance;
};

// Points attributes 0, 1, ... at consecutive float groups of one interleaved buffer; the
// rest read their constant values.
void InterleavedFloats(std::initializer_list<int> components) {
  // {3, 4, 2} gives a stride of 9 floats, 36 bytes, with the groups at bytes 0, 12 and 28. The
  // vertex array and the buffer must be bound first, as each pointer call records the buffer bound
  // at that moment.
  int stride = 0;
  for (int c : components) stride += c;
  GLuint loc = 0;
  size_t offset = 0;
  for (int c : components) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc++, c, GL_FLOAT, GL_FALSE, GLsizei(stride * sizeof(float)),
                          reinterpret_cast<const void*>(offset * sizeof(float)));
    offset += size_t(c);
  }
  // Turns off the attributes this layout lacks, so that none left on from another layout reads the
  // buffer.
  for (; loc < 4; ++loc) glDisableVertexAttribArray(loc);
}

bool OnLayer(uint32_t mask, int layer) {
  // A layer outside 0 to 31 is not drawn; the range test comes first because shifting by 32 or
  // more is undefined.
  return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

// A unit disc facing up: fully dark to 60% of its radius, fading to nothing at the rim, so
// the part that shows around an object's foot still reads as its shadow.
MeshPtr BlobMesh() {
  const MeshPtr core = Mesh::Disc(0.6f, 20, Vec4(1), Vec4(1));
  const MeshPtr rim = std::make_shared<Mesh>();
  constexpr int kSegments = 20;
  // Runs one step past the last segment: the 21st pair repeats the first direction, so the last
  // quad closes the ring without wrapping its indices.
  for (int j = 0; j <= kSegments; ++j) {
    const float phi = 6.2831853f * float(j) / float(kSegments);
    const Vec3 dir(std::cos(phi), 0, std::sin(phi));
    rim->positions.insert(rim->positions.end(), {dir * 0.6f, dir});
    rim->colors.insert(rim->colors.end(), {Vec4(1), Vec4(1, 1, 1, 0)});
  }
  for (uint32_t j = 0; j < kSegments; ++j) {
    const uint32_t i = j * 2;  // inner, outer, next inner, next outer
    // Joins one pair to the next with two triangles: the first quad gives 0, 3, 1 and 0, 2, 3.
    rim->indices.insert(rim->indices.end(), {i, i + 3, i + 1, i, i + 2, i + 3});
  }
  rim->normals.assign(rim->positions.size(), kUp);
  // Joined into one mesh so that a blob costs a single draw.
  return MergeMeshes({{core}, {rim}});
}

// --- the renderer ----------------------------------------------------------------------------

class Renderer final : public GlRenderer {
 public:
  explicit Renderer(bool gles) : gles_(gles) {}
  ~Renderer() override;
  bool Init();

  bool CanDraw(int width, int height) override;
  void RenderFrame(RenderSystem& system, int width, int height) override;
  bool ReadFrame(Image& out) override;
  void CopyToWindow(int width, int height) override;
  const FrameStats& stats() const override { return stats_; }

 private:
  struct View {
    Mat4 view, proj, viewProj;
    Vec3 position, right, up;
  };

  bool PrepareTargets(int width, int height, const QualityPreset& preset);
  void ResolveScene();
  void RenderShadowMap(RenderSystem& system, const Light& sun, int size);
  void RenderCamera(RenderSystem& system, const Camera& camera, const Target& target, float scale);
  void DrawSky(const RenderSettings& settings, const View& v);
  void DrawMeshes(RenderSystem& system, const Camera& camera, const View& v, bool transparent);
  void DrawBlobShadows(RenderSystem& system, const Camera& camera, const View& v);
  void DrawParticles(RenderSystem& system, const Camera& camera, const View& v);
  void DrawOverlay(const DrawList2D& list, int width, int height);
  // Starts a camera's lit draws: its uniforms reach each variant when the variant is first used.
  void BeginLitView(const RenderSettings& settings, const View& v);
  // The variant for `key`, in use and holding this view's uniforms; null if it cannot compile.
  LitProgram* UseLit(int key);
  int LitKey(const Material& material, bool textured, bool receiveShadows) const;
  void DrawMesh(GpuMesh& mesh, const Mat4& model, const Material& material, bool receiveShadows);

  GpuMesh* MeshFor(const MeshPtr& mesh);
  GLuint TextureFor(const ImagePtr& image, bool* flipV = nullptr);
  GpuRenderTarget* TargetFor(const RenderTexture& rt);
  void Prune();

  bool gles_;
  std::array<LitProgram, kLitVariants> lit_;
  Program depth_, sky_, particle_, overlay_;
  // Borrowed from RenderCamera's local View, so it holds only from BeginLitView to the end of that
  // camera, where it is set back to null.
  const View* litView_ = nullptr;
  const RenderSettings* litSettings_ = nullptr;
  uint64_t viewSerial_ = 0;
  // The lit program now in use, 0 when that is not known. Code that puts another program in use
  // between lit draws must set it to 0, or UseLit would skip its glUseProgram and set uniforms on
  // the wrong program.
  GLuint currentLit_ = 0;
  // A core profile context draws nothing without a vertex array bound, so the sky, which has no
  // attributes, binds the empty one. The dynamic pair is shared by particles and overlay, each of
  // which sets its own layout before drawing.
  GLuint emptyVao_ = 0, dynamicVao_ = 0, dynamicVbo_ = 0;
  GLuint whiteTexture_ = 0, blankDepth_ = 0;
  int maxSamples_ = 0;
  Target scene_, resolve_, frame_;
  // Guards ReadFrame and CopyToWindow, and remembers the last outcome so that RenderFrame logs a
  // failure once, not every frame.
  bool targetsReady_ = false;  // the last frame's targets are all complete
  GLuint shadowTexture_ = 0, shadowFbo_ = 0;
  int shadowSize_ = 0;
  bool shadowsThisFrame_ = false;
  Mat4 lightViewProj_{1};
  Vec3 lightDir_{0, -1, 0}, lightColor_{1};
  float shadowStrength_ = 0;
  bool softShadows_ = false;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Image*, GpuTexture> textures_;
  std::unordered_map<const Image*, GpuRenderTarget> renderTargets_;
  MeshPtr blobDisc_;
  // Vertex floats for particles and overlay; cleared rather than freed, so its memory is reused
  // from frame to frame.
  std::vector<float> scratch_;
  FrameStats stats_;
  uint64_t frames_ = 0;
};

// Needs the GL context still current, as everything here is a GL delete. It also runs after a
// failed Init, when many names are still 0, which GL ignores.
Renderer::~Renderer() {
  Quality::SetDrawnInSoftware(false);
  for (auto& [_, m] : meshes_) m.Release();
  for (auto& [_, t] : textures_) glDeleteTextures(1, &t.id);
  for (auto& [_, t] : renderTargets_) t.target.Release();
  scene_.Release();
  resolve_.Release();
  frame_.Release();
  glDeleteTextures(1, &shadowTexture_);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &whiteTexture_);
  glDeleteTextures(1, &blankDepth_);
  glDeleteBuffers(1, &dynamicVbo_);
  glDeleteVertexArrays(1, &dynamicVao_);
  glDeleteVertexArrays(1, &emptyVao_);
  for (LitProgram& p : lit_) glDeleteProgram(p.id);
  for (Program* p : {&depth_, &sky_, &particle_, &overlay_}) glDeleteProgram(p->id);
}

bool Renderer::Init() {
  depth_.id = LinkProgram(gles_, kDepthVertex, kDepthFragment, "depth");
  sky_.id = LinkProgram(gles_, kSkyVertex, kSkyFragment, "sky");
  particle_.id = LinkProgram(gles_, kParticleVertex, kParticleFragment, "particle");
  overlay_.id = LinkProgram(gles_, kOverlayVertex, kOverlayFragment, "overlay");
  // The commonest lit variant is compiled now: a context that cannot build it has no renderer.
  if (!UseLit(kLitLighting) || !depth_.id || !sky_.id || !particle_.id || !overlay_.id) return false;

  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &dynamicVao_);
  glGenBuffers(1, &dynamicVbo_);
  // The driver's limit; PrepareTargets holds the preset's sample count to it.
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);

  // One white pixel, used wherever an image is missing or unusable: multiplying by white leaves
  // the colour as it is. DrawMesh also compares against its id to tell that there is nothing to
  // sample.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default filter expects mipmaps, and without them the texture would be incomplete and
  // sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // The shadow sampler must always see a depth texture with comparison on, even unused.
  const GLuint far = 0xffffffffu;
  glGenTextures(1, &blankDepth_);
  glBindTexture(GL_TEXTURE_2D, blankDepth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               &far);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);

  blobDisc_ = BlobMesh();
  // glUniform writes to the program in use. The overlay's sampler is set once here and keeps
  // texture unit 0 from then on.
  glUseProgram(overlay_.id);
  glUniform1i(overlay_["uTexture"], 0);
  // Meshes without colours or uvs read these constants (attribute arrays left disabled).
  glVertexAttrib4f(1, 0, 1, 0, 0);
  glVertexAttrib4f(2, 1, 1, 1, 1);
  glVertexAttrib4f(3, 0, 0, 0, 0);
  const GLenum err = glGetError();
  if (err != GL_NO_ERROR) Log::Warning("GL error 0x{:x} while starting the renderer", err);
  const char* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  Log::Info("Renderer on {} ({}), up to {}x multisampling",
            reinterpret_cast<const char*>(glGetString(GL_VERSION)), device ? device : "?",
            maxSamples_);
  Quality::SetDrawnInSoftware(device && Quality::IsSoftwareRenderer(device));
  return true;
}

// --- resources -------------------------------------------------------------------------------

GpuMesh* Renderer::MeshFor(const MeshPtr& mesh) {
  // Null means there is nothing to draw, and callers skip the mesh.
  if (!mesh || mesh->indices.empty()) return nullptr;
  // Adds an empty entry on first use; its vertex array is 0, so the test below falls through to
  // the upload, and Release finds nothing to delete.
  GpuMesh& g = meshes_[mesh.get()];
  if (g.vao && g.version == mesh->version && !g.owner.expired()) return &g;
  g.Release();
  g.owner = mesh;
  g.version = mesh->version;
  g.bounds = mesh->bounds();
  const Mesh& m = *mesh;
  const size_t n = m.positions.size();
  std::vector<uint32_t> indices;
  indices.reserve(m.indices.size());
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    // An index past the last vertex would make the GPU read beyond the buffer, so the whole
    // triangle goes.
    if (std::max({m.indices[t], m.indices[t + 1], m.indices[t + 2]}) >= n) continue;
    indices.insert(indices.end(), m.indices.begin() + long(t), m.indices.begin() + long(t) + 3);
  }
  if (indices.size() != m.indices.size()) {
    Log::Warning("A mesh has indices beyond its {} vertices; those triangles are skipped", n);
  }
  // An optional attribute counts only with exactly one entry per vertex. Otherwise its array stays
  // disabled and the shader reads the constant set in Init.
  const bool normals = m.normals.size() == n, colors = m.colors.size() == n,
             uvs = m.uvs.size() == n;
  const size_t posBytes = n * sizeof(Vec3);
  const size_t normalBytes = normals ? n * sizeof(Vec3) : 0;
  const size_t colorBytes = colors ? n * sizeof(Vec4) : 0;
  const size_t uvBytes = uvs ? n * sizeof(Vec2) : 0;
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(posBytes + normalBytes + colorBytes + uvBytes), nullptr,
               GL_STATIC_DRAW);
  size_t offset = 0;
  // Writes each attribute as its own block, one after another. With 100 vertices, normals and
  // colours but no uvs, the blocks start at bytes 0, 1200 and 2400, and 4000 bytes are used. The
  // calls must keep to the space reserved above.
  auto attribute = [&](GLuint loc, int components, const void* data, size_t bytes) {
    if (!bytes) return;
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(bytes), data);
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, components, GL_FLOAT, GL_FALSE, 0,
                          reinterpret_cast<const void*>(offset));
    offset += bytes;
  };
  attribute(0, 3, m.positions.data(), posBytes);
  attribute(1, 3, m.normals.data(), normalBytes);
  attribute(2, 4, m.colors.data(), colorBytes);
  attribute(3, 2, m.uvs.data(), uvBytes);
  glGenBuffers(1, &g.ibo);
  // The vertex array remembers the index buffer bound while it is bound, so drawing later needs
  // only the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  g.indexCount = GLsizei(indices.size());
  // Unbound so that a later index buffer binding does not replace this mesh's.
  glBindVertexArray(0);
  return &g;
}

// Gives the GL texture for an image, uploading it if it is new or its version has changed. Once a
// texture of 0 has been ruled out this way, callers can bind the result without testing it.
// `flipV` is cleared first, so it is set on every path when given.
GLuint Renderer::TextureFor(const ImagePtr& image, bool* flipV) {
  if (flipV) *flipV = false;
  if (!image) return whiteTexture_;
  // Looked for before the pixels are checked: the picture of a render texture is on the GPU, in
  // the target's colour texture, not in the image.
  if (RenderTexture* rt = RenderTexture::FromImage(image.get())) {
    // GL stores rendered rows bottom first; images are read top first.
    if (flipV) *flipV = true;
    GpuRenderTarget* t = TargetFor(*rt);
    return t ? t->target.color : whiteTexture_;
  }
  // Negative sizes count as 0. An image with fewer bytes than its size calls for (64 by 64 needs
  // 16384) shows as white, because glTexImage2D would read past the end of its data.
  const size_t bytes = size_t(std::max(image->width, 0)) * size_t(std::max(image->height, 0)) * 4;
  if (bytes == 0 || image->rgba.size() < bytes) return whiteTexture_;
  GpuTexture& t = textures_[image.get()];
  if (t.id && t.version == image->version && !t.owner.expired()) return t.id;
  t.owner = image;
  t.version = image->version;
  // A changed image keeps its texture name and only has the contents and filters replaced.
  if (!t.id) glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, image->rgba.data());
  const GLint filter = image->filterLinear ? GL_LINEAR : GL_NEAREST;
  const GLint wrap = image->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return t.id;
}

GpuRenderTarget* Renderer::TargetFor(const RenderTexture& rt) {
  GpuRenderTarget& t = renderTargets_[rt.image().get()];
  // Built on first use and again when the render texture's version changes or its address belongs
  // to a new one. It is single-sampled, so that its colour can be a texture.
  if (!t.target.fbo || t.version != rt.version() || t.owner.expired()) {
    t.owner = rt.image();
    t.version = rt.version();
    t.target.Make(rt.width(), rt.height(), 0, true, true);
  }
  return &t;
}

// GPU copies go with the last shared_ptr to what they copy.
template <class Map, class Dead, class Release>
void EraseDead(Map& map, Dead dead, Release release) {
  // The GPU names are released by hand before the entry is erased, as the entries have no
  // destructor that would do it. erase returns the next entry, so the loop steps forward only when
  // it keeps one.
  for (auto it = map.begin(); it != map.end();) {
    if (dead(*it)) {
      release(it->second);
      it = map.erase(it);
    } else {
      ++it;
    }
  }
}

// Runs at the start of a frame, before pointers into these maps are handed out, and needs the GL
// context.
void Renderer::Prune() {
  EraseDead(
      meshes_, [](auto& kv) { return kv.second.owner.expired(); }, [](GpuMesh& m) { m.Release(); });
  EraseDead(
      textures_, [](auto& kv) { return kv.second.owner.expired(); },
      [](GpuTexture& t) { glDeleteTextures(1, &t.id); });
  EraseDead(
      renderTargets_,
      [](auto& kv) { return kv.second.owner.expired() || !RenderTexture::FromImage(kv.first); },
      [](GpuRenderTarget& t) { t.target.Release(); });
}

// --- the frame -------------------------------------------------------------------------------

// False when the driver cannot hold one of them; the later ones are then not even tried, as
// a size too large for one is usually too large for all.
bool Renderer::PrepareTargets(int width, int height, const QualityPreset& preset) {
  // The scene is drawn at its own size: 1280 by 720 at a scale of 0.75 gives 960 by 540. The frame
  // keeps the full size, so the overlay is not scaled with it.
  const float scale = std::clamp(preset.renderScale, 0.25f, 2.0f);
  const int sw = std::max(1, int(std::lround(width * scale)));
  const int sh = std::max(1, int(std::lround(height * scale)));
  const int samples = std::min(preset.msaaSamples, maxSamples_);
  stats_.msaaSamples = samples;
  stats_.sceneWidth = sw;
  stats_.sceneHeight = sh;
  if (!scene_.Matches(sw, sh, samples)) scene_.Make(sw, sh, samples, false, true);
  if (!scene_.complete) return false;
  // Multisampled pictures resolve only at their own size; a scaled one needs a stop between.
  const bool needResolve = samples > 0 && (sw != width || sh != height);
  if (needResolve && !resolve_.Matches(sw, sh, 0)) resolve_.Make(sw, sh, 0, false, false);
  // Must go when it is not needed, because ResolveScene takes the presence of its framebuffer as
  // the sign to make the extra stop.
  if (!needResolve && resolve_.fbo) resolve_.Release();
  if (needResolve && !resolve_.complete) return false;
  // Gets no depth buffer, since only the resolved picture and the overlay are drawn into it.
  if (!frame_.Matches(width, height, 0)) frame_.Make(width, height, 0, true, false);
  return frame_.complete;
}

// Really builds the targets for this size rather than estimating. A change of size therefore
// throws away the last picture, and the next RenderFrame has to fill it again.
bool Renderer::CanDraw(int width, int height) {
  targetsReady_ = PrepareTargets(width, height, Quality::Current());
  return targetsReady_;
}

void Renderer::ResolveScene() {
  const Target* from = &scene_;
  if (resolve_.fbo) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.fbo);
    // Takes the samples down to one per pixel. GL demands equal sizes for that, which is why
    // resolve_ is made as large as scene_.
    glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, resolve_.width, resolve_.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    from = &resolve_;
  }
  // Without resolve_ this single blit does the whole job: either it resolves the samples at equal
  // size, or it scales a picture that has none. Linear filtering is used only when the size
  // changes.
  const bool same = from->width == frame_.width && from->height == frame_.height;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from->fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.fbo);
  glBlitFramebuffer(0, 0, from->width, from->height, 0, 0, frame_.width, frame_.height,
                    GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
}

void Renderer::RenderFrame(RenderSystem& system, int width, int height) {
  stats_ = {};
  ++frames_;
  Prune();
  const QualityPreset& preset = Quality::Current();
  const bool wasReady = targetsReady_;
  targetsReady_ = PrepareTargets(width, height, preset);
  if (!targetsReady_) {
    // Nothing is drawn and no screenshot is taken until a size the driver can hold.
    if (wasReady) Log::Error("The frame cannot be drawn at {}x{} pixels", width, height);
    return;
  }

  glFrontFace(GL_CW);  // see Mesh.h: front faces run clockwise
  glDisable(GL_SCISSOR_TEST);
  const std::vector<Camera*> cameras = Camera::allCameras();
  // pixelRect speaks of screen pixels; this carries it over to the scene's, 0.75 in the example of
  // 960 out of 1280.
  const float sceneScale = float(scene_.width) / float(width);
  // The first camera drawn to the screen fills all of it when it covers it and clears to a
  // colour or the sky (the sky takes every pixel no mesh does); clearing before it would only
  // write every pixel twice.
  const auto first = std::find_if(cameras.begin(), cameras.end(),
                                  [](const Camera* c) { return !c->targetTexture; });
  const bool firstFills =
      first != cameras.end() &&
      ((*first)->clearFlags == CameraClear::Skybox ||
       (*first)->clearFlags == CameraClear::SolidColor) &&
      ViewportOf(**first, scene_, sceneScale).Covers(scene_);
  // Needed when the first camera leaves part of the screen bare or keeps the colour below it:
  // without the clear, the last frame would show through there.
  if (!firstFills) {
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    glViewport(0, 0, scene_.width, scene_.height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  const Light* sun = Light::sun();
  lightDir_ = sun ? sun->direction() : Vec3(0, -1, 0);
  // With no sun the light is black, so lit meshes show only the ambient colour.
  lightColor_ = sun ? sun->color * sun->intensity : Vec3(0);
  shadowStrength_ = sun ? std::clamp(sun->shadowStrength, 0.0f, 1.0f) : 0;
  softShadows_ = preset.softShadows;
  // Takes a sun, its own switch and a preset with a map size. RenderCamera draws blob shadows
  // whenever this is false.
  shadowsThisFrame_ = sun && sun->shadows && preset.shadowMapSize > 0;
  if (shadowsThisFrame_) RenderShadowMap(system, *sun, preset.shadowMapSize);

  // Texture cameras come first, so that meshes on the screen that show their pictures get this
  // frame's and not the last one's.
  for (const Camera* cam : cameras) {
    if (!cam->targetTexture) continue;
    GpuRenderTarget* t = TargetFor(*cam->targetTexture);
    // The scale is 1 because pixelRect already counts in the render texture's own pixels.
    RenderCamera(system, *cam, t->target, 1);
  }
  for (const Camera* cam : cameras) {
    if (cam->targetTexture) continue;
    RenderCamera(system, *cam, scene_, sceneScale);
  }
  // Comes after every screen camera and before the overlay, which is drawn straight into the frame
  // at full size and so stays sharp at a low render scale.
  ResolveScene();
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
  DrawOverlay(system.overlay(), width, height);
  stats_.gpuMeshes = int(meshes_.size());
  stats_.gpuTextures = int(textures_.size());
  const GLenum err = glGetError();
  // Reported during the first three frames only, so that an error repeated every frame does not
  // flood the log.
  if (err != GL_NO_ERROR && frames_ < 4) Log::Warning("GL error 0x{:x} during a frame", err);
}

void Renderer::RenderShadowMap(RenderSystem& system, const Light& sun, int size) {
  // The texture and its framebuffer are rebuilt only when the preset's size changes; otherwise
  // last frame's pair is drawn over.
  if (shadowSize_ != size) {
    glDeleteTextures(1, &shadowTexture_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // With comparison on, linear filtering may blend the results of neighbouring texels, which
    // softens the edge even with one tap.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, and desktop GL 3.3 calls a framebuffer incomplete if its draw
    // or read buffer names a missing one.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadowSize_ = size;
  }
  // The map covers a sphere ahead of the main camera, snapped to whole texels so that
  // shadow edges hold still while the camera moves.
  const Camera* cam = Camera::main();
  // A shadow distance of 50 puts the focus 20 m ahead with a radius of 30, which reaches from 10 m
  // behind the camera to 50 m in front. All cameras use this one map, wherever they stand.
  const float reach = std::max(sun.shadowDistance, 1.0f);
  const Vec3 focus =
      cam ? cam->transform().position() + cam->transform().forward() * reach * 0.4f : Vec3(0);
  const float radius = reach * 0.6f;
  const Vec3 dir = sun.direction();
  // A sun almost straight overhead is nearly parallel to the up vector, which would leave the
  // rotation undetermined, so forward takes its place.
  const Quat rot = LookRotation(dir, std::abs(dir.y) > 0.99f ? kForward : kUp);
  // Only turns, without moving: the focus enters through the ortho bounds below. The texel grid
  // thus stays fixed to the world's origin, which the snapping relies on.
  const Mat4 view = glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::mat4_cast(glm::inverse(rot));
  Vec3 f = Vec3(view * Vec4(focus, 1));
  // A radius of 30 on a 2048 map gives texels of about 0.03 m; the box moves in whole steps of
  // that size.
  const float texel = 2 * radius / float(size);
  f.x = std::floor(f.x / texel) * texel;
  f.y = std::floor(f.y / texel) * texel;
  // The near side reaches 100 m further towards the sun than the sphere does, so that tall or
  // distant things outside it can still cast shadows into it.
  const Mat4 proj = glm::ortho(f.x - radius, f.x + radius, f.y - radius, f.y + radius,
                               -f.z - radius - 100, -f.z + radius);
  lightViewProj_ = proj * view;
  const Frustum frustum(lightViewProj_);

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, size, size);
  glEnable(GL_DEPTH_TEST);
  // glClear obeys the depth mask, so writing must be on before the map is cleared.
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // Back faces are left out as in the camera's passes: the nearest surface a closed mesh shows
  // the sun is one that faces it, so the map is the same at half the rasterising.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth a little away from the sun, more on steep slopes, so that a surface
  // does not shadow itself. The shader's bias comes on top of this.
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(depth_.id);
  SetMat4(depth_["uLightViewProj"], lightViewProj_);
  for (const MeshRenderer* r : system.meshRenderers()) {
    // Camera layers play no part here, as the map is shared: an object hidden from one camera
    // still casts its shadow.
    if (!r->castShadows || r->material.transparent) continue;
    GpuMesh* m = MeshFor(r->mesh);
    if (!m) continue;
    const Mat4 model = r->transform().localToWorldMatrix();
    if (!frustum.SeesMesh(m->bounds, model, r->transform())) continue;
    SetMat4(depth_["uModel"], model);
    glBindVertexArray(m->vao);
    glDrawElements(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  stats_.shadowMapSize = size;
}

void Renderer::RenderCamera(RenderSystem& system, const Camera& camera, const Target& target,
                            float scale) {
  const PixelBox b = ViewportOf(camera, target, scale);
  // A viewport entirely off the screen, or rounded down to no pixels, draws nothing and is not
  // counted.
  if (b.w <= 0 || b.h <= 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glViewport(b.x, b.y, b.w, b.h);
  // A scissored clear is drawn pixel by pixel; a whole-target one is the driver's fast clear.
  if (b.Covers(target)) {
    glDisable(GL_SCISSOR_TEST);
  } else {
    glScissor(b.x, b.y, b.w, b.h);
    glEnable(GL_SCISSOR_TEST);
  }
  // On before the clears below, which would otherwise leave the old depth in place.
  glDepthMask(GL_TRUE);

  View v;
  v.view = camera.viewMatrix();
  v.proj = camera.projectionMatrix();
  v.viewProj = v.proj * v.view;
  v.position = camera.transform().position();
  v.right = camera.transform().right();
  v.up = camera.transform().up();

  const RenderSettings& settings = system.settings;
  switch (camera.clearFlags) {
    case CameraClear::Skybox:  // the sky goes in behind the opaque meshes
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::SolidColor:
      glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b,
                   camera.backgroundColor.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    // Keeps colour and depth, so this camera's meshes can be hidden by what earlier cameras drew.
    case CameraClear::Nothing:
      break;
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  BeginLitView(settings, v);
  DrawMeshes(system, camera, v, false);
  if (camera.clearFlags == CameraClear::Skybox) DrawSky(settings, v);
  glEnable(GL_BLEND);
  // Alpha uses a factor of 1 for the source, so drawing something see-through does not lower the
  // alpha of a target that was opaque.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // From here on things are tested against the opaque depth but do not write their own, so that
  // one transparent surface does not cut out another behind it.
  glDepthMask(GL_FALSE);
  // Blobs lie on opaque ground and go before the other transparent meshes, so that glass or smoke
  // above them blends over them.
  if (!shadowsThisFrame_) DrawBlobShadows(system, camera, v);
  DrawMeshes(system, camera, v, true);
  DrawParticles(system, camera, v);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // The clears and blits that follow obey the scissor as well, so one camera's rectangle must not
  // stay on.
  glDisable(GL_SCISSOR_TEST);
  litView_ = nullptr;
  ++stats_.camerasDrawn;
}

void Renderer::DrawSky(const RenderSettings& s, const View& v) {
  // At the far plane: only what the cleared depth still holds passes.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(sky_.id);
  // The sky's program has replaced the lit one, so the next lit draw must bind its own again.
  currentLit_ = 0;
  SetMat4(sky_["uInverseViewProj"], glm::inverse(v.viewProj));
  glUniform3fv(sky_["uTop"], 1, &s.skyTopColor[0]);
  glUniform3fv(sky_["uHorizon"], 1, &s.skyHorizonColor[0]);
  glUniform3fv(sky_["uBottom"], 1, &s.skyBottomColor[0]);
  glBindVertexArray(emptyVao_);
  // The vertex shader makes the corners from the vertex number: (-1, -1), (3, -1) and (-1, 3), a
  // triangle that holds the whole viewport. At depth 1 it passes the less-or-equal test where the
  // depth is still the cleared 1.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

void Renderer::BeginLitView(const RenderSettings& s, const View& v) {
  litView_ = &v;
  litSettings_ = &s;
  // The new number makes every variant's uniforms out of date at once; each is brought up to date
  // in UseLit when it is first needed.
  ++viewSerial_;
  currentLit_ = 0;
  glActiveTexture(GL_TEXTURE1);
  // The shadow map stays on unit 1 for the whole view, while materials change unit 0.
  glBindTexture(GL_TEXTURE_2D, shadowsThisFrame_ ? shadowTexture_ : blankDepth_);
  // TextureFor and DrawMesh bind to whichever unit is active, so it must be unit 0 again, or a
  // material's texture would replace the shadow map.
  glActiveTexture(GL_TEXTURE0);
}

LitProgram* Renderer::UseLit(int key) {
  LitProgram& p = lit_[size_t(key)];
  // The failure was logged once; from then on the variant's draws are skipped without compiling it
  // again every frame.
  if (p.failed) return nullptr;
  if (!p.id) {
    p.id = LinkProgram(gles_, kLitVertex, kLitFragment, "lit", LitDefines(key));
    if (!p.id) {
      p.failed = true;
      return nullptr;
    }
    p.Find();
    glUseProgram(p.id);
    // Sampler units belong to the program and keep their value, so they are set once after
    // linking: 0 for the material, 1 for the shadow map.
    glUniform1i(glGetUniformLocation(p.id, "uTexture"), 0);
    glUniform1i(glGetUniformLocation(p.id, "uShadowMap"), 1);
    currentLit_ = p.id;
  }
  if (currentLit_ != p.id) {
    glUseProgram(p.id);
    currentLit_ = p.id;
  }
  // Filled in once per variant and camera, not per mesh. Init calls this with no view, which only
  // compiles the variant.
  if (litView_ && p.viewSerial != viewSerial_) {
    p.viewSerial = viewSerial_;
    const View& v = *litView_;
    const RenderSettings& s = *litSettings_;
    SetMat4(p.viewProj, v.viewProj);
    SetMat4(p.lightViewProj, lightViewProj_);
    glUniform3fv(p.lightDir, 1, &lightDir_[0]);
    glUniform3fv(p.lightColor, 1, &lightColor_[0]);
    glUniform3fv(p.ambient, 1, &s.ambientColor[0]);
    glUniform1f(p.shadowStrength, shadowStrength_);
    // The soft taps lie 0.75 of a texel from the centre on each axis, so the four of them cover an
    // edge about a texel and a half wide.
    glUniform1f(p.shadowTexel, shadowSize_ > 0 ? 0.75f / float(shadowSize_) : 0);
    glUniform3fv(p.cameraPos, 1, &v.position[0]);
    const Vec3 fog(s.fogStart, s.fogEnd, s.fog ? 1 : 0);
    glUniform3fv(p.fog, 1, &fog[0]);
    glUniform3fv(p.fogColor, 1, &s.fogColor[0]);
  }
  return &p;
}

// A textured, lit, shadow-receiving mesh in fog with soft shadows gives 1 + 4 + 2 + 16 = 23. An
// unlit one takes neither lighting nor shadows but keeps the fog.
int Renderer::LitKey(const Material& material, bool textured, bool receiveShadows) const {
  int key = textured ? kLitTextured : 0;
  if (litSettings_ && litSettings_->fog) key |= kLitFog;
  if (!material.unlit) {
    key |= kLitLighting;
    if (shadowsThisFrame_ && receiveShadows) key |= softShadows_ ? kLitSoftShadow : kLitHardShadow;
  }
  return key;
}

void Renderer::DrawMesh(GpuMesh& mesh, const Mat4& model, const Material& material,
                        bool receiveShadows) {
  bool flip = false;
  const GLuint tex = TextureFor(material.texture, &flip);
  // An image that ended up as the white texture takes the variant that does not sample, with the
  // same result for less work.
  const bool textured = tex != whiteTexture_;
  LitProgram* p = UseLit(LitKey(material, textured, receiveShadows));
  if (!p) return;
  if (textured) {
    glBindTexture(GL_TEXTURE_2D, tex);
    Vec4 uv(material.textureTiling, material.textureOffset);
    // Turns v over after tiling: 1 - (v * tiling + offset) equals v * -tiling + (1 - offset). With
    // tiling 2 and offset 0.25, v = 0.5 gives 1.25 unflipped and -0.25 flipped, by either form.
    if (flip) uv = Vec4(uv.x, -uv.y, uv.z, 1 - uv.w);
    glUniform4fv(p->uvTransform, 1, &uv[0]);
  }
  SetMat4(p->model, model);
  if (!material.unlit) {
    // The inverse transpose keeps normals at right angles to their surface under uneven scale,
    // where the model matrix itself would tilt them.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
  }
  glUniform4fv(p->color, 1, &material.color[0]);
  glBindVertexArray(mesh.vao);
  glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
  stats_.triangles += mesh.indexCount / 3;
}

// Called twice per camera, for the opaque meshes and later for the transparent ones; both passes
// share the culling and differ in their order.
void Renderer::DrawMeshes(RenderSystem& system, const Camera& camera, const View& v,
                          bool transparent) {
  const Frustum frustum(v.viewProj);
  std::vector<DrawItem> items;
  for (const MeshRenderer* r : system.meshRenderers()) {
    if (r->material.transparent != transparent) continue;
    if (!OnLayer(camera.cullingMask, r->gameObject().layer())) continue;
    GpuMesh* m = MeshFor(r->mesh);
    if (!m) continue;
    const Mat4 model = r->transform().localToWorldMatrix();
    if (!frustum.SeesMesh(m->bounds, model, r->transform())) continue;
    const Vec3 center = Vec3(model * Vec4(m->bounds.center(), 1));
    items.push_back({r, m, model, glm::length(center - v.position)});
  }
  if (transparent) {
    // Far to near, because blending needs what lies behind to be there already. Distances are to
    // the bounds' centres, and equal ones keep their order, so such meshes do not swap from frame
    // to frame.
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
  } else {
    // Near to far: a pixel already covered fails the depth test before it is shaded.
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
  }
  for (const DrawItem& item : items) {
    DrawMesh(*item.mesh, item.model, item.renderer->material, item.renderer->receiveShadows);
  }
}

void Renderer::DrawBlobShadows(RenderSystem& system, const Camera& camera, const View& v) {
  // The disc goes through the same cache as other meshes and so shows up in the count of GPU
  // meshes.
  GpuMesh* disc = MeshFor(blobDisc_);
  if (!disc) return;
  // What a blob can fall on: the tops of the shadow-receiving things that cast no blob.
  std::vector<Bounds> grounds;
  for (const MeshRenderer* r : system.meshRenderers()) {
    if (r->receiveShadows && !r->castBlobShadow && !r->material.transparent && r->mesh) {
      grounds.push_back(r->worldBounds());
    }
  }
  Material shade;
  shade.unlit = true;
  const Frustum frustum(v.viewProj);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pulls the blob towards the camera in depth, so that together with the small lift below it does
  // not flicker against the ground it lies on.
  glPolygonOffset(-1.0f, -2.0f);
  for (const MeshRenderer* r : system.meshRenderers()) {
    if (!r->castBlobShadow || !r->mesh) continue;
    if (!OnLayer(camera.cullingMask, r->gameObject().layer())) continue;
    const Bounds b = r->worldBounds();
    const Vec3 c = b.center();
    // The highest ground top at or below the object's lowest point, straight under it.
    float groundY = b.min.y;
    bool found = false;
    for (const Bounds& gb : grounds) {
      // Only the object's centre is tested, against the ground's bounding box. A sloping or uneven
      // ground therefore counts as flat at its highest point.
      if (c.x < gb.min.x || c.x > gb.max.x || c.z < gb.min.z || c.z > gb.max.z) continue;
      // Allows the ground to stand 5 cm above the object's foot, for things that sink in a little.
      // For a foot at 2 and tops at 0, 1.5 and 3 this picks 1.5.
      if (gb.max.y > b.min.y + 0.05f || (found && gb.max.y <= groundY)) continue;
      groundY = gb.max.y;
      found = true;
    }
    // 0 also when no ground was found, which puts a full-strength blob at the object's foot.
    // Otherwise the alpha falls from 0.55 on the ground to 0.275 at 4 m and stays at about 0.14
    // from 6 m up.
    const float height = std::max(b.min.y - groundY, 0.0f);
    // The disc has a radius of 1, so this is the scale itself: an object 1 m wide gets a blob 0.8
    // m in radius, a little wider than the object.
    const float radius = 0.8f * std::max(b.size().x, b.size().z) * r->blobShadowScale;
    const Vec3 at(c.x, groundY + 0.02f, c.z);
    if (radius <= 0 || !frustum.SeesSphere(at, radius)) continue;
    // Higher objects leave fainter blobs.
    shade.color = Vec4(0, 0, 0, 0.55f * std::clamp(1 - height / 8, 0.25f, 1.0f));
    const Mat4 model = glm::scale(glm::translate(Mat4(1), at), Vec3(radius, 1, radius));
    DrawMesh(*disc, model, shade, false);
    ++stats_.blobShadows;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Gathers the particles of all visible systems into one buffer and draws them in one call. Each
// becomes two triangles spread along the camera's right and up, so it faces this camera and must
// be rebuilt for the next.
void Renderer::DrawParticles(RenderSystem& system, const Camera& camera, const View& v) {
  scratch_.clear();
  for (const ParticleSystem* ps : system.particleSystems()) {
    if (!OnLayer(camera.cullingMask, ps->gameObject().layer())) continue;
    for (const Particle& p : ps->particles()) {
      const Vec4 c = ps->ColorOf(p);
      const float half = ps->SizeOf(p) * 0.5f;
      const Vec2 corners[6] = {{-1, 1}, {1, 1}, {1, -1}, {-1, 1}, {1, -1}, {-1, -1}};
      for (const Vec2& k : corners) {
        const Vec3 pos = p.position + (v.right * k.x + v.up * k.y) * half;
        scratch_.insert(scratch_.end(), {pos.x, pos.y, pos.z, c.r, c.g, c.b, c.a, k.x, k.y});
      }
    }
  }
  // Leaves before any state is touched, so an empty pass has nothing to restore.
  if (scratch_.empty()) return;
  glDisable(GL_CULL_FACE);
  glUseProgram(particle_.id);
  SetMat4(particle_["uViewProj"], v.viewProj);
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(float)), scratch_.data(),
               GL_STREAM_DRAW);
  InterleavedFloats({3, 4, 2});
  // Nine floats make a vertex (position 3, colour 4, corner 2) and six vertices a particle. A
  // change to the layout must reach the insert, InterleavedFloats and this count together.
  const GLsizei count = GLsizei(scratch_.size() / 9);
  glDrawArrays(GL_TRIANGLES, 0, count);
  ++stats_.drawCalls;
  stats_.particles += count / 6;
  // Another program is in use now, so the lit one must be bound afresh.
  currentLit_ = 0;
  glEnable(GL_CULL_FACE);
}

void Renderer::DrawOverlay(const DrawList2D& list, int width, int height) {
  stats_.overlayQuads = int(list.quads.size());
  if (list.quads.empty()) return;
  // The last camera may have left a smaller viewport, perhaps at the scene's scale.
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The frame stays opaque: colour blends by the quad's alpha, the frame's alpha only grows.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(overlay_.id);
  glUniform2f(overlay_["uScreen"], float(width), float(height));
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);

  // Consecutive quads with the same texture and clip go out as one draw.
  size_t begin = 0;
  while (begin < list.quads.size()) {
    const Quad2D& first = list.quads[begin];
    // Only neighbours are joined, since the list's order decides what lies on top; equal textures
    // further along start a batch of their own.
    size_t end = begin + 1;
    auto sameClip = [](const Rect& a, const Rect& b) {
      return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    while (end < list.quads.size() && list.quads[end].texture == first.texture &&
           sameClip(list.quads[end].clip, first.clip)) {
      ++end;
    }
    bool flip = false;
    const GLuint tex = TextureFor(first.texture, &flip);
    scratch_.clear();
    for (size_t i = begin; i < end; ++i) {
      const Quad2D& q = list.quads[i];
      // The corners go round the quad, so 0, 1, 2 and 0, 2, 3 are its two halves.
      for (int k : {0, 1, 2, 0, 2, 3}) {
        const float v = flip ? 1 - q.uv[k].y : q.uv[k].y;
        scratch_.insert(scratch_.end(), {q.corners[k].x, q.corners[k].y, q.uv[k].x, v, q.color.r,
                                         q.color.g, q.color.b, q.color.a});
      }
    }
    // A clip without width means no clipping, so the scissor left on by the batch before has to be
    // turned off.
    if (first.clip.width > 0) {
      glEnable(GL_SCISSOR_TEST);
      const int cx = int(std::floor(first.clip.x)), cw = int(std::ceil(first.clip.width));
      const int ch = int(std::ceil(first.clip.height));
      // GL counts from the bottom: in a frame 600 high, a clip at y = 100 and 50 high starts at
      // 600 - 100 - 50 = 450.
      glScissor(cx, height - int(std::floor(first.clip.y)) - ch, std::max(cw, 0), std::max(ch, 0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, tex);
    // Gives the buffer new storage for each batch, so earlier draws that the GPU has not finished
    // keep their data.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STREAM_DRAW);
    InterleavedFloats({2, 2, 4});
    // Eight floats make a vertex: position 2, uv 2, colour 4.
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(scratch_.size() / 8));
    ++stats_.drawCalls;
    begin = end;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

bool Renderer::ReadFrame(Image& out) {
  // False before the first frame and after one the driver could not hold; `out` is then left as it
  // was.
  if (!frame_.fbo || !targetsReady_) return false;
  out.width = frame_.width;
  out.height = frame_.height;
  out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
  std::vector<uint8_t> raw(out.rgba.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  const size_t row = size_t(out.width) * 4;
  for (int y = 0; y < out.height; ++y) {
    // GL hands over the bottom row first while images start at the top: in a picture of 3 rows,
    // output row 0 comes from row 2.
    std::copy_n(raw.begin() + long(size_t(out.height - 1 - y) * row), row,
                out.rgba.begin() + long(size_t(y) * row));
  }
  out.Touch();
  return glGetError() == GL_NO_ERROR;
}

// Framebuffer 0 is the window's own. If the window's size differs from the frame's, the picture is
// stretched to fit without smoothing.
void Renderer::CopyToWindow(int width, int height) {
  if (!frame_.fbo || !targetsReady_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, frame_.width, frame_.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(bool gles) {
  auto r = std::make_unique<Renderer>(gles);
  // Returning here destroys the half-built renderer, which frees the programs that did link.
  if (!r->Init()) return nullptr;
  return r;
}

}  // namespace hs
