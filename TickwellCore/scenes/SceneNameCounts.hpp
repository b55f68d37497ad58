#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "scenes/SceneNames.hpp"

namespace tickwell {

// How many scenes of a console's list bear each name, counted once: the planned rows and the name
// problems of a whole table then take time in proportion to the table and the list, not to their
// product (a thousand rows against a thousand scenes).
class SceneNameCounts {
public:
    explicit SceneNameCounts(const SceneNames& names);

    // Scenes bearing `name`; 0 for a name that no scene bears.
    std::size_t of(const std::string& name) const;
    bool listEmpty() const { return listEmpty_; }

private:
    std::unordered_map<std::string, std::size_t> counts_;
    bool listEmpty_;
};

}  // namespace tickwell
