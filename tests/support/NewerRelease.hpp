#pragma once

#include <string>

#include "app/ProgramVersion.hpp"
#include "support/Version.hpp"

namespace tickwell::testkit {

// A release the update server offers: the program's next major version ("1.0.0" after
// "0.11.0"), made from the project's version so that the update check's tests hold after a raise.
inline std::string newerRelease() { return std::to_string(versionNumbers(programVersion).at(0) + 1) + ".0.0"; }

}  // namespace tickwell::testkit
