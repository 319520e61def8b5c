/*
 * Keeps GPU copies of meshes, textures and video pictures, made when a draw first asks for them
 * and found again by id. Each lookup stamps its entry with the current frame number; BeginFrame
 * advances that number and deletes entries whose stamp has grown old. After upload a mesh or
 * texture is not compared with its source again, while a video picture is, through the player's
 * frame version. The OpenGL context must be current for all of it, the destructor included.
 */
#include "app/gl/GlResources.h"

#include <cstring>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/VideoPlayer.h"

namespace hc::gl {
namespace {

// Frames an entry may go unused before it is let go: a few seconds, so a mesh shown again after a
// short while (a popup closing) is still there.
constexpr uint64_t kKeepUnusedFrames = 600;

void DeleteMesh(Resources::GpuMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
}

// Uploads go through unit 0, the one every draw binds its surface texture to: the other units
// hold what a shader samples besides (the shadow map) and must not be disturbed.
GLuint MakeTexture(int w, int h, const uint8_t* rgba, bool point, bool clamp) {
  glActiveTexture(GL_TEXTURE0);
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The minifying filters below read mip levels, and without the full chain the texture would be
  // incomplete.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  point ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  GLint wrap = clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return id;
}

}  // namespace

Resources::~Resources() {
  for (auto& [id, m] : meshes_) DeleteMesh(m);
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
  for (auto& [id, t] : videos_) glDeleteTextures(1, &t.id);
  if (white_) glDeleteTextures(1, &white_);
}

void Resources::BeginFrame() {
  ++frame_;
  // The sweep runs on every 60th frame. An entry last used in frame 1 is 599 frames old at frame
  // 600 and stays; it goes at frame 660.
  if (frame_ % 60 != 0) return;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frame_ - it->second.lastUsed < kKeepUnusedFrames) {
      ++it;
      continue;
    }
    DeleteMesh(it->second);
    it = meshes_.erase(it);
  }
  auto dropTextures = [&](auto& map) {
    for (auto it = map.begin(); it != map.end();) {
      if (frame_ - it->second.lastUsed < kKeepUnusedFrames) {
        ++it;
        continue;
      }
      glDeleteTextures(1, &it->second.id);
      it = map.erase(it);
    }
  };
  dropTextures(textures_);
  dropTextures(videos_);
}

// The reference survives later uploads, as unordered_map does not move its elements, but not a
// BeginFrame that evicts the entry.
const Resources::GpuMesh& Resources::MeshFor(const Mesh& mesh) {
  auto [it, added] = meshes_.try_emplace(mesh.id());
  GpuMesh& g = it->second;
  g.lastUsed = frame_;
  if (!added) return g;

  const size_t n = mesh.vertices.size();
  // Eight floats a vertex, zeroed first, so vertices beyond the end of a shorter normal or
  // coordinate list get zeros.
  std::vector<float> data(n * 8, 0.f);
  for (size_t i = 0; i < n; ++i) {
    float* v = &data[i * 8];
    std::memcpy(v, &mesh.vertices[i], sizeof(float) * 3);
    if (i < mesh.normals.size()) std::memcpy(v + 3, &mesh.normals[i], sizeof(float) * 3);
    if (i < mesh.uv.size()) std::memcpy(v + 6, &mesh.uv[i], sizeof(float) * 2);
  }
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(6 * sizeof(float)));
  glGenBuffers(1, &g.ibo);
  // The vertex array records this binding, so g.vao must still be bound here; a draw then needs
  // only the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
               GL_STATIC_DRAW);
  g.indexCount = static_cast<GLsizei>(mesh.indices.size());
  glBindVertexArray(0);
  return g;
}

GLuint Resources::TextureFor(const Texture2D& t) {
  auto [it, added] = textures_.try_emplace(t.id());
  it->second.lastUsed = frame_;
  if (added)
    it->second.id =
        MakeTexture(t.width(), t.height(), t.pixels().data(),
                    t.filter() == Texture2D::Filter::Point, t.wrap() == Texture2D::Wrap::Clamp);
  return it->second.id;
}

GLuint Resources::TextureFor(VideoPlayer& player) {
  const VideoFrame* picture = player.texture();
  if (!picture || picture->width < 1 || picture->height < 1) return 0;
  // Index in the high half, generation in the low: index 3, generation 2 gives 0x0000000300000002.
  // A player with the same index but another generation gets its own entry.
  const uint64_t key = (static_cast<uint64_t>(player.id().index) << 32) | player.id().generation;
  auto [it, added] = videos_.try_emplace(key);
  GpuTexture& g = it->second;
  g.lastUsed = frame_;
  // A new entry is uploaded whatever its version says, since it has no texture yet.
  if (!added && g.version == player.frameVersion()) return g.id;
  // Video pictures come top row first; surfaces sample the bottom row at v = 0.
  std::vector<uint8_t> flipped(picture->rgba.size());
  const size_t row = static_cast<size_t>(picture->width) * 4;
  for (int y = 0; y < picture->height; ++y)
    std::memcpy(&flipped[static_cast<size_t>(picture->height - 1 - y) * row],
                &picture->rgba[static_cast<size_t>(y) * row], row);
  // A changed picture gets a new texture, so an id returned for the earlier picture must not be
  // used after this.
  if (g.id) glDeleteTextures(1, &g.id);
  g.id = MakeTexture(picture->width, picture->height, flipped.data(), false, true);
  g.version = player.frameVersion();
  return g.id;
}

GLuint Resources::White() {
  // Made on first use and held outside the maps, so BeginFrame never evicts it.
  if (!white_) {
    const uint8_t px[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, px, true, false);
  }
  return white_;
}

}  // namespace hc::gl
