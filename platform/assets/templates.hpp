// Templates: object descriptions with parameters, written once and filled in.
#pragma once

#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/assets/read.hpp"

namespace kb {

// Object descriptions with parameters: what many objects share is written once, as a template,
// and each placement gives only the values that set it apart.
//
// A content file's "templates" holds {"Name": {"needs": [...], "defaults": {...}, "object": {}}}:
// the parameters a placement must give, those it may give (with their values otherwise), and
// the object description. In that description (and in the parameters' own values):
// - a string that is exactly "${p}" becomes p's value, whatever JSON it is;
// - "${p}" inside a longer string, and "${p:text}" anywhere, becomes p's text (a string as it
//   is, a whole number in digits);
// - "${p.0}", "${p.1}", ... are the elements of a list p;
// - a list element "...${p}" is replaced by the elements of the list p.
// A placement is the object {"template": "Name", "with": {...}} wherever an object may stand.
class Templates {
 public:
  // Adds the templates of one file; a name defined twice fails.
  void add(const nlohmann::json& templates, const LoadContext& ctx);

  static bool is_placement(const nlohmann::json& spec);
  // The object a placement stands for, every parameter replaced; a missing or unknown
  // parameter, or one of the wrong kind, fails in the placing file's terms; so do placements
  // that together grow past a million values.
  nlohmann::json expand(const nlohmann::json& placement, const LoadContext& ctx);

 private:
  struct Template {
    nlohmann::json needs;
    nlohmann::json defaults;
    nlohmann::json object;
  };
  std::map<std::string, Template> templates_;
  std::size_t values_ = 0;  // expanded so far
};

}  // namespace kb
