#pragma once
// The local machine's registry as an INI-format file: one section per key
// path, Windows profile rules (sections and names compared ignoring case,
// values trimmed, bytes kept as they are).
#include <map>
#include <optional>
#include <string>

namespace deploy {

class RegistryFile {
 public:
  // A missing or unreadable file is an empty registry.
  static RegistryFile load(const std::string& path);
  static RegistryFile parse(const std::string& text);

  bool hasKey(const std::string& keyPath) const;
  // The value's text, cut at an embedded NUL; nullopt when key or value is absent.
  std::optional<std::string> readString(const std::string& keyPath, const std::string& name) const;

 private:
  static std::string fold(const std::string& s);
  std::map<std::string, std::map<std::string, std::string>> keys_;  // folded names
};

}  // namespace deploy
