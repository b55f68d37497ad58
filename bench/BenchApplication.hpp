#pragma once

#include <QApplication>

namespace tickwell {

// The one Qt application of the benchmark process, which main() makes before the first benchmark
// and ends before Qt's own statics go (a static application would crash on exit).
inline QApplication& benchApplication() { return *qApp; }

}  // namespace tickwell
