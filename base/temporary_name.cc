// Temporary names beside a target, the same on every system: ".NAME.XXXXXX",
// the last two X a check of the rest.
#include "base/temporary_name.h"

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "base/file_system.h"

namespace yy {
namespace {

constexpr std::size_t kSuffixLength = 6;
constexpr std::size_t kCheckLength = 2;
constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The NAME of ".NAME.XXXXXX" for the target named `name`: the name,
// shortened so that the whole stays within `limit`.
std::string temporary_stem(const std::string& name, std::size_t limit) {
  const std::size_t room = limit > 2 + kSuffixLength ? limit - 2 - kSuffixLength : 1;  // the two dots
  return name.size() > room ? name.substr(0, room) : name;
}

// Whether `name` has the form of a temporary name at all, which most names
// in a folder fail on before the file system is asked for its limit.
bool has_temporary_form(const std::string& name) {
  return name.size() >= 3 + kSuffixLength && name[0] == '.' && name[name.size() - kSuffixLength - 1] == '.';
}

// The last two characters of a temporary name's suffix, from the rest of
// the name: a hidden file that the operator named alike (".OUT.ANS.backup")
// is then all but never taken for a leftover of a killed run.
std::string check_characters(const std::string& stem, std::string_view random_part) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (char c : stem + "." + std::string(random_part)) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  constexpr std::size_t kAlphabetSize = sizeof kAlphabet - 1;
  return {kAlphabet[hash % kAlphabetSize], kAlphabet[(hash / kAlphabetSize) % kAlphabetSize]};
}

}  // namespace

std::string temporary_name_for(const std::string& target_name, std::size_t name_limit) {
  std::random_device random;
  const std::string stem = temporary_stem(target_name, name_limit);
  std::string suffix;
  for (std::size_t i = 0; i < kSuffixLength - kCheckLength; ++i) suffix += kAlphabet[random() % (sizeof kAlphabet - 1)];
  suffix += check_characters(stem, suffix);
  return "." + stem + "." + suffix;
}

bool is_temporary_name_for(const std::string& target_name, const std::string& name, std::size_t name_limit) {
  if (!has_temporary_form(name)) return false;
  const std::string stem = temporary_stem(target_name, name_limit);
  const std::string prefix = "." + stem + ".";
  if (name.size() != prefix.size() + kSuffixLength || name.compare(0, prefix.size(), prefix) != 0) return false;
  if (name.find_first_not_of(kAlphabet, prefix.size()) != std::string::npos) return false;
  const std::string_view suffix = std::string_view(name).substr(prefix.size());
  const std::string_view random_part = suffix.substr(0, kSuffixLength - kCheckLength);
  return suffix.substr(kSuffixLength - kCheckLength) == check_characters(stem, random_part);
}

std::string temporary_name_beside(const std::string& target) {
  return join_path(dir_name(target), temporary_name_for(base_name(target), max_name_length(dir_name(target))));
}

bool is_temporary_name_for(const std::string& target, const std::string& name) {
  return has_temporary_form(name) && is_temporary_name_for(base_name(target), name, max_name_length(dir_name(target)));
}

}  // namespace yy
