#pragma once
// Where start-up time goes, for measuring it: marks named steps from the program's start to the end of
// its first frame (the first present, in a window). With ASTROFRAY_STARTUP_TRACE=1 in the environment
// the steps are printed to stderr once, with the wall clock of the first frame's end in nanoseconds
// since the epoch, so a script can take the time from exec to the first picture.
namespace af::startup {

void Mark(const char* step);
// Called after the first frame; prints the trace once when asked for.
void FirstFrameDone();

}  // namespace af::startup
