#pragma once

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "scenes/SceneCue.hpp"
#include "scenes/SceneNames.hpp"
#include "support/UUID.hpp"

namespace tickwell {

// The show's scene table and the console scene names it is bound to.
struct SceneTableState {
    struct DeletedRow {
        int index = 0;  // where the row stood
        SceneCue cue;
        friend bool operator==(const DeletedRow&, const DeletedRow&) = default;
    };

    std::vector<SceneCue> cues;
    std::unordered_set<UUID> sameTimeCueIDs;  // rows that fire together with another row
    SceneNames sceneNames;
    std::vector<DeletedRow> deletedRows;  // undo stack
    std::unordered_set<UUID> handDeleted;
    std::int64_t showGeneration = 0;  // a row edit begun under an older value is dropped
    std::optional<UUID> newCueTimeID;  // an extra time just added, for the table to focus

    friend bool operator==(const SceneTableState&, const SceneTableState&) = default;
};

}  // namespace tickwell
