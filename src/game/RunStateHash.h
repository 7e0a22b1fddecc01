#pragma once
// A fingerprint of where a run stands: the random source, and every node of the running scene
// with its place, turn, scale, visibility and body (position and velocity), the hero's
// included. Two replays of one tape that end alike print the same fingerprint; a difference
// anywhere in the simulation shows in it, long before it shows in a result line.
#include <cstdint>
#include <string>

uint64_t runStateHash();
// "state: " and the fingerprint in hexadecimal, the line --hash prints after the result.
std::string runStateLine();
