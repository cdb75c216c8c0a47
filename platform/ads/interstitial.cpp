/*
 * Tries to show the slot's advert at once; failing that, requests one if the pause allows and
 * starts a wait, which check_wait polls until the advert appears or the time runs out.
 */
#include "platform/ads/interstitial.hpp"

namespace kb {

void InterstitialService::show(Scene& scene) {
  Adverts* adverts = scene.find_service<Adverts>();
  if (InterstitialService* service = adverts ? adverts->interstitial() : nullptr)
    service->begin_show();
}

void InterstitialService::on_attach() {
  adverts_ = scene().find_service<Adverts>();
  if (!adverts_) return;
  adverts_->initialize(adverts_->settings().application_id);
  adverts_->attach(*this);
}

void InterstitialService::on_detach() {
  if (adverts_) adverts_->detach(*this);
  adverts_ = nullptr;
}

void InterstitialService::begin_show() {
  // A new call replaces the wait of an earlier one.
  wait_started_.reset();
  AdNetwork& network = adverts_->network();
  if (network.present(slot_, AdKind::Interstitial, {})) return;
  const double pause = adverts_->settings().interstitial_request_pause;
  const bool pause_over = !last_request_ || now() - *last_request_ >= pause;
  // Within the pause no new request goes out, but the wait below still starts, so the call can
  // catch an advert already loading.
  if (pause_over && !slot_.loading(now())) {
    last_request_ = now();
    network.request(slot_, adverts_->settings().interstitial_unit);
  }
  wait_started_ = now();
  // With a load delay of 0 the advert is already there and shows within this call.
  check_wait();
}

void InterstitialService::check_wait() {
  if (!wait_started_) return;
  if (now() - *wait_started_ > kWaitSeconds) {
    wait_started_.reset();
    return;
  }
  if (adverts_->network().present(slot_, AdKind::Interstitial, {})) wait_started_.reset();
}

}  // namespace kb
