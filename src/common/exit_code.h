// The process exit codes. A phase that can end the run returns one; only
// main hands it to the system.
#pragma once

namespace quendrax {

enum class ExitCode : int {
  Ok = 0,                // the report was written, or the usage text shown
  NoConfig = 2,          // the configuration file does not exist
  ConfigUnreadable = 3,  // it exists but cannot be opened
  OutOfMemory = 5,       // no memory for an event's counters
  ReportFailed = 7,      // a report file cannot be created or written
  // 9: no report was written.
  NothingCounted = 9,  // no busy time in the logs; reports removed
  NoLogFound = 9,      // none of the named logs exists; reports untouched
};

}  // namespace quendrax
