/*
 * Puts the rewarded video and its ad-closed event on top of the advert network. Showing an advert
 * hands the network a callback that raises the event, which runs the registered handlers;
 * separately, the real-time hook drives the attached interstitial service's wait.
 */
#include "platform/ads/ads.hpp"

#include <algorithm>

#include "platform/ads/interstitial.hpp"

namespace kb {

void AdClosedEvent::add(AdHandlerKey key, AdHandler handler) {
  handlers_.emplace_back(std::move(key), std::move(handler));
}

void AdClosedEvent::remove(const AdHandlerKey& key) {
  auto it = std::find_if(handlers_.rbegin(), handlers_.rend(),
                         [&](const auto& h) { return h.first == key; });
  // A reverse iterator's base lies one element past it, hence the extra step: removing A from A,
  // B, A erases the last one and leaves A, B.
  if (it != handlers_.rend()) handlers_.erase(std::next(it).base());
}

void AdClosedEvent::raise(RewardedVideo& sender) const {
  // Iterates over a copy, so a handler removed during the raise still runs this time and one added
  // waits for the next.
  const auto handlers = handlers_;
  for (const auto& h : handlers) h.second(sender);
}

std::size_t AdClosedEvent::count(const AdHandlerKey& key) const {
  return static_cast<std::size_t>(std::count_if(handlers_.begin(), handlers_.end(),
                                                [&](const auto& h) { return h.first == key; }));
}

void RewardedVideo::load(const std::string& unit_id) {
  network_.request(slot_, unit_id);
}

bool RewardedVideo::is_loaded() const {
  return slot_.loaded(network_.now());
}

void RewardedVideo::show() {
  network_.present(slot_, AdKind::Rewarded, [this] { ad_closed_.raise(*this); });
}

Adverts::Adverts(const Time& clock, AdSettings settings)
    : settings_(std::move(settings)), network_(clock, settings_), rewarded_video_(network_) {}

void Adverts::configure(AdSettings settings) {
  settings_ = std::move(settings);
  network_.reseed();
}

void Adverts::attach(InterstitialService& service) {
  if (!interstitial_) interstitial_ = &service;
}

void Adverts::detach(InterstitialService& service) {
  if (interstitial_ == &service) interstitial_ = nullptr;
}

void Adverts::real_frame(float /*frame_time*/) {
  if (interstitial_) interstitial_->check_wait();
}

}  // namespace kb
