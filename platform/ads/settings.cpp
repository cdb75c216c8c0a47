#include "platform/ads/settings.hpp"

#include <nlohmann/json.hpp>

#include "platform/assets/json_text.hpp"
#include "platform/assets/read.hpp"

namespace kb {

using nlohmann::json;

namespace {

[[noreturn]] void fail(const std::string& file, const std::string& key, const std::string& why) {
  throw LoadError(file + ": field '" + excerpt(key) + "': " + why);
}

std::string text(const json& j, const std::string& file, const std::string& key) {
  if (!j.is_string()) fail(file, key, "expected a string, got " + excerpt_json(j));
  return j.get<std::string>();
}

double number(const json& j, const std::string& file, const std::string& key, double lo,
              double hi) {
  if (!j.is_number()) fail(file, key, "expected a number, got " + excerpt_json(j));
  const double d = j.get<double>();
  if (!(d >= lo && d <= hi))
    fail(file, key, "must be between " + json(lo).dump() + " and " + json(hi).dump());
  return d;
}

void read_units(const json& j, const std::string& file, AdSettings& s) {
  if (!j.is_object()) fail(file, "rewarded_units", "expected an object, got " + excerpt_json(j));
  for (const auto& [name, value] : j.items()) {
    const std::string key = "rewarded_units." + name;
    auto it = s.rewarded_units.find(name);
    if (it == s.rewarded_units.end()) fail(file, key, "not a skin with a rewarded advert");
    it->second = text(value, file, key);
  }
}

}  // namespace

const std::string& AdSettings::rewarded_unit(const std::string& setting) const {
  static const std::string kNone;
  auto it = rewarded_units.find(setting);
  return it == rewarded_units.end() ? kNone : it->second;
}

AdSettings parse_ad_settings(const json& doc, const std::string& file) {
  if (!doc.is_object()) throw LoadError(file + ": expected an object of advert settings");
  constexpr double kDay = 86400;
  AdSettings s;
  for (const auto& [key, value] : doc.items()) {
    if (key == "application_id") {
      s.application_id = text(value, file, key);
    } else if (key == "rewarded_units") {
      read_units(value, file, s);
    } else if (key == "interstitial_unit") {
      s.interstitial_unit = text(value, file, key);
    } else if (key == "interstitial_request_pause") {
      s.interstitial_request_pause = number(value, file, key, 0, kDay);
    } else if (key == "load_delay") {
      s.load_delay = number(value, file, key, 0, kDay);
    } else if (key == "fill_rate") {
      s.fill_rate = number(value, file, key, 0, 1);
    } else if (key == "countdown") {
      s.countdown = number(value, file, key, 0, kDay);
    } else if (key == "seed") {
      if (!value.is_number_unsigned() || value.get<std::uint64_t>() > UINT32_MAX)
        fail(file, key, "expected a whole number from 0 to 4294967295, got " + excerpt_json(value));
      s.seed = value.get<std::uint32_t>();
    } else {
      fail(file, key, "not an advert setting");
    }
  }
  return s;
}

AdSettings read_ad_settings(const std::filesystem::path& file) {
  return parse_ad_settings(read_json_file(file, "advert settings"), file.string());
}

}  // namespace kb
