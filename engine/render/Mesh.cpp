/*
 * Builds and edits triangle meshes on the CPU. The generators lay out faces directly or describe a
 * profile that Revolve sweeps around the y axis; either way FlatBuilder gives each triangle it
 * keeps its own corners and face normal. The editing methods change a mesh in place and raise its
 * version, while MergeMeshes copies transformed parts into a new one. Corner order matters
 * throughout, because it decides which way a face and its normal point.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hs {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Collects flat-shaded triangles; each gets three fresh corners carrying the face normal.
class FlatBuilder {
 public:
  explicit FlatBuilder(bool withColors = false)
      : mesh_(std::make_shared<Mesh>()), colored_(withColors) {}

  void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc, Vec4 ca = Vec4(1),
                Vec4 cb = Vec4(1), Vec4 cc = Vec4(1)) {
    const Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // Poles of revolved shapes make zero-area triangles; they would only carry NaN normals.
    if (len < 1e-9f) return;
    const Vec3 unit = n / len;
    const Vec3 p[3] = {a, b, c};
    const Vec2 uv[3] = {ua, ub, uc};
    const Vec4 col[3] = {ca, cb, cc};
    for (int i = 0; i < 3; ++i) {
      // The index is taken before the position is pushed, so it names the corner about to be
      // added.
      mesh_->indices.push_back(static_cast<uint32_t>(mesh_->positions.size()));
      mesh_->positions.push_back(p[i]);
      mesh_->normals.push_back(unit);
      mesh_->uvs.push_back(uv[i]);
      // Without colours the list stays empty, since a partly filled one would break the
      // one-per-position rule.
      if (colored_) mesh_->colors.push_back(col[i]);
    }
  }
  // Corners clockwise as seen from the front: top-left, top-right, bottom-right, bottom-left.
  void Quad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 0},
            Vec2 uv2 = {1, 1}, Vec2 uv3 = {0, 1}) {
    Triangle(p0, p1, p2, uv0, uv1, uv2);
    Triangle(p0, p2, p3, uv0, uv2, uv3);
  }
  // Moves the mesh out and leaves the builder holding null, so this must be the last call on it.
  std::shared_ptr<Mesh> Finish() { return std::move(mesh_); }

 private:
  std::shared_ptr<Mesh> mesh_;
  bool colored_ = false;
};

// Turns a profile (radius, height) listed from top to bottom around the y axis.
std::shared_ptr<Mesh> Revolve(std::vector<Vec2> profile, int segments) {
  segments = std::max(segments, 3);
  // sin(pi) and cos(pi / 2) are not quite zero in floats; poles must be exact points.
  for (Vec2& p : profile) {
    if (std::abs(p.x) < 1e-5f) p.x = 0;
  }
  FlatBuilder b;
  auto at = [&](size_t i, int j) {
    // The modulo sends column `segments` back to angle 0, so the seam closes on exactly the same
    // points while u still runs on to 1.
    const float phi = 2 * kPi * float(j % segments) / float(segments);
    return Vec3(profile[i].x * std::cos(phi), profile[i].y, profile[i].x * std::sin(phi));
  };
  const float rows = float(profile.size() - 1);
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    for (int j = 0; j < segments; ++j) {
      const float u0 = float(j) / float(segments), u1 = float(j + 1) / float(segments);
      const float v0 = float(i) / rows, v1 = float(i + 1) / rows;
      // These corners are clockwise from outside only if the profile descends. In a row that
      // touches a pole two corners coincide, so one of the quad's two triangles has no area and is
      // dropped: a sphere of 16 segments and 10 rings keeps 288 of 320.
      b.Quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j), {u0, v0}, {u1, v0}, {u1, v1},
             {u0, v1});
    }
  }
  return b.Finish();
}

// A hemisphere's profile from its pole to its equator, centred at height `y`.
void AppendCap(std::vector<Vec2>& profile, float radius, float y, int steps, bool top) {
  // The top cap runs from pole to equator and the bottom one from equator to pole, so appending
  // top then bottom keeps the profile descending as Revolve needs.
  for (int k = 0; k <= steps; ++k) {
    const float t = 0.5f * kPi * float(k) / float(steps);
    if (top) {
      profile.push_back({radius * std::sin(t), y + radius * std::cos(t)});
    } else {
      profile.push_back({radius * std::cos(t), y - radius * std::sin(t)});
    }
  }
}

}  // namespace

Bounds Mesh::bounds() const {
  if (positions.empty()) return {};
  // Starting from a real vertex keeps the origin out of the box unless the mesh reaches it.
  Bounds b{positions[0], positions[0]};
  for (const Vec3& p : positions) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), Vec3(0));
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const uint32_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
    if (std::max({i0, i1, i2}) >= positions.size()) continue;
    // Left unnormalised on purpose: its length is twice the triangle's area, so larger triangles
    // weigh more in the average at a shared corner.
    const Vec3 n = glm::cross(positions[i1] - positions[i0], positions[i2] - positions[i0]);
    normals[i0] += n;
    normals[i1] += n;
    normals[i2] += n;
  }
  for (Vec3& n : normals) {
    const float len = glm::length(n);
    // A corner that no valid triangle uses, or whose normals cancel out, gets the up vector
    // instead of a division by zero.
    n = len > 1e-12f ? n / len : kUp;
  }
  Touch();
}

void Mesh::Flatten() {
  // The result is built aside because the old arrays are read by index until the loop ends.
  // Colours or uvs whose count does not match the positions are dropped.
  Mesh flat;
  const bool hasColors = colors.size() == positions.size();
  const bool hasUvs = uvs.size() == positions.size();
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const uint32_t idx[3] = {indices[t], indices[t + 1], indices[t + 2]};
    if (std::max({idx[0], idx[1], idx[2]}) >= positions.size()) continue;
    Vec3 n =
        glm::cross(positions[idx[1]] - positions[idx[0]], positions[idx[2]] - positions[idx[0]]);
    const float len = glm::length(n);
    n = len > 1e-12f ? n / len : kUp;
    for (uint32_t i : idx) {
      flat.indices.push_back(static_cast<uint32_t>(flat.positions.size()));
      flat.positions.push_back(positions[i]);
      flat.normals.push_back(n);
      if (hasColors) flat.colors.push_back(colors[i]);
      if (hasUvs) flat.uvs.push_back(uvs[i]);
    }
  }
  // A fresh mesh starts at version 1, so the old count is carried across the assignment: 5 becomes
  // 6, and the renderer sees a change.
  const uint64_t v = version;
  *this = std::move(flat);
  version = v + 1;
}

void Mesh::SetColor(Vec4 color) {
  colors.assign(positions.size(), color);
  Touch();
}

std::shared_ptr<Mesh> Mesh::Box(Vec3 size) {
  FlatBuilder b;
  const Vec3 h = size * 0.5f;
  const Vec3 faces[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : faces) {
    // As a viewer facing the face sees it: `up` is up, `right` = cross(n, up) is to the right.
    const Vec3 up = std::abs(n.y) > 0.5f ? Vec3(0, 0, n.y) : kUp;
    // World up is parallel to the normals of the top and bottom faces and would make this zero,
    // hence the z-aligned `up` there. For n = (0, 0, -1) the result is (1, 0, 0).
    const Vec3 right = glm::cross(n, up);
    const Vec3 c = n * h, r = right * h, u = up * h;
    b.Quad(c - r + u, c + r + u, c + r - u, c - r - u);
  }
  return b.Finish();
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
  rings = std::max(rings, 2);
  std::vector<Vec2> profile;
  for (int i = 0; i <= rings; ++i) {
    const float t = kPi * float(i) / float(rings);
    profile.push_back({radius * std::sin(t), radius * std::cos(t)});
  }
  return Revolve(profile, segments);
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int rings) {
  // Height of the hemisphere centres above and below the origin. Radius 0.5 and height 2 give 0.5,
  // and the gap between the two equators becomes the straight side; a height under twice the
  // radius gives 0, a plain sphere.
  const float half = std::max(height * 0.5f - radius, 0.0f);
  const int steps = std::max(rings / 2, 1);
  std::vector<Vec2> profile;
  AppendCap(profile, radius, half, steps, true);
  AppendCap(profile, radius, -half, steps, false);
  return Revolve(profile, segments);
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
  const float h = height * 0.5f;
  // The zero-radius points at both ends close the tube with flat caps.
  return Revolve({{0, h}, {radius, h}, {radius, -h}, {0, -h}}, segments);
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
  const float h = height * 0.5f;
  return Revolve({{0, h}, {radius, -h}, {0, -h}}, segments);
}

std::shared_ptr<Mesh> Mesh::Plane(Vec2 size, int subdivisions) {
  subdivisions = std::max(subdivisions, 1);
  FlatBuilder b;
  const float n = float(subdivisions);
  auto at = [&](int i, int j) {  // i along x, j along z from the far (+z) edge
    // With size 10 and two subdivisions, x takes the values -5, 0 and 5 while z takes 5, 0 and -5.
    return Vec3(size.x * (float(i) / n - 0.5f), 0, size.y * (0.5f - float(j) / n));
  };
  for (int j = 0; j < subdivisions; ++j) {
    for (int i = 0; i < subdivisions; ++i) {
      const float u0 = float(i) / n, u1 = float(i + 1) / n, v0 = float(j) / n,
                  v1 = float(j + 1) / n;
      b.Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), {u0, v0}, {u1, v0}, {u1, v1},
             {u0, v1});
    }
  }
  return b.Finish();
}

std::shared_ptr<Mesh> Mesh::Quad(Vec2 size) {
  FlatBuilder b;
  const float x = size.x * 0.5f, y = size.y * 0.5f;
  b.Quad({-x, y, 0}, {x, y, 0}, {x, -y, 0}, {-x, -y, 0});
  return b.Finish();
}

std::shared_ptr<Mesh> Mesh::Disc(float radius, int segments, Vec4 centerColor, Vec4 rimColor) {
  segments = std::max(segments, 3);
  FlatBuilder b(true);
  auto rim = [&](int j) {
    const float phi = 2 * kPi * float(j) / float(segments);
    return Vec3(radius * std::cos(phi), 0, radius * std::sin(phi));
  };
  // Maps the disc onto the texture's inscribed circle: x = radius gives u = 1, and z = radius
  // gives v = 0, the top row.
  auto uv = [&](Vec3 p) { return Vec2(0.5f + p.x / (2 * radius), 0.5f - p.z / (2 * radius)); };
  for (int j = 0; j < segments; ++j) {
    const Vec3 p1 = rim(j + 1), p0 = rim(j);
    // The angle grows anticlockwise seen from above, so p1 comes before p0 to make the triangle
    // face +y.
    b.Triangle(Vec3(0), p1, p0, {0.5f, 0.5f}, uv(p1), uv(p0), centerColor, rimColor, rimColor);
  }
  return b.Finish();
}

MeshPtr MergeMeshes(const std::vector<MeshPart>& parts) {
  auto out = std::make_shared<Mesh>();
  // A single part without full uvs drops them for the whole result, which must have one per
  // position or none.
  bool allUvs = true;
  for (const MeshPart& part : parts) {
    if (part.mesh && part.mesh->uvs.size() != part.mesh->positions.size()) allUvs = false;
  }
  for (const MeshPart& part : parts) {
    if (!part.mesh) continue;
    const Mesh& m = *part.mesh;
    // Shifts this part's indices past the vertices already merged: after a 36-vertex box, index 0
    // becomes 36.
    const uint32_t base = static_cast<uint32_t>(out->positions.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
    // where the plain matrix would tilt them.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.transform)));
    const bool hasColors = m.colors.size() == m.positions.size();
    for (size_t i = 0; i < m.positions.size(); ++i) {
      out->positions.push_back(Vec3(part.transform * Vec4(m.positions[i], 1)));
      const Vec3 n = i < m.normals.size() ? normalMatrix * m.normals[i] : kUp;
      const float len = glm::length(n);
      out->normals.push_back(len > 1e-12f ? n / len : kUp);
      out->colors.push_back(part.color * (hasColors ? m.colors[i] : Vec4(1)));
      if (allUvs) out->uvs.push_back(m.uvs[i]);
    }
    // A mirroring transform turns every triangle inside out unless its winding is swapped too.
    const bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
      const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
      // Checked against this part's own count, because once `base` is added a bad index could land
      // on another part's vertices.
      if (std::max({a, b, c}) >= m.positions.size()) continue;
      out->indices.push_back(base + a);
      out->indices.push_back(base + (mirrored ? c : b));
      out->indices.push_back(base + (mirrored ? b : c));
    }
  }
  return out;
}

}  // namespace hs
