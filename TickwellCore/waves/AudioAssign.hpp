#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// The console channel that an audio file's name points to, so that files imported together
// each land in their own channel's lane.
namespace tickwell::AudioAssign {

// A channel from 1 to maxChannel, from the file name (its last path component): "ch 12",
// "kanal_05", "channel-3", leading digits "03 Kick", or else the longest console channel name
// whose words all appear in the file name's words. None when nothing points to a channel.
std::optional<int> channel(std::string_view file, const std::map<int, std::string>& names, int maxChannel);

}  // namespace tickwell::AudioAssign
