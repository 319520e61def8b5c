/*
 * Breaks closed convex triangle meshes into cells around scattered points. Cut turns the usable
 * sources into lists of polygons in one shared space, places the seeds, then for one seed after
 * another clips a copy of the shapes by the planes halfway to the other seeds. Polygon corners
 * carry normal and uv through the clipping, and a finished piece is turned back into triangles
 * when it is appended to a mesh. One generator feeds the whole run, so adding or removing a random
 * draw changes the shards a given seed yields.
 */
#include "game/Components/Object/ShardCutter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace hc {

namespace {

// A small generator of our own, so the shards do not depend on (or disturb) the game's random
// sequence.
class SplitMix {
 public:
  explicit SplitMix(uint32_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  // Uses the top 24 bits, which a float holds exactly: the largest result is 16777215 / 16777216,
  // so rounding cannot bring it up to 1.
  float Unit() {  // [0, 1)
    return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24);
  }
  float Range(float a, float b) { return a + (b - a) * Unit(); }

 private:
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint64_t state_;
};

struct Vert {
  Vector3 p;
  Vector3 n;
  Vector2 uv;
};
using Poly = std::vector<Vert>;
using Solid = std::vector<Poly>;

struct Plane {
  Vector3 n;
  float d;  // keeps the points with dot(n, p) <= d
  float Distance(const Vector3& p) const { return glm::dot(n, p) - d; }
};

constexpr float kOnPlane = 1e-6f;

Solid ToSolid(const ShardSource& s) {
  Solid solid;
  const Mesh& m = *s.mesh;
  // The inverse transpose keeps normals perpendicular to their faces when toSpace scales the axes
  // unequally; toSpace must be invertible.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(s.toSpace)));
  auto vert = [&](uint32_t i) {
    Vert v;
    v.p = Vector3(s.toSpace * Vector4(m.vertices[i], 1.f));
    v.n = i < m.normals.size() ? Vec3::Normalized(normalMatrix * m.normals[i]) : Vector3(0);
    v.uv = i < m.uv.size() ? m.uv[i] : Vector2(0);
    return v;
  };
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
    solid.push_back({vert(m.indices[t]), vert(m.indices[t + 1]), vert(m.indices[t + 2])});
  return solid;
}

// The faces' planes, pointing out of the shape (the mesh winds its triangles about the outside).
std::vector<Plane> FacePlanes(const Solid& solid) {
  std::vector<Plane> planes;
  for (const Poly& p : solid) {
    const Vector3 n = glm::cross(p[1].p - p[0].p, p[2].p - p[0].p);
    // A triangle with almost no area has no usable normal, and normalising its cross product would
    // divide by a length near zero.
    if (glm::dot(n, n) < 1e-14f) continue;
    const Vector3 u = glm::normalize(n);
    planes.push_back({u, glm::dot(u, p[0].p)});
  }
  return planes;
}

// Relies on the shape being convex, where a point behind the planes of the faces is inside. A
// point exactly on a face counts as inside.
bool Inside(const std::vector<Plane>& planes, const Vector3& p) {
  for (const Plane& f : planes)
    if (f.Distance(p) > 0.f) return false;
  return true;
}

Vert Lerp(const Vert& a, const Vert& b, float t) {
  return {a.p + (b.p - a.p) * t, Vec3::Normalized(a.n + (b.n - a.n) * t), a.uv + (b.uv - a.uv) * t};
}

// The convex hull of points on a plane, wound counter-clockwise about the plane's normal, or
// nothing when the points span no area.
Poly Cap(const std::vector<Vector3>& points, const Plane& plane) {
  const Vector3 n = plane.n;
  // The helper axis must not be nearly parallel to n, or the cross product below would be close to
  // zero; y takes over once n leans within about 26 degrees of x.
  const Vector3 helper = std::abs(n.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
  const Vector3 u = glm::normalize(glm::cross(helper, n));
  const Vector3 v = glm::cross(n, u);  // u × v = n
  struct P2 {
    float x, y;
    Vector3 p;
  };
  std::vector<P2> pts;
  for (const Vector3& p : points) pts.push_back({glm::dot(p, u), glm::dot(p, v), p});
  std::sort(pts.begin(), pts.end(),
            [](const P2& a, const P2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](const P2& o, const P2& a, const P2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  // Monotone chain: with the points sorted by x, then y, the first pass builds the lower side and
  // the second comes back along the upper one. Repeated points and points along a straight side
  // give a cross product near zero and are popped, which matters because faces sharing an edge
  // report the same crossing.
  std::vector<P2> hull(pts.size() * 2);
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 1e-12f) --k;
    hull[k++] = pts[i];
  }
  // `lower` stops the pops from eating into the finished lower side.
  for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 1e-12f) --k;
    hull[k++] = pts[i];
  }
  if (k < 4) return {};  // the last point repeats the first: fewer than three corners
  hull.resize(k - 1);
  float area = 0;
  for (size_t i = 1; i + 1 < hull.size(); ++i) area += cross(hull[0], hull[i], hull[i + 1]);
  if (area < 1e-10f) return {};
  Poly cap;
  for (const P2& h : hull) cap.push_back({h.p, n, Vector2(h.x, h.y) * 4.f});
  return cap;
}

