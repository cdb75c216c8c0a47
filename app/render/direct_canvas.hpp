// A canvas that hands a frame's triangles straight to the renderer's GL context.
#pragma once

#include <SDL.h>

#include <memory>

#include "app/art/painter.hpp"

namespace kb {

// Draws a frame on the renderer's output without SDL's own queue, which writes a vertex for
// each index and converts every one: here the vertices go to the GPU as they are, with their
// indices. The pixels are the ones SDL's renderer draws (the same blending, the same cuts).
// A frame is drawn after begin(), told the renderer's output size (SDL_GetRendererOutputSize,
// which in the page asks the page). The canvas keeps its own note of the GL state and sets only
// what changes (each WebGL call costs the page's script more than its work), and never asks GL
// (each question waits for the GPU): once it has drawn, nothing else may draw through SDL on
// that renderer, whose own note of the GL state no longer holds. Textures may still be made,
// updated and bound through SDL.
class DirectCanvas : public art::Canvas {
 public:
  virtual void begin(int width, int height) = 0;
};

// Null where the renderer is not one this can draw on (only the page's WebGL one is), or the
// GL set-up failed: frames then go through SDL.
std::unique_ptr<DirectCanvas> direct_canvas(SDL_Renderer* renderer);

}  // namespace kb
