/*
 * Wraps a caller's char buffer so at most size-1 characters are ever held; the constructor adopts
 * any text already there, and each append writes the terminator after the new end.
 */
#include "BoundedText.h"

#include <cstring>

namespace deploy {

BoundedText::BoundedText(char* buffer, int32_t size)
    : buffer_(size > 0 ? buffer : nullptr),
      capacity_(buffer_ ? static_cast<std::size_t>(size) - 1 : 0),
      length_(0) {
  if (!buffer_) return;
  // The text already there ends at the first NUL, or at the buffer's end.
  const void* nul = std::memchr(buffer_, 0, capacity_ + 1);
  // With no NUL in the buffer, all capacity_ characters count as text, and the next line
  // overwrites the last byte with the terminator.
  length_ = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - buffer_) : capacity_;
  buffer_[length_] = '\0';
}

bool BoundedText::append(std::string_view text) {
  if (!buffer_) return text.empty();
  const std::size_t room = capacity_ - length_;
  // Example: size 8 holding "abc" leaves room 4, so appending "hello" stores "abchell" and returns
  // false.
  const std::size_t n = text.size() < room ? text.size() : room;
  std::memcpy(buffer_ + length_, text.data(), n);
  length_ += n;
  buffer_[length_] = '\0';
  return n == text.size();
}

std::string_view BoundedText::text() const {
  return buffer_ ? std::string_view(buffer_, length_) : std::string_view();
}

}  // namespace deploy