// Keeps the part of a closed convex surface on the plane's inner side and closes the cut.
Solid Clip(const Solid& solid, const Plane& plane) {
  Solid out;
  std::vector<Vector3> cut;
  bool clipped = false;
  for (const Poly& poly : solid) {
    Poly kept;
    for (size_t i = 0; i < poly.size(); ++i) {
      const Vert& a = poly[i];
      const Vert& b = poly[(i + 1) % poly.size()];
      const float da = plane.Distance(a.p), db = plane.Distance(b.p);
      // Points within kOnPlane of the plane are kept and also join the cut outline. A crossing is
      // computed just for an edge whose ends are clearly on opposite sides, or a corner on the
      // plane would be added twice.
      if (da <= kOnPlane) kept.push_back(a);
      if (std::abs(da) <= kOnPlane) cut.push_back(a.p);
      if ((da < -kOnPlane && db > kOnPlane) || (da > kOnPlane && db < -kOnPlane)) {
        // With da = -1 and db = 3, t is -1 / -4 = 0.25, a quarter of the way from a to b.
        const Vert x = Lerp(a, b, da / (da - db));
        kept.push_back(x);
        cut.push_back(x.p);
      }
      if (da > kOnPlane) clipped = true;
    }
    if (kept.size() >= 3) out.push_back(std::move(kept));
  }
  // A shape that merely touches the plane has points in `cut` but lost nothing, and a cap there
  // would double its own face.
  if (clipped && !out.empty()) {
    Poly cap = Cap(cut, plane);
    if (!cap.empty()) out.push_back(std::move(cap));
  }
  return out;
}

// Seeds spread through the shapes: each one the best of a few candidates, the one farthest from
// the seeds already placed, so no shard is a sliver beside another.
std::vector<Vector3> Seeds(const std::vector<Solid>& solids, int count, SplitMix& rng) {
  std::vector<std::vector<Plane>> planes;
  std::vector<Bounds> boxes;
  std::vector<float> weights;
  float total = 0;
  for (const Solid& s : solids) {
    planes.push_back(FacePlanes(s));
    Bounds b;
    bool first = true;
    for (const Poly& p : s)
      for (const Vert& v : p) {
        Bounds point{v.p, Vector3(0)};
        if (first)
          b = point;
        else
          b.Encapsulate(point);
        first = false;
      }
    boxes.push_back(b);
    // The floor gives flat shapes a share of the seeds: extents of 1, 1 and 0 weigh 0.005 instead
    // of nothing.
    const Vector3 e = glm::max(b.extents, Vector3(0.005f));
    weights.push_back(e.x * e.y * e.z);
    total += weights.back();
  }
  auto sample = [&]() {
    // Picks a shape in proportion to its box volume: with weights 1 and 3, a draw of 0.5 gives
    // pick = 2, which passes the first and lands in the second.
    float pick = rng.Unit() * total;
    size_t s = 0;
    while (s + 1 < weights.size() && pick > weights[s]) pick -= weights[s++];
    const Bounds& b = boxes[s];
    // Points are drawn in the box until one falls inside the shape; after 64 misses the box centre
    // is used, so the call is sure to end.
    for (int attempt = 0; attempt < 64; ++attempt) {
      const Vector3 p =
          b.center +
          b.extents * Vector3(rng.Range(-1, 1), rng.Range(-1, 1), rng.Range(-1, 1)) * 0.98f;
      if (Inside(planes[s], p)) return p;
    }
    return b.center;
  };
  std::vector<Vector3> seeds;
  constexpr int kCandidates = 12;
  while (static_cast<int>(seeds.size()) < count) {
    Vector3 best = sample();
    float bestDistance = -1;
    for (int c = 0; c < kCandidates; ++c) {
      // The first sample doubles as candidate 0. For the first seed there is nothing to measure
      // against, so that sample wins, though the other eleven are still drawn.
      const Vector3 p = c == 0 ? best : sample();
      float nearest = std::numeric_limits<float>::max();
      for (const Vector3& s : seeds) nearest = std::min(nearest, Vec3::SqrMagnitude(p - s));
      if (nearest > bestDistance) bestDistance = nearest, best = p;
    }
    // Two seeds on one spot would leave one of them an empty cell.
    if (!seeds.empty() && bestDistance < 1e-8f) best += Vector3(1e-3f, 0.7e-3f, 0.4e-3f);
    seeds.push_back(best);
  }
  return seeds;
}

