#pragma once

#include <SDL.h>

#include <filesystem>

namespace kb {

// A renderer that draws into memory with SDL's software renderer: screenshots without a
// display. The surface is ABGR8888, the byte order PNG files use.
class SoftwareTarget {
 public:
  SoftwareTarget(int width, int height);
  ~SoftwareTarget();
  SoftwareTarget(const SoftwareTarget&) = delete;
  SoftwareTarget& operator=(const SoftwareTarget&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Surface* surface() const { return surface_; }
  // Pixel (x, y) as 0xAABBGGRR.
  Uint32 pixel(int x, int y) const;
  // Writes the surface as a PNG; false (with SDL's error set) when the file cannot be written.
  bool write_png(const std::filesystem::path& file) const;

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace kb
