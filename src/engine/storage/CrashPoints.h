#pragma once
// Named moments inside file replacement and recovery where a kill must leave the player's
// files recoverable. Tests install a hook that ends the process at one of them; in the game
// the hook is empty and a crash point costs one test of a function pointer.
#include <functional>
#include <string>

namespace engine::crashpoints {

using Hook = std::function<void(const std::string& point)>;

// Replaces the hook (an empty one removes it).
void setHookForTests(Hook hook);
void reach(const char* point);

} // namespace engine::crashpoints
