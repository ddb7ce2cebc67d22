/*
 * Reads an INI-style file into a map from section name to name/value pairs. Both kinds of key are
 * folded to ASCII lower case, so lookups ignore letter case. load reads at most kMaxRegistryBytes
 * and passes the text to parse. hasKey and readString fold their arguments the same way.
 */
#include "RegistryFile.h"

#include <fstream>
#include <sstream>

namespace deploy {
namespace {

// The registry file is small; anything larger is not one of ours.
constexpr std::streamsize kMaxRegistryBytes = 4 * 1024 * 1024;

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

}  // namespace

std::string RegistryFile::fold(const std::string& s) {
  std::string out = s;
  // Only A to Z are folded; bytes outside ASCII stay as they are.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

RegistryFile RegistryFile::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string text(static_cast<std::size_t>(kMaxRegistryBytes), '\0');
  in.read(text.data(), kMaxRegistryBytes);
  // A larger file is cut at the limit rather than refused.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return parse(text);
}

RegistryFile RegistryFile::parse(const std::string& text) {
  RegistryFile reg;
  std::istringstream lines(text);
  std::string line;
  std::map<std::string, std::string>* section = nullptr;
  while (std::getline(lines, line)) {
    const std::string t = trim(line);
    if (t.empty() || t[0] == ';') continue;
    if (t.front() == '[' && t.back() == ']') {
      // A repeated section header reopens the same map, so its lines merge with the earlier ones.
      section = &reg.keys_[fold(trim(t.substr(1, t.size() - 2)))];
      continue;
    }
    const auto eq = t.find('=');
    // Lines before the first header and lines without '=' are ignored.
    if (!section || eq == std::string::npos) continue;
    const std::string name = fold(trim(t.substr(0, eq)));
    // The first value for a name wins; a later duplicate is dropped.
    if (!section->count(name)) (*section)[name] = trim(t.substr(eq + 1));
  }
  return reg;
}

bool RegistryFile::hasKey(const std::string& keyPath) const { return keys_.count(fold(keyPath)) != 0; }

std::optional<std::string> RegistryFile::readString(const std::string& keyPath,
                                                    const std::string& name) const {
  const auto key = keys_.find(fold(keyPath));
  if (key == keys_.end()) return std::nullopt;
  const auto value = key->second.find(fold(name));
  if (value == key->second.end()) return std::nullopt;
  const std::string& v = value->second;
  // Text after an embedded NUL is not returned: "a\0b" reads as "a".
  return v.substr(0, v.find('\0'));
}

}  // namespace deploy
