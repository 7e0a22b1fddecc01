#pragma once
// One number for the whole state of a level in play: every node under the block (the hero,
// each element and whatever they added) with its place, turn, scale, visibility and opacity,
// and every physics body's place and speeds. Two runs with equal hashes are in the same state;
// the practice restore and golden replays compare it.
#include <cstdint>

namespace engine {
class Node;
}

uint64_t playStateHash(const engine::Node* root);
