#pragma once
// Ctrl-C (SIGINT) and SIGTERM as a request to stop. The handler only records which signal came; the
// frame loop reads it and leaves the way it leaves at the end of a timed run, so the run summary is
// still written and the settings store closed. A second signal of the same kind, while the program
// winds down, ends it at once (the system's default action).
namespace af::StopSignal {

// Installs the handlers for SIGINT and SIGTERM, in place of SDL's (which would turn them into a window
// quit and lose which signal it was). Call before SDL starts.
void Install();
// The signal that asked to stop, or 0.
int Received();
// The exit status a shell reports for a program stopped by the signal: 128 + its number (130, 143).
int ExitCodeFor(int signal);

}  // namespace af::StopSignal
