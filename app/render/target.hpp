// A render target in memory, for screenshots, tests and benchmarks.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <iosfwd>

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

class Font;

// Draws one picture offscreen, with the game's font when it is found, and writes it as a PNG.
// Returns the exit code: 0, or 1 with a message on err.
int write_drawing(int width, int height, const std::filesystem::path& file, std::ostream& err,
                  const std::function<void(SDL_Renderer*, Font*)>& draw);

}  // namespace kb
