#include "shell/ProcessEnd.hpp"

#include <cstdio>
#include <cstdlib>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace tickwell::ProcessEnd {

void afterQuit(int status) {
    std::fflush(nullptr);
#ifdef __SANITIZE_ADDRESS__
    // The leak check that a plain exit would have run.
    __lsan_do_leak_check();
#endif
    std::_Exit(status);
}

}  // namespace tickwell::ProcessEnd
