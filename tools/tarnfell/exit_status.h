#pragma once
// What `tarnfell`'s exit status tells a script. Each failure has its own
// status, so that a QA run can tell bad input from a level that never ended
// or progress that was lost. docs/qa-tools.md lists them for users.

namespace tarnfell {

enum ExitStatus : int {
  kExitOk = 0,            // did what was asked, and its progress is stored
  kExitFailure = 1,       // the machine ran out (memory, descriptors) or an unexpected fault
  kExitBadInput = 2,      // bad options or files, a damaged store, a data folder in use
  kExitNotEnded = 3,      // the level did not end before the cap
  kExitNotStored = 4,     // progress could not be stored
  kExitWriteFailed = 5,   // a --record, --trace, --dump or analytics file could not be written
  kExitDiverged = 6,      // a replay differs from its recording, or the recording is cut short
};

}  // namespace tarnfell