void Append(Mesh& mesh, const Solid& solid) {
  for (const Poly& p : solid) {
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (const Vert& v : p) {
      mesh.vertices.push_back(v.p);
      mesh.normals.push_back(v.n);
      mesh.uv.push_back(v.uv);
    }
    // A fan from the first corner is enough because the polygons are convex: four corners give 0 1
    // 2 and 0 2 3.
    for (uint32_t i = 1; i + 1 < p.size(); ++i) {
      mesh.indices.push_back(base);
      mesh.indices.push_back(base + i);
      mesh.indices.push_back(base + i + 1);
    }
  }
}

}  // namespace

std::vector<Shard> ShardCutter::Cut(const std::vector<ShardSource>& sources, int count,
                                    uint32_t seed) {
  std::vector<Solid> solids;
  std::vector<MaterialPtr> materials;
  for (const ShardSource& s : sources) {
    if (!s.mesh || s.mesh->indices.size() < 3) continue;
    solids.push_back(ToSolid(s));
    materials.push_back(s.material);
  }
  if (solids.empty() || count < 1) return {};
  SplitMix rng(seed);
  const std::vector<Vector3> seeds = Seeds(solids, count, rng);

  std::vector<Shard> shards;
  for (size_t i = 0; i < seeds.size(); ++i) {
    // One mesh per material, in the order the sources first use it.
    std::vector<std::pair<MaterialPtr, Mesh>> looks;
    for (size_t s = 0; s < solids.size(); ++s) {
      Solid piece = solids[s];
      for (size_t j = 0; j < seeds.size() && !piece.empty(); ++j) {
        if (j == i) continue;
        const Vector3 n = Vec3::Normalized(seeds[j] - seeds[i]);
        // The plane stands halfway between two seeds: for seeds at x = 0 and x = 2, n is (1, 0, 0)
        // and d is 1, so the first keeps x <= 1.
        piece = Clip(piece, {n, glm::dot(n, (seeds[i] + seeds[j]) * 0.5f)});
      }
      if (piece.empty()) continue;
      auto look = std::find_if(looks.begin(), looks.end(),
                               [&](const auto& l) { return l.first == materials[s]; });
      if (look == looks.end()) look = looks.insert(looks.end(), {materials[s], Mesh()});
      Append(look->second, piece);
    }
    // A cell that holds no geometry yields no shard, so the result may be shorter than `count`.
    if (looks.empty()) continue;
    Bounds box;
    bool first = true;
    for (auto& [material, mesh] : looks) {
      mesh.RecalculateBounds();
      if (first)
        box = mesh.bounds();
      else
        box.Encapsulate(mesh.bounds());
      first = false;
    }
    Shard shard;
    shard.center = box.center;
    shard.bounds = {Vector3(0), box.extents};
    for (auto& [material, mesh] : looks) {
      // The shift needs the joint box of the parts, so it waits for the loop above; it leaves the
      // mesh bounds stale, hence the second calculation.
      for (Vector3& v : mesh.vertices) v -= shard.center;
      mesh.name = "Shard";
      mesh.RecalculateBounds();
      shard.parts.push_back({material, std::make_shared<const Mesh>(std::move(mesh))});
    }
    shards.push_back(std::move(shard));
  }
  return shards;
}

}  // namespace hc
