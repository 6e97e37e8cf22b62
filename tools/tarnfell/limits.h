#pragma once
// The machine's limits (memory, file descriptors), met with one clear line
// and exit status 1 rather than an uncaught exception or a puzzling error.

namespace tarnfell {

// What the program is doing, for that line ("out of memory while <Doing()>").
const char*& Doing();

// From now on a failed allocation prints "tarnfell: out of memory while
// <Doing()>" and ends the process at once with status 1. Nothing is unwound:
// stored progress is written in transactions, so none is half written.
// std::terminate (an exception that cannot even be made) ends it the same
// way, with one line and status 1.
void EndRunOnOutOfMemory();

// Raises the soft limit of open files to at least what a run needs, as far as
// the hard limit allows. False when it stays below: the run would fail
// somewhere in the middle, so it should not start.
bool EnoughDescriptors();

// True when the process has no file descriptor left to open.
bool DescriptorsExhausted();

}  // namespace tarnfell
