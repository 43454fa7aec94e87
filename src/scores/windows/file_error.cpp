#include "scores/windows/file_error.h"

#include <windows.h>

#include "console/run_time_error.h"

namespace tumkins {

int ScoreFileErrorFor(std::uint32_t error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:  // a read-only file, a directory the player cannot write
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_NOT_FOUND:  // saving into a current directory that has been removed
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_NAME: return kPathFileAccessError;
    case ERROR_SHARING_VIOLATION:  // another program has the file open, or locked
    case ERROR_LOCK_VIOLATION: return kPermissionDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE: return kDiskFull;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE: return kDeviceIOError;
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_UNRECOGNIZED_MEDIA: return kDiskNotReady;
    default: return kUnmappedFileError;
  }
}

}  // namespace tumkins
