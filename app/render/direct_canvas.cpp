#include "app/render/direct_canvas.hpp"

#ifdef __EMSCRIPTEN__
#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>
#endif

namespace kb {

#ifdef __EMSCRIPTEN__

namespace {

// SDL's own shaders' sums: positions onto clip space, y down; the texture's texel, its red and
// blue swapped for an ARGB page (uploaded as RGBA bytes), times the vertex's colour.
constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texcoord;
uniform mat4 u_projection;
varying vec4 v_color;
varying vec2 v_texcoord;
void main() {
  v_texcoord = a_texcoord;
  gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
  v_color = a_color;
})";

constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform float u_swap;
uniform float u_plain;
varying vec4 v_color;
#ifdef GL_FRAGMENT_PRECISION_HIGH
varying highp vec2 v_texcoord;
#else
varying mediump vec2 v_texcoord;
#endif
void main() {
  vec4 texel = texture2D(u_texture, v_texcoord);
  texel = mix(texel, texel.bgra, u_swap);
  gl_FragColor = mix(texel, vec4(1.0), u_plain) * v_color;
})";

enum Attribute : GLuint { kPosition, kColour, kTexCoord, kAttributes };

// WebGL draws with 16-bit indices: a batch goes in runs that reach at most this many vertices.
constexpr int kShortIndices = 65536;

GLuint compiled(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  std::array<char, 512> log{};
  glGetShaderInfoLog(shader, log.size(), nullptr, log.data());
  SDL_LogError(SDL_LOG_CATEGORY_RENDER, "the frame's %s shader does not compile: %s",
               kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log.data());
  glDeleteShader(shader);
  return 0;
}

// The program, or 0 (said in the log).
GLuint linked() {
  const GLuint vertex = compiled(GL_VERTEX_SHADER, kVertexShader);
  const GLuint fragment = compiled(GL_FRAGMENT_SHADER, kFragmentShader);
  GLuint program = 0;
  if (vertex && fragment) {
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kColour, "a_color");
    glBindAttribLocation(program, kTexCoord, "a_texcoord");
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      SDL_LogError(SDL_LOG_CATEGORY_RENDER, "the frame's shaders do not link");
      glDeleteProgram(program);
      program = 0;
    }
  }
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  return program;
}

Uint8 byte(float v) {
  return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255);
}

class WebGlCanvas final : public DirectCanvas {
 public:
  WebGlCanvas(SDL_Renderer* renderer, GLuint program) : renderer_(renderer), program_(program) {
    projection_ = glGetUniformLocation(program, "u_projection");
    swap_ = glGetUniformLocation(program, "u_swap");
    plain_ = glGetUniformLocation(program, "u_plain");
    glGenBuffers(2, buffers_.data());
  }
  ~WebGlCanvas() override {
    glDeleteBuffers(2, buffers_.data());
    glDeleteProgram(program_);
  }
  WebGlCanvas(const WebGlCanvas&) = delete;
  WebGlCanvas& operator=(const WebGlCanvas&) = delete;

  void begin(int width, int height) override;
  void triangles(SDL_Texture* texture, std::span<const SDL_Vertex> vertices,
                 std::span<const int> indices) override;
  void fill(const SDL_FRect& rect, Color color) override;
  void clip(const SDL_Rect* rect) override;

 private:
  void set_up();
  void cut_to(const SDL_Rect* rect);
  void set_uniform(GLint where, float value, float& kept) {
    if (value != kept) glUniform1f(where, value);
    kept = value;
  }
  void upload(GLenum target, const void* data, std::size_t bytes, std::size_t& room);
  void draw_run(std::span<const int> indices, int lowest);

