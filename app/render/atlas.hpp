// The sprite atlas: sprites' parts baked once into images or meshes and reused.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/art/sprites.hpp"
#include "app/text/font.hpp"

namespace kb {

// The sprites' drawings baked once and then reused, frame after frame: each part of a sprite
// is baked at the scale it is shown at into an image on the atlas's textures and then drawn as
// one textured quad, or, when it is too large for the atlas (ground strips, walls, backdrops,
// panels), baked into its triangles, in pieces that are left out off the screen. A part is
// baked again only when its size or its scale on the screen changes by more than a step (about
// 1%, 4%). A drawing that changes with time is never baked: it is drawn afresh every frame. A
// font's glyph images may live on the atlas too, so that labels draw in the same batch.
class SpriteAtlas : public ImageHost {
 public:
  // Textures are made on this renderer.
  explicit SpriteAtlas(SDL_Renderer* renderer);
  ~SpriteAtlas() override;
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  // A frame of this output size begins: pieces of large parts outside it are left out.
  void begin_frame(float width, float height);
  // object: who the sprite is, so that a part that changes from frame to frame is known;
  // null for sprites drawn once.
  void draw(art::Painter& painter, std::string_view name, const art::SpriteFrame& frame,
            const art::SpriteStyle& style, const void* object = nullptr);
  // Forgets every part baked (the display's scale changed); the painter must have been
  // flushed.
  void clear();
  // A white texel on the first page, for the painter's plain shapes (Painter::set_plain_texel),
  // made with the page; false when no page can be made. Asked again each frame: the atlas may
  // have started afresh since (never while a frame draws).
  bool plain_texel(SDL_Texture*& texture, SDL_FPoint& uv);
  // Baking stops for the frame once it has cost this many milliseconds (0: no limit; below 0:
  // nothing is baked): the parts not baked yet are drawn as they are, and baked in the frames
  // after. The game's first frame then shows without waiting for the atlas.
  void set_frame_budget(double ms) { frame_budget_ms_ = ms; }

  bool host(int w, int h, const Uint32* pixels, SDL_Texture*& texture, SDL_FRect& uv) override;
  long generation() const override { return generation_; }
  // Raised by every bake, every image hosted and every clear: the same triangles drawn at two
  // versions may not show the same pixels.
  long version() const { return version_; }

  struct Stats {
    int pages = 0;
    std::size_t texture_bytes = 0;
    int images = 0;
    int meshes = 0;
    int live = 0;        // drawings drawn afresh every frame
    double bake_ms = 0;  // CPU time spent baking, in total
  };
  Stats stats() const;
  // CPU time spent baking, in total.
  double bake_ms() const { return bake_ms_; }

 private:
  struct Key {
    art::SpritePart::Draw draw;
    int size_x, size_y, scale;
    bool coarse;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Baked;
  struct Page;
  struct Instance {
    const void* object;
    int part;
    bool operator==(const Instance&) const = default;
  };
  struct InstanceHash {
    std::size_t operator()(const Instance& i) const;
  };

  struct Sprite;
  struct Found;
  struct Resolved;
  // own: the object's sprite (null without an object); kept: the same when its parts are the
  // ones it kept, only moved, else null.
  const std::vector<art::SpritePart>& parts_of(std::string_view name, const art::SpriteFrame& frame,
                                               float time, const void* object, SDL_FPoint& moved,
                                               Sprite*& own, Sprite*& kept);
  // Whether the named sprite's parts stay the same as time goes on.
  bool still(std::string_view name, const art::SpriteFrame& frame);
  static float reach_of(const art::SpritePart& part);
  bool on_screen(SDL_FPoint centre, float reach) const;
  static art::Affine baked_place(const Baked& baked, const art::SpritePart& part);
  // The bake it was drawn from when that is its exact step; else null. live: whether its
  // drawing changes with time (changes_with_time).
  Baked* draw_part(art::Painter& painter, const art::SpritePart& part, float time, Instance who,
                   bool live);
  // The same through the bake the part was found at last, when that still holds.
  Baked* draw_found(art::Painter& painter, const art::SpritePart& part, float time, Instance who,
                    Found& found);
  // The baked pieces on the screen, place taking the bake's pixel space there.
  void draw_pieces(art::Painter& painter, const Baked& baked, art::Affine place) const;
  // The same for a still sprite's part, from the vertices it kept when it only moved.
  void draw_kept(art::Painter& painter, Resolved& part, art::Affine place) const;
  // Where the bake's pixel space goes: images upright at their scale land on whole pixels.
  static bool lands_on_pixels(const Baked& baked, const art::Affine& place);
  static art::Affine on_pixels(art::Affine place, bool whole_pixels);
  static SDL_FRect screen_bounds(const SDL_FRect& bounds, const art::Affine& place);
  bool overlaps_screen(const SDL_FRect& rect) const;
  // The part baked at the step it is drawn from now, baked first if need be; exact: whether
  // that is its exact step.
  Baked& baked_for(const art::SpritePart& part, Instance who, bool& exact);
  Baked& bake(const Key& key, Vec2 size, float scale);
  // False when the pages are full.
  bool bake_image(art::SpritePart::Draw drawing, Baked& out);
  // images: whether its dense pieces may be made into images (not for coarse steps, which come
  // and go while a part grows).
  void bake_mesh(art::SpritePart::Draw drawing, bool images, Baked& out);
  void image_dense_pieces(Baked& out);
  // Clears the scratch surface's top-left w by h for a drawing, and cuts drawing to it; makes
  // the surface at the first bake.
  void clear_scratch(int w, int h);
  enum class Hosted { Done, Empty, Full };
  // What was drawn there, cropped to its pixels and hosted on a page, as one more piece of out:
  // a quad in the part's pixel space, whose origin is at origin in the scratch surface.
  Hosted host_scratch(int w, int h, SDL_FPoint origin, Baked& out);
  bool changes_with_time(art::SpritePart::Draw draw, Vec2 size);
  Key exact_key(const art::SpritePart& part) const;
  bool affordable(const art::SpritePart& part) const;
  bool place_image(int w, int h, Page*& page, SDL_Rect& at);
  bool add_page();

