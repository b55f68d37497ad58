/*
 * Counts the scenes per name in one pass; a later lookup uses find, so asking for an unknown name
 * adds no entry.
 */
#include "scenes/SceneNameCounts.hpp"

namespace tickwell {

SceneNameCounts::SceneNameCounts(const SceneNames& names) : listEmpty_(names.empty()) {
    counts_.reserve(names.size());
    for (const auto& [scene, name] : names) ++counts_[name];
}

std::size_t SceneNameCounts::of(const std::string& name) const {
    const auto found = counts_.find(name);
    return found == counts_.end() ? 0 : found->second;
}

}  // namespace tickwell
