#pragma once

#include "support/UUID.hpp"

namespace tickwell {

// The focus key of one text cell of the scene table: the row's id and the cell's column.
struct CueField {
    // The columns that take part in the table's keyboard moves.
    static constexpr int time = 0;
    static constexpr int scene = 1;
    static constexpr int note = 2;
    static constexpr int name = 3;

    UUID id;
    int column = time;
    friend bool operator==(const CueField&, const CueField&) = default;
};

}  // namespace tickwell
