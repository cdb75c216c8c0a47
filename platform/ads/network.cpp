/*
 * Plays the part of an advert network using stored times instead of timers. A request settles at
 * once when its answer comes and whether it fills; present moves a loaded advert from its slot to
 * the single overlay, and close removes that once the countdown is over. Whether a slot is loading
 * or loaded is worked out from the clock on each query.
 */
#include "platform/ads/network.hpp"

#include <algorithm>

namespace kb {

const std::string& AdSlot::unit_id() const {
  static const std::string kNone;
  return pending_ ? pending_->unit_id : kNone;
}

AdNetwork::AdNetwork(const Time& clock, const AdSettings& settings)
    : clock_(clock), settings_(settings), generator_(settings.seed) {}

void AdNetwork::reseed() {
  generator_.seed(settings_.seed);
}

void AdNetwork::initialize(const std::string& application_id) {
  if (application_id_.empty()) application_id_ = application_id;
}

bool AdNetwork::draw_fill() {
  if (settings_.fill_rate >= 1) return true;
  if (settings_.fill_rate <= 0) return false;
  // The top 24 bits of one draw, as a fraction: the same on every standard library.
  const double u = static_cast<double>(generator_() >> 8) / 16777216.0;
  return u < settings_.fill_rate;
}

void AdNetwork::request(AdSlot& slot, const std::string& unit_id) {
  if (application_id_.empty()) return;
  const double t = now();
  if (slot.loaded(t) || slot.loading(t)) return;
  // With a request at 20 and a delay of 1, the slot is loading until 21. An advert that does not
  // fill then counts as neither loading nor loaded, so the slot can be requested again.
  slot.pending_ = AdSlot::Pending{unit_id, t + settings_.load_delay, draw_fill()};
}

bool AdNetwork::present(AdSlot& slot, AdKind kind, std::function<void()> on_closed) {
  if (overlay_ || !slot.loaded(now())) return false;
  overlay_ = AdOverlay{kind, slot.unit_id(), now() + settings_.countdown};
  on_closed_ = std::move(on_closed);
  slot.pending_.reset();
  return true;
}

double AdNetwork::seconds_left() const {
  return overlay_ ? std::max(0.0, overlay_->closable_at - now()) : 0.0;
}

bool AdNetwork::close() {
  if (!overlay_ || seconds_left() > 0) return false;
  overlay_.reset();
  // The handler may show the next advert at once, so it is moved out first.
  auto done = std::move(on_closed_);
  on_closed_ = nullptr;
  if (done) done();
  return true;
}

}  // namespace kb
