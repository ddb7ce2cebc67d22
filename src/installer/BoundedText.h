#pragma once
// Appends to a caller's NUL-terminated buffer without ever writing past its
// size, and always leaves it terminated.
#include <cstdint>
#include <string_view>

namespace deploy {

class BoundedText {
 public:
  BoundedText(char* buffer, int32_t size);
  // Appends what fits; returns false when the text had to be cut.
  bool append(std::string_view text);
  std::string_view text() const;

 private:
  char* buffer_;
  std::size_t capacity_;  // characters, without the terminator
  std::size_t length_;
};

}  // namespace deploy
