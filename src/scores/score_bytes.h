// A stream of SNAKE.SCR's bytes, as the reader takes them.
#pragma once

#include <cstddef>
#include <string_view>

namespace tumkins {

// The bytes of the file, read from the start.
class ScoreBytes {
 public:
  // Puts up to `size` bytes into `buffer` and gives their count; 0 only at the end. A
  // failing read raises the run-time error for it.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;

 protected:
  ~ScoreBytes() = default;
};

// Bytes held in memory, for a platform that keeps the file whole and for tests.
class ScoreBytesOf final : public ScoreBytes {
 public:
  explicit ScoreBytesOf(std::string_view data) : data_(data) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    std::size_t count = data_.copy(buffer, size);
    data_.remove_prefix(count);
    return count;
  }

 private:
  std::string_view data_;
};

}  // namespace tumkins
