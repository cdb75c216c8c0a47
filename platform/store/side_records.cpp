// The side records of a game that cannot have the save folder, as files beside the save.
#include <algorithm>
#include <filesystem>
#include <string_view>

#include "platform/store/file_ops.hpp"

namespace kb {

namespace {

constexpr std::string_view kSide = ".side-";
constexpr std::string_view kTaken = ".taken-";

// The record's ID when name is file + mark + ID (letters, digits and dashes), else nothing.
std::string_view id_after(std::string_view name, std::string_view file, std::string_view mark) {
  if (name.size() <= file.size() + mark.size() || name.substr(0, file.size()) != file ||
      name.substr(file.size(), mark.size()) != mark)
    return {};
  const std::string_view id = name.substr(file.size() + mark.size());
  const bool plain = std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
  });
  return plain ? id : std::string_view{};
}

}  // namespace

std::optional<FileError> FileOps::write_side_record(const std::string& save, const std::string& id,
                                                    const std::string& bytes) {
  return replace_file(*this, save + std::string(kSide) + id, bytes);
}

std::vector<FileOps::SideRecord> FileOps::take_side_records(const std::string& save) {
  const std::filesystem::path path(save);
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
  const std::string file = path.filename().string();
  std::vector<std::string> names;
  if (!list_dir(dir.string(), names)) return {};
  std::sort(names.begin(), names.end());
  // A rename that fails leaves the record where it is, for the next look.
  for (const std::string& name : names)
    if (const std::string_view id = id_after(name, file, kSide); !id.empty())
      rename((dir / name).string(),
             (dir / (file + std::string(kTaken) + std::string(id))).string());
  std::vector<SideRecord> records;
  if (!list_dir(dir.string(), names)) return {};
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (id_after(name, file, kTaken).empty()) continue;
    SideRecord record{(dir / name).string(), Read::ok, {}};
    record.read = read_all(record.name, record.bytes);
    if (record.read != Read::missing) records.push_back(std::move(record));
  }
  return records;
}

bool is_side_temp_of(const std::string& name, const std::string& file) {
  return name.size() > file.size() + kSide.size() && name.compare(0, file.size(), file) == 0 &&
         name.compare(file.size(), kSide.size(), kSide) == 0 &&
         name.find(".tmp-", file.size() + kSide.size()) != std::string::npos;
}

}  // namespace kb
