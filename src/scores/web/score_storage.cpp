// SNAKE.SCR in the browser's storage: localStorage's item "SNAKE.SCR", the file's bytes as
// a string of characters U+0000..U+00FF, one per byte, read and written whole.
//
// A rewrite reads the item, ranks and writes it back within one task of the page, so no
// other code of the page runs in between.
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "console/run_time_error.h"
#include "scores/score_storage.h"

// The JavaScript in EM_JS is left as written: clang-format takes it for C++.
// clang-format off
// The item's bytes in memory the program frees, their count in *length; *length is -1
// when there is no item or the storage cannot be read, and -2 when the item holds a
// character that is no byte.
EM_JS(char*, StoredScoreBytes, (int* length), {
  const bytes = Module.page.readScoreFile();
  if (bytes === null || bytes === undefined) {
    HEAP32[length >> 2] = bytes === null ? -1 : -2;
    return 0;
  }
  const data = _malloc(Math.max(bytes.length, 1));
  HEAPU8.set(bytes, data);
  HEAP32[length >> 2] = bytes.length;
  return data;
});

// 0 when stored; 1 when the storage is full; 2 when it cannot be written at all.
EM_JS(int, StoreScoreBytes, (const char* data, int length),
      { return Module.page.writeScoreFile(HEAPU8.subarray(data, data + length)); });

// The page says why beside the run-time report, and offers the bytes that were refused
// as a file to download, so that the new entry is not lost with the page.
EM_JS(void, ReportRefusedSave, (int reason, const char* data, int length),
      { Module.page.saveRefused(reason, HEAPU8.slice(data, data + length)); });
// clang-format on

namespace tumkins {
namespace {

// What is stored now: false when there is none to be had.
bool StoredBytes(std::string& data) {
  int length = -1;
  std::unique_ptr<char, decltype(&std::free)> bytes(StoredScoreBytes(&length), &std::free);
  if (length == -2) RaiseRunTimeError(kDeviceIOError, "LoadScores read");
  if (length < 0) return false;
  data.assign(bytes.get(), static_cast<std::size_t>(length));
  return true;
}

}  // namespace

bool ReadScoreFile(const std::function<void(ScoreBytes&)>& read) {
  std::string data;
  if (!StoredBytes(data)) return false;
  ScoreBytesOf bytes(data);
  read(bytes);
  return true;
}

void RewriteScoreFile(const std::function<std::string(ScoreBytes* current)>& rewrite) {
  std::string current;
  std::string data;
  if (StoredBytes(current)) {
    ScoreBytesOf bytes(current);
    data = rewrite(&bytes);
  } else {
    data = rewrite(nullptr);
  }
  const int refused = StoreScoreBytes(data.data(), static_cast<int>(data.size()));
  if (refused == 0) return;
  ReportRefusedSave(refused, data.data(), static_cast<int>(data.size()));
  switch (refused) {
    case 1: RaiseRunTimeError(kDiskFull, "SaveScores write");
    default: RaiseRunTimeError(kPathFileAccessError, "SaveScores open");
  }
}

}  // namespace tumkins