  SDL_Renderer* renderer_;
  GLuint program_;
  GLint projection_ = -1, swap_ = -1, plain_ = -1;
  std::array<GLuint, 2> buffers_{};               // vertices, indices
  std::vector<std::uint16_t> shorts_;             // the index buffer's contents
  std::size_t vertex_room_ = 0, index_room_ = 0;  // the buffers' stores, in bytes
  // The GL state as last set: each WebGL call costs the page's script far more than its work
  // here, so a frame makes only the calls that change something.
  bool set_up_ = false;
  int width_ = 0, height_ = 0;
  std::optional<SDL_Rect> clip_;     // the frame's cut, as asked
  std::optional<SDL_Rect> scissor_;  // what GL cuts to
  std::array<GLfloat, 4> clear_{-1, -1, -1, -1};
  float swap_value_ = -1, plain_value_ = -1;
  int pointers_from_ = -1;  // the first vertex the attributes point at
};

// The state every frame draws with, set once: nothing else draws on this renderer.
void WebGlCanvas::set_up() {
  glUseProgram(program_);
  glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
  glActiveTexture(GL_TEXTURE0);
  for (GLuint a = 0; a < kAttributes; ++a) glEnableVertexAttribArray(a);
  // SDL_BLENDMODE_BLEND.
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBlendEquation(GL_FUNC_ADD);
  glDisable(GL_SCISSOR_TEST);
  set_up_ = true;
}

void WebGlCanvas::begin(int w, int h) {
  // Whatever SDL still holds (a new viewport's note) goes first.
  SDL_RenderFlush(renderer_);
  if (!set_up_) set_up();
  if (w != width_ || h != height_) {
    width_ = w, height_ = h;
    // Output pixels, y down: SDL's projection of a window's output.
    const auto sx = 2.0f / static_cast<float>(w), sy = -2.0f / static_cast<float>(h);
    const std::array<GLfloat, 16> projection{sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 0, 0, -1, 1, 0, 1};
    glUniformMatrix4fv(projection_, 1, GL_FALSE, projection.data());
    glViewport(0, 0, w, h);
    scissor_.reset();
    glDisable(GL_SCISSOR_TEST);
  }
  cut_to(nullptr);
  clip_.reset();
}

void WebGlCanvas::cut_to(const SDL_Rect* rect) {
  const bool same = rect ? scissor_ && SDL_RectEquals(&*scissor_, rect) : !scissor_;
  if (same) return;
  if (rect && !scissor_) glEnable(GL_SCISSOR_TEST);
  if (!rect) glDisable(GL_SCISSOR_TEST);
  if (rect) glScissor(rect->x, height_ - rect->y - rect->h, rect->w, rect->h);
  scissor_ = rect ? std::optional(*rect) : std::nullopt;
}

void WebGlCanvas::triangles(SDL_Texture* texture, std::span<const SDL_Vertex> vertices,
                            std::span<const int> indices) {
  if (indices.size() < 3 || vertices.empty()) return;
  cut_to(clip_ ? &*clip_ : nullptr);
  upload(GL_ARRAY_BUFFER, vertices.data(), vertices.size_bytes(), vertex_room_);
  Uint32 format = 0;
  if (texture) {
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    // Bound again for each batch: SDL binds the textures it updates.
    SDL_GL_BindTexture(texture, nullptr, nullptr);
  }
  set_uniform(swap_, format == SDL_PIXELFORMAT_ARGB8888 ? 1.0f : 0.0f, swap_value_);
  set_uniform(plain_, texture ? 0.0f : 1.0f, plain_value_);
  // A batch of no more vertices than 16 bits reach is one run from its first vertex, without
  // looking at its corners first.
  const std::size_t whole = indices.size() - indices.size() % 3;
  if (vertices.size() <= static_cast<std::size_t>(kShortIndices))
    return draw_run(indices.first(whole), 0);
  // Else runs of whole triangles whose corners lie within 16-bit reach of the run's lowest one.
  std::size_t from = 0;
  while (from + 3 <= indices.size()) {
    int low = indices[from], high = low;
    std::size_t to = from;
    for (; to + 3 <= indices.size(); to += 3) {
      const auto [lo, hi] = std::minmax({indices[to], indices[to + 1], indices[to + 2]});
      if (std::max(high, hi) - std::min(low, lo) >= kShortIndices) break;
      low = std::min(low, lo), high = std::max(high, hi);
    }
    if (to == from) {  // a triangle wider than that on its own cannot be drawn so
      from += 3;
      continue;
    }
    draw_run(indices.subspan(from, to - from), low);
    from = to;
  }
}

