// The two stamps that the scan keeps for the whole run, across log files.
#pragma once

#include "common/log_time.h"

namespace quendrax {

struct ScanState {
  LogTime LastStamp;   // the most recent accepted header or timestamp
  LogTime FirstStamp;  // the first event of the run; set once
};

}  // namespace quendrax
