#pragma once
// Tells the player on screen, once a run, that progress cannot be written (a read-only or
// full data folder): the game keeps it and writes it at the next save that can succeed, but
// the player should know before closing the game.
namespace engine {
class Node;
}

namespace savefailure {

// Listens to the file writer from now on; the first failure puts the notice over the running
// scene for a few seconds.
void watch();
// The notice as it is shown over `parent` (tests look at it).
void show(engine::Node* parent);
inline constexpr int kNoticeTag = 0x5afe;

} // namespace savefailure
