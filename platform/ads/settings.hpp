// The advert settings file (content/ads.json): identifiers, units, the network.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace kb {

// The advertising identifiers and the behaviour of the local advert network. The game reads
// them from content/ads.json; the values here are test values, used when there is no file or
// the file leaves a key out.
struct AdSettings {
  std::string application_id = "test-app";
  // The rewarded unit of each advert-unlocked skin, by the skin's setting name.
  std::map<std::string, std::string> rewarded_units = {
      {"beach_ball", "test-rewarded-beach-ball"},
      {"shield_ball", "test-rewarded-shield-ball"},
      {"world_ball", "test-rewarded-world-ball"},
      {"blade_ball", "test-rewarded-blade-ball"},
  };
  std::string interstitial_unit = "test-interstitial";
  // Real seconds the interstitial service leaves between two of its requests.
  double interstitial_request_pause = 10;
  // Real seconds from a request to its advert (or to its failure); 0 answers at once.
  double load_delay = 1;
  // The share of requests that get an advert: 1 always, 0 never, between drawn from the seed.
  double fill_rate = 1;
  // Seconds an advert stays on screen before it can be closed.
  double countdown = 5;
  std::uint32_t seed = 1;

  // The unit of a skin's setting name; empty for a name that is not one of the four.
  const std::string& rewarded_unit(const std::string& setting) const;
};

// Reads the settings, keeping the test value of every key the document leaves out. An unknown
// key, a wrong type or a value out of range throws LoadError naming the file and the key.
AdSettings parse_ad_settings(const nlohmann::json& doc, const std::string& file);
AdSettings read_ad_settings(const std::filesystem::path& file);

// The settings in the form the page reads them (ads.compact, made at build time beside the
// scene's compact form from the settings the scene found), every number with its exact bits:
// the page parses no JSON. A form that is damaged or holds a value out of range throws
// LoadError naming the file.
std::string write_compact_ad_settings(const AdSettings& settings);
AdSettings read_compact_ad_settings(std::string_view bytes, const std::string& file);

}  // namespace kb
