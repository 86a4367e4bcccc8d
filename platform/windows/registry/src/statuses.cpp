/*
 * Reduces SQLite and errno failures to a handful of Windows statuses by plain lookups that keep no
 * state.
 */
#include "statuses.h"

#include <sqlite3.h>

#include <cerrno>

namespace winreg {

// The mask drops the upper bits of an extended code: SQLITE_BUSY_SNAPSHOT, 517, becomes 5,
// SQLITE_BUSY. Codes without a case, SQLITE_IOERR and SQLITE_CONSTRAINT among them, take the
// default.
LONG status_of(int sqlite_result) {
  switch (sqlite_result & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return ERROR_SUCCESS;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return ERROR_BUSY;
    case SQLITE_NOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return ERROR_ACCESS_DENIED;
    case SQLITE_FULL:
      return ERROR_DISK_FULL;
    case SQLITE_NOTADB:
      return ERROR_BADDB;
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
      return ERROR_REGISTRY_CORRUPT;
    case SQLITE_CANTOPEN:
      return ERROR_CANTOPEN;
    case SQLITE_TOOBIG:
      return ERROR_INVALID_PARAMETER;
    default:
      return ERROR_REGISTRY_IO_FAILED;
  }
}

// An errno not named here, ENOENT included, gives ERROR_ACCESS_DENIED.
LONG status_of_errno(int error) {
  if (error == ENOSPC || error == EDQUOT) return ERROR_DISK_FULL;
  if (error == EIO) return ERROR_REGISTRY_IO_FAILED;
  return ERROR_ACCESS_DENIED;
}

}  // namespace winreg