// Into the buffer's store while the data fits it: a store made afresh every frame costs the
// browser more than filling the one it has.
void WebGlCanvas::upload(GLenum target, const void* data, std::size_t bytes, std::size_t& room) {
  if (bytes > room) {
    room = std::max(bytes, 2 * room);
    glBufferData(target, static_cast<GLsizeiptr>(room), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

void WebGlCanvas::draw_run(std::span<const int> indices, int lowest) {
  // The index buffer still holds the last run's: a frame whose triangles are the last one's,
  // only moved (the camera follows the ball), draws with it again without sending it anew.
  const auto as_short = [&](int i) { return static_cast<std::uint16_t>(i - lowest); };
  std::size_t same = 0;
  if (shorts_.size() == indices.size())
    while (same < indices.size() && shorts_[same] == as_short(indices[same])) ++same;
  if (same < indices.size()) {
    shorts_.resize(indices.size());
    std::transform(indices.begin() + static_cast<std::ptrdiff_t>(same), indices.end(),
                   shorts_.begin() + static_cast<std::ptrdiff_t>(same), as_short);
    upload(GL_ELEMENT_ARRAY_BUFFER, shorts_.data(), shorts_.size() * 2, index_room_);
  }
  // The attributes point into the buffer object, whatever data it is given later.
  if (lowest != pointers_from_) {
    const auto at = [&](std::size_t offset) {
      return reinterpret_cast<const void*>(static_cast<std::size_t>(lowest) * sizeof(SDL_Vertex) +
                                           offset);
    };
    constexpr auto stride = static_cast<GLsizei>(sizeof(SDL_Vertex));
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(SDL_Vertex, position)));
    glVertexAttribPointer(kColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          at(offsetof(SDL_Vertex, color)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(SDL_Vertex, tex_coord)));
    pointers_from_ = lowest;
  }
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(shorts_.size()), GL_UNSIGNED_SHORT, nullptr);
}

// As RendererCanvas fills: the pixels whose middles the rectangle holds, unblended, within
// the cut; the whole output by clearing it.
void WebGlCanvas::fill(const SDL_FRect& rect, Color color) {
  const std::array<GLfloat, 4> clear{
      static_cast<float>(byte(color.r)) / 255, static_cast<float>(byte(color.g)) / 255,
      static_cast<float>(byte(color.b)) / 255, static_cast<float>(byte(color.a)) / 255};
  if (clear != clear_) glClearColor(clear[0], clear[1], clear[2], clear[3]);
  clear_ = clear;
  const auto w = static_cast<float>(width_), h = static_cast<float>(height_);
  if (!clip_ && rect.x <= 0 && rect.y <= 0 && rect.x + rect.w >= w && rect.y + rect.h >= h) {
    cut_to(nullptr);
    glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  const auto first = [](float v) { return static_cast<int>(std::ceil(v - 0.5f)); };
  SDL_Rect pixels{first(rect.x), first(rect.y), 0, 0};
  pixels.w = first(rect.x + rect.w) - pixels.x;
  pixels.h = first(rect.y + rect.h) - pixels.y;
  if (clip_ && !SDL_IntersectRect(&pixels, &*clip_, &pixels)) return;
  if (pixels.w <= 0 || pixels.h <= 0) return;
  cut_to(&pixels);
  glClear(GL_COLOR_BUFFER_BIT);
}

void WebGlCanvas::clip(const SDL_Rect* rect) {
  clip_ = rect ? std::optional(*rect) : std::nullopt;
}

}  // namespace

std::unique_ptr<DirectCanvas> direct_canvas(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "opengles2") != 0)
    return nullptr;
  const GLuint program = linked();
  if (!program) return nullptr;
  return std::make_unique<WebGlCanvas>(renderer, program);
}

#else

std::unique_ptr<DirectCanvas> direct_canvas(SDL_Renderer*) {
  return nullptr;
}

#endif

}  // namespace kb
