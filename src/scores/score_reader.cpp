#include "scores/score_reader.h"

#include <cstring>
#include <string>
#include <vector>

#include "console/run_time_error.h"
#include "scores/score_number.h"

namespace tumkins {
namespace {

constexpr char kEndMark = 0x1A;

// The file's bytes as one stream of items, taken from the file a buffer at a time. The
// data ends at the file's last byte or before a 0x1A byte; the end is looked ahead, and
// nothing at or behind a 0x1A is ever taken.
class ItemStream {
 public:
  explicit ItemStream(ScoreBytes& source) : source_(source), buffer_(65536) {}

  bool Ended() {
    while (at_ >= size_ && !finished_) Refill();
    return at_ >= size_;
  }
  // Only after Ended() has said no.
  char Peek() const { return buffer_[at_]; }
  void Skip() { ++at_; }

  void SkipSpaces() {
    while (!Ended() && Peek() == ' ') Skip();
  }
  // Consumes a CR and a LF directly after it.
  void SkipLineEnd() {
    Skip();
    if (!Ended() && Peek() == '\n') Skip();
  }
  // Skips the spaces before an item; the data must not end there.
  void BeginItem(std::string_view operation) {
    SkipSpaces();
    if (Ended()) RaiseRunTimeError(kInputPastEndOfFile, operation);
  }

  // Hands `keep` the characters up to the first comma, CR, end of data or (when
  // `space_ends`) space. LF is dropped, and so is a CR that directly follows a dropped
  // LF; when `drop_nul`, NUL bytes are dropped too. The terminator is left in the
  // stream. Each buffer is gone through in one loop, since an item may be as long as the
  // file.
  template <typename Keep>
  void TakeUnquoted(bool space_ends, bool drop_nul, Keep keep) {
    bool after_dropped_lf = false;
    while (!Ended()) {
      std::size_t i = at_;
      for (; i < size_; ++i) {
        char c = buffer_[i];
        if (c == '\n' || (c == '\r' && after_dropped_lf)) {
          after_dropped_lf = c == '\n';
          continue;
        }
        after_dropped_lf = false;
        if (c == ',' || c == '\r' || (space_ends && c == ' ')) break;
        if (!(drop_nul && c == '\0')) keep(c);
      }
      const bool stopped = i < size_;
      at_ = i;
      if (stopped) break;
    }
  }

  // Characters up to the next double quote or the end of data, NUL bytes dropped. The
  // quote is left in the stream.
  std::string TakeQuoted() {
    std::string text;
    while (!Ended()) {
      std::size_t i = at_;
      for (; i < size_ && buffer_[i] != '"'; ++i) {
        if (buffer_[i] != '\0') text += buffer_[i];
      }
      const bool stopped = i < size_;
      at_ = i;
      if (stopped) break;
    }
    return text;
  }

 private:
  void Refill() {
    at_ = 0;
    size_ = source_.Read(buffer_.data(), buffer_.size());
    if (size_ == 0) finished_ = true;
    if (const void* mark = std::memchr(buffer_.data(), kEndMark, size_)) {
      size_ = static_cast<std::size_t>(static_cast<const char*>(mark) - buffer_.data());
      finished_ = true;
    }
  }

  ScoreBytes& source_;
  std::vector<char> buffer_;
  std::size_t at_ = 0;
  std::size_t size_ = 0;
  bool finished_ = false;
};

std::string ReadQuotedName(ItemStream& stream) {
  stream.Skip();  // the opening quote
  std::string name = stream.TakeQuoted();
  if (stream.Ended()) return name;
  stream.Skip();  // the closing quote
  stream.SkipSpaces();
  if (!stream.Ended() && stream.Peek() == ',') {
    stream.Skip();
  } else if (!stream.Ended() && stream.Peek() == '\r') {
    stream.SkipLineEnd();
  }
  return name;
}

std::string ReadName(ItemStream& stream) {
  stream.BeginItem("ReadScoreData name");
  if (stream.Peek() == '"') return ReadQuotedName(stream);
  std::string name;
  stream.TakeUnquoted(/*space_ends=*/false, /*drop_nul=*/true, [&](char c) { name += c; });
  if (!stream.Ended()) {
    if (stream.Peek() == ',') {
      stream.Skip();
    } else {
      stream.SkipLineEnd();  // a CR
    }
  }
  std::size_t first = name.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  std::size_t last = name.find_last_not_of(' ');
  return name.substr(first, last - first + 1);
}

std::int16_t ReadScore(ItemStream& stream) {
  stream.BeginItem("ReadScoreData score");
  ScoreNumber number;  // an item of any length, without keeping it
  stream.TakeUnquoted(/*space_ends=*/true, /*drop_nul=*/false, [&](char c) { number.Add(c); });
  if (!stream.Ended()) {
    char c = stream.Peek();
    if (c == ',') {
      stream.Skip();
    } else if (c == '\r') {
      stream.SkipLineEnd();
    } else {  // a space: then further spaces and one comma or one line end
      stream.SkipSpaces();
      if (!stream.Ended() && stream.Peek() == ',') {
        stream.Skip();
      } else if (!stream.Ended() && stream.Peek() == '\r') {
        stream.SkipLineEnd();
      }
    }
  }
  return number.Value();
}

}  // namespace

void ReadScoreData(ScoreBytes& data, ScoreTable& table) {
  ItemStream stream(data);
  // The table holds 30 entries; stopping after the 30th record keeps every file that
  // SaveScores writes readable, whatever follows it.
  for (int k = 1; k <= 30 && !stream.Ended(); ++k) {
    table[k].name = ReadName(stream);
    table[k].score = ReadScore(stream);
  }
}

void ReadScoreData(std::string_view data, ScoreTable& table) {
  ScoreBytesOf bytes(data);
  ReadScoreData(bytes, table);
}

}  // namespace tumkins
