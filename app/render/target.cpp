/*
 * Draws a picture into memory and saves it as a PNG. write_drawing makes the target, passes its
 * renderer and a font, or null, to the caller's draw function, then encodes the surface. Setup
 * failures arrive as exceptions and write failures as returned text; both end as a message and
 * exit code 1.
 */
#include "app/render/target.hpp"

#include <stb_image_write.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "app/headless/message.hpp"
#include "app/headless/paths.hpp"
#include "app/text/font.hpp"
#include "platform/files/files.hpp"

namespace kb {

SoftwareTarget::SoftwareTarget(int width, int height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    // Copied before the surface is freed, as later SDL calls may replace the error text. The
    // destructor does not run when a constructor throws, so the surface must be freed here.
    const std::string why = SDL_GetError();
    if (surface_) SDL_FreeSurface(surface_);
    throw std::runtime_error("cannot make a software renderer: " + why);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SoftwareTarget::~SoftwareTarget() {
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

Uint32 SoftwareTarget::pixel(int x, int y) const {
  Uint32 v = 0;
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
  // Rows are pitch bytes apart, so with a pitch of 40 pixel (2, 1) starts at byte 48. The
  // coordinates are not checked.
  std::memcpy(&v, row + x * 4, 4);
  return v;
}

std::optional<std::string> SoftwareTarget::write_png(const std::filesystem::path& file) const {
  // SDL may still hold queued draw calls; without the flush they could be absent from the pixels.
  SDL_RenderFlush(renderer_);
  // Into a file of ours, not through stb's own: stb does not look at what its writes return.
  OutputFile out(file);
  const auto write = [](void* stream, void* data, int size) {
    static_cast<OutputFile*>(stream)->write(static_cast<const char*>(data), size);
  };
  const int encoded = stbi_write_png_to_func(write, &out, surface_->w, surface_->h, 4,
                                             surface_->pixels, surface_->pitch);
  if (auto error = out.close()) return error;
  if (!encoded) return file.string() + ": cannot encode the picture as PNG";
  return std::nullopt;
}

int write_drawing(int width, int height, const std::filesystem::path& file, std::ostream& err,
                  const std::function<void(SDL_Renderer*, Font*)>& draw) {
  try {
    SoftwareTarget target(width, height);
    // Declared after the target, so it is destroyed before the renderer it was made with.
    std::unique_ptr<Font> font;
    if (const auto path = find_font(); !path.empty())
      font = std::make_unique<Font>(target.renderer(), path);
    else
      message(err) << "DejaVu Sans not found, the picture has no text\n";
    draw(target.renderer(), font.get());
    const auto error = target.write_png(file);
    if (!error) return 0;
    message(err) << *error << "\n";
  } catch (const std::runtime_error& e) {
    message(err) << e.what() << "\n";
  }
  return 1;
}

}  // namespace kb
