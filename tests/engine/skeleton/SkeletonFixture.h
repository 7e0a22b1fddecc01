#pragma once
// A tiny skeleton shared by the skeleton tests: a root, an arm of length 10 on it and a hand
// at the arm's end, one slot per bone, and animations that key each timeline kind.
#include <string>

namespace skeletontest {

inline const char* kAtlas = R"(
fixture.png
size: 64,32
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 16, 16
  orig: 16, 16
  offset: 0, 0
  index: -1
hand
  rotate: true
  xy: 16, 0
  size: 8, 4
  orig: 8, 4
  offset: 0, 0
  index: -1
)";

inline const char* kSkeleton = R"({
  "skeleton": { "width": 40, "height": 40 },
  "bones": [
    { "name": "root" },
    { "name": "arm", "parent": "root", "x": 0, "y": 5, "length": 10 },
    { "name": "hand", "parent": "arm", "x": 10 }
  ],
  "slots": [
    { "name": "body", "bone": "root", "attachment": "body" },
    { "name": "hand", "bone": "hand", "attachment": "hand", "color": "ff000080" }
  ],
  "skins": { "default": {
    "body": { "body": { "width": 16, "height": 16 } },
    "hand": { "hand": { "width": 8, "height": 4 }, "fist": { "name": "hand", "width": 4, "height": 4 } }
  } },
  "animations": {
    "Idle": { "bones": { "arm": {
      "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 30 } ]
    } } },
    "Jump": {
      "bones": { "root": { "translate": [ { "time": 0, "x": 0, "y": 0, "curve": "stepped" },
                                          { "time": 0.5, "x": 0, "y": 20 } ] } },
      "slots": { "hand": { "attachment": [ { "time": 0.25, "name": null } ],
                           "color": [ { "time": 0, "color": "ff0000ff" }, { "time": 0.5, "color": "0000ffff" } ] } }
    },
    "Wave": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 90 } ] } } }
  }
})";

} // namespace skeletontest