  SDL_Renderer* renderer_;
  SDL_FRect screen_{0, 0, 0, 0};
  // Made at the first bake, not with the atlas: the first frame bakes nothing, and clearing a
  // surface of 2.4 MB and setting up a software renderer would hold it back.
  SDL_Surface* scratch_ = nullptr;
  SDL_Renderer* scratch_renderer_ = nullptr;
  // A sprite's part whose exact step was not baked: when it last was so, at which step, and for
  // how many frames in a row at that one.
  struct Seen {
    Key key{};
    long frame = -(1L << 30);  // never
    int still = 0;
  };
  // A still sprite's part as last drawn from its exact step: that bake, and where its pixels
  // went then. While the sprite only moves, the part is drawn from these, moved.
  struct Resolved {
    Baked* baked = nullptr;     // null: looked for afresh
    long epoch = 0;             // the atlas's epoch_ when found
    art::Affine place;          // the bake's pixel space onto the screen
    float reach = 0;            // how far from its centre it can draw, in pixels, found once
    bool whole_pixels = false;  // lands on whole pixels (lands_on_pixels), wherever it moves
    // Its pieces' vertices as last queued (on the screen, tinted) and their bounds there: while
    // the part only moves they are queued again, moved, instead of being placed afresh.
    std::vector<SDL_Vertex> vertices;  // empty: placed afresh at the next draw
    std::vector<SDL_FRect> bounds;     // by piece
    SDL_FPoint at{0, 0};               // the placement's offset they were made at
    Color tint;
    SDL_Texture* plain = nullptr;  // the painter's plain texel then
    SDL_FPoint plain_uv{0, 0};
  };
  // An object's sprite as last taken apart: its parts where its frame then was.
  // Where a run of a still sprite's consecutive parts can reach on the screen, as they were
  // when taken apart: a run that cannot reach it is passed over without looking at its parts
  // (a level's ground is a few sprites of hundreds of parts, most of them off the screen).
  struct Run {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  // The bake an object's part was last drawn from at its exact step: drawn again at the same
  // size and scale in the same epoch, the part is drawn from it without being looked up. Kept
  // for every part drawn with an object, with whether its drawing changes with time.
  struct Found {
    art::SpritePart::Draw draw = nullptr;
    Vec2 size;
    float scale = 0;
    long epoch = -1;
    Baked* baked = nullptr;  // null: not drawn from its exact step
    bool live = false;       // whether draw changes with time
  };
  struct Sprite {
    std::string name;
    art::SpriteFrame frame;
    bool still = false;
    std::vector<art::SpritePart> parts;
    std::vector<Resolved> resolved;  // a still sprite's, by part
    std::vector<Run> runs;           // a still sprite's, by kRunParts parts
    std::vector<Found> found;        // by part, kept while its parts are taken apart afresh
    long used = 0;
  };
  // Whether a run, moved by this much, can reach the screen.
  bool run_on_screen(const Run& run, SDL_FPoint moved) const;
  static void find_reaches(Sprite& sprite);

  // The caches: what each keeps, and when it is dropped.
  // The textures and their shelves; all dropped by clear() (full, or a new display scale).
  std::vector<std::unique_ptr<Page>> pages_;
  // Each part baked at a step; meshes go kForgetFrames after their last use, images by clear().
  std::unordered_map<Key, Baked, KeyHash> baked_;
  // Whether a drawing changes with time; kept for the run (the catalogue's drawings are fixed).
  std::unordered_map<art::SpritePart::Draw, bool> live_;
  // Each object's part that missed its exact step; goes kChangingFrames after, and by clear().
  std::unordered_map<Instance, Seen, InstanceHash> seen_;
  // Each object's sprite as last taken apart; goes kForgetFrames after it was last drawn.
  std::unordered_map<const void*, Sprite> sprites_;
  // Whether a named sprite's parts stay the same with time; kept for the run.
  std::map<std::string, bool, std::less<>> still_;

  long frame_ = 0;
  long epoch_ = 0;       // raised whenever a bake may be dropped: what parts resolved to is stale
  long started_at_ = 1;  // the frame the atlas was last started afresh in
  std::vector<art::SpritePart> parts_;  // the parts of a sprite drawn once, reused as scratch
  double bake_ms_ = 0;
  long generation_ = 0;
  long version_ = 0;
  double frame_budget_ms_ = 0;
  double frame_bake_ms_ = 0;  // spent baking in this frame
  bool deferred_ = false;     // parts were left for a later frame in this one
  bool full_ = false;         // the pages filled up: the atlas starts afresh at the next frame
};

}  // namespace kb
