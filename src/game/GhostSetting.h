#pragma once
// Whether the ghost of the best run is shown while playing: the carousel's settings switch and
// the G key in play change it, and it is remembered. Shown unless the player hid it.
namespace ghostsetting {

bool shown();
// Stores and flushes it at once.
void setShown(bool shown);

} // namespace ghostsetting
