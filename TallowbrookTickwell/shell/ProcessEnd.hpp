#pragma once

namespace tickwell::ProcessEnd {

// Ends the program with `status` once the quit's steps and writes are done, without running the
// static destructors: the Controller is never destroyed, and its engine threads (the console
// discovery, the links' queues, the audio input) still run and would read statics that the
// destructors take down. Standard output and error are flushed first.
[[noreturn]] void afterQuit(int status);

}  // namespace tickwell::ProcessEnd
