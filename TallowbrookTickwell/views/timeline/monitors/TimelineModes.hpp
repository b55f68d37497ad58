#pragma once

namespace tickwell {

struct TimelineContext;

// Follow and the two editing tools, switched with what each switch brings: follow switched on
// pages to the engine's time (else the edit cursor); Draw and the area tool exclude each other,
// and the area tool drops the point selection. Whatever switches them (keys, toolbar) goes
// through here. Main thread.
namespace TimelineModes {

void setFollow(TimelineContext& context, bool follow);
void setDrawMode(TimelineContext& context, bool on);
void setFreeMode(TimelineContext& context, bool on);

}  // namespace TimelineModes

}  // namespace tickwell
