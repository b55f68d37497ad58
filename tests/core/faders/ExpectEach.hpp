#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace tickwell::testkit {

// Checks a result list element by element against what is wanted at each place, after checking
// that the counts agree; a failure names the element and shows it.
template <class Got, class Want, class Check>
void expectEach(const std::vector<Got>& got, const std::vector<Want>& want, Check check) {
    ASSERT_EQ(got.size(), want.size()) << testing::PrintToString(got);
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "element " << i << ": " << testing::PrintToString(got[i]));
        check(got[i], want[i]);
    }
}

}  // namespace tickwell::testkit
