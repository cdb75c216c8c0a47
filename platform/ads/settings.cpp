/*
 * Turns advert settings into an AdSettings from two sources, a JSON document and a compact byte
 * form, and writes the compact form. Both readers start from the default values, overwrite what
 * they read and pass numbers through the same range check, so they accept the same limits. Any
 * failure throws, so a caller never receives half-read settings. The compact form has no keys: its
 * writer and reader must handle the fields in the same order.
 */
#include "platform/ads/settings.hpp"

#include <nlohmann/json.hpp>

#include "platform/assets/compact_io.hpp"
#include "platform/assets/json_text.hpp"
#include "platform/assets/read.hpp"
#include "platform/trig/bits.hpp"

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

constexpr double kDay = 86400;

double within(double d, const std::string& file, const std::string& key, double lo, double hi) {
  // Written as a negated test so that NaN, which fails every comparison, is refused too; d < lo ||
  // d > hi would let it through.
  if (!(d >= lo && d <= hi))
    fail(file, key, "must be between " + number_text(lo) + " and " + number_text(hi));
  return d;
}

double number(const json& j, const std::string& file, const std::string& key, double lo,
              double hi) {
  if (!j.is_number()) fail(file, key, "expected a number, got " + excerpt_json(j));
  return within(j.get<double>(), file, key, lo, hi);
}

// The skin's entry of rewarded_units; a name that is none of the four fails.
std::string& rewarded_unit_of(AdSettings& s, const std::string& name, const std::string& file) {
  auto it = s.rewarded_units.find(name);
  if (it == s.rewarded_units.end())
    fail(file, "rewarded_units." + name, "not a skin with a rewarded advert");
  return it->second;
}

// Each value overwrites the entry already in the map, so skins that are not mentioned keep their
// default unit and no new skin can be added.
void read_units(const json& j, const std::string& file, AdSettings& s) {
  if (!j.is_object()) fail(file, "rewarded_units", "expected an object, got " + excerpt_json(j));
  for (const auto& [name, value] : j.items()) {
    rewarded_unit_of(s, name, file) = text(value, file, "rewarded_units." + name);
  }
}

}  // namespace

const std::string& AdSettings::rewarded_unit(const std::string& setting) const {
  // The static string gives the returned reference something to refer to after the call when the
  // name is not found.
  static const std::string kNone;
  auto it = rewarded_units.find(setting);
  return it == rewarded_units.end() ? kNone : it->second;
}

AdSettings parse_ad_settings(const json& doc, const std::string& file) {
  if (!doc.is_object()) throw LoadError(file + ": expected an object of advert settings");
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
      // The size is checked at 64 bits before narrowing: 4294967296 is refused here, where a
      // direct conversion to 32 bits would turn it into 0. Negative numbers and fractions fail the
      // first test.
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

namespace {

constexpr std::string_view kCompactMagic = "knockball-ads 1\n";

void write_double(CompactWriter& out, double d) {
  // The high half goes first: 1.0 has the bits 0x3FF0000000000000 and is written as 0x3FF00000,
  // then 0.
  const auto bits = bits_of(d);
  out.u32(static_cast<std::uint32_t>(bits >> 32));
  out.u32(static_cast<std::uint32_t>(bits));
}

double read_double(CompactReader& in) {
  // The high half is read in its own statement because C++ does not fix which operand of | is
  // evaluated first; two reads in one expression could swap the halves.
  const std::uint64_t high = in.u32();
  return double_of(high << 32 | in.u32());
}

}  // namespace

std::string write_compact_ad_settings(const AdSettings& s) {
  CompactWriter out({});
  out.string(s.application_id);
  out.u32(static_cast<std::uint32_t>(s.rewarded_units.size()));
  for (const auto& [name, unit] : s.rewarded_units) {
    out.string(name);
    out.string(unit);
  }
  out.string(s.interstitial_unit);
  // read_compact_ad_settings reads these four numbers by position, so a change of order here must
  // be made there as well.
  for (const double d : {s.interstitial_request_pause, s.load_delay, s.fill_rate, s.countdown})
    write_double(out, d);
  out.u32(s.seed);
  return std::string(kCompactMagic) + out.bytes();
}

AdSettings read_compact_ad_settings(std::string_view bytes, const std::string& file) {
  // For input shorter than the magic, substr gives a shorter view and the comparison fails, so the
  // substr below never starts past the end.
  if (bytes.substr(0, kCompactMagic.size()) != kCompactMagic)
    throw LoadError(file + ": not a compact form of advert settings");
  CompactReader in(bytes.substr(kCompactMagic.size()), file);
  AdSettings s;
  s.application_id = in.string();
  for (std::uint32_t n = in.count(8); n > 0; --n) {
    const std::string name = in.string();
    rewarded_unit_of(s, name, file) = in.string();
  }
  s.interstitial_unit = in.string();
  s.interstitial_request_pause =
      within(read_double(in), file, "interstitial_request_pause", 0, kDay);
  s.load_delay = within(read_double(in), file, "load_delay", 0, kDay);
  s.fill_rate = within(read_double(in), file, "fill_rate", 0, 1);
  s.countdown = within(read_double(in), file, "countdown", 0, kDay);
  // Every 32-bit value is a valid seed, so this number needs no range check.
  s.seed = in.u32();
  if (!in.at_end()) in.fail("bytes after the advert settings");
  return s;
}

}  // namespace kb
