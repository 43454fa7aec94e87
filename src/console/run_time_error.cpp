/*
 * Looks up the text for an error number and throws the error itself. The thrown value carries
 * numbers alone, so its message has to be found again from the number with ErrorMessage.
 */
#include "console/run_time_error.h"

namespace tumkins {

std::string_view ErrorMessage(int number) {
  switch (number) {
    case kIllegalFunctionCall: return "Illegal function call";
    case kOverflow: return "Overflow";
    case kInputPastEndOfFile: return "Input past end of file";
    case kDeviceIOError: return "Device I/O error";
    case kDiskFull: return "Disk full";
    case kPermissionDenied: return "Permission denied";
    case kDiskNotReady: return "Disk not ready";
    case kPathFileAccessError: return "Path/File access error";
    default: return "Unprintable error";
  }
}

void RaiseRunTimeError(int number, std::string_view operation) {
  // FNV-1a over the operation's name: stable across runs and builds.
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : operation) {
    hash = (hash ^ c) * 16777619u;
  }
  // The hash's upper half becomes the segment and its lower half the offset: 0x12345678 gives 1234
  // and 5678.
  throw RunTimeError{number, static_cast<std::uint16_t>(hash >> 16),
                     static_cast<std::uint16_t>(hash & 0xFFFF)};
}

}  // namespace tumkins
