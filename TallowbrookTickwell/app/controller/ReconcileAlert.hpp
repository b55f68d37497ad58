#pragma once

#include <span>
#include <string>
#include <vector>

#include "app/controller/Prompts.hpp"
#include "scenes/SceneCue.hpp"
#include "scenes/SceneNames.hpp"

// The question asked when the console's scene list meets the scene table after a pause: what it
// lists (scenes deleted under timed rows, renamed scenes, rows that change number), which of its
// three layouts it takes, and how the answer is read. Texts in the language in use when built.
namespace tickwell::ReconcileAlert {

// What the table would go through.
struct Findings {
    SceneCue::Reconcile verdict;
    std::vector<SceneCue> timedDeleted;  // timed rows of deleted scenes, in table order
    std::vector<std::string> moves;      // one line per scene name whose rows change number
};

enum class Layout {
    none,        // nothing to ask
    renames,     // "Use new names" / "Keep old names", with the remove check box under timed rows
    removeRows,  // "Remove rows" / "Keep as planned"
    ok,          // only rows that change number: told, not asked
};
Layout layout(const Findings& findings);

// "name: old → new" for each row whose number differs once `renames` are applied to `before`
// and the rows are rebound to `list`; a name is listed once, for its first row. A row without
// a name is named by its new number.
std::vector<std::string> moves(std::span<const SceneCue> before, const SceneNames& list, const SceneCue::Renames& renames);

// The alert for findings whose layout is not `none`. `differences`: the table was just replaced
// or kept by the engineer, rather than met again after a connection.
Prompts::Alert alert(const Findings& findings, bool differences);

struct Choice {
    bool useNewNames = false;
    bool remove = false;  // timed rows of deleted scenes leave the table
};
// Anything but the first button is the second choice.
Choice choice(const Findings& findings, const Prompts::Answer& answer);

}  // namespace tickwell::ReconcileAlert
