#pragma once
// The five soundtracks, each a seamless loop of at least 45 seconds with its own tempo,
// key and instrument colour: the menu theme and one per world.
#include "Sequencer.h"

namespace assetgen::audio {

Song menuSong();   // bright and bouncy, F major (SongMenu.cpp)
Song dawnSong();   // world 1, a fresh green dawn: airy plucks and flute, G major (SongDawn.cpp)
Song sunsetSong(); // world 2, a warm sunset: laid-back electric piano, E flat major (SongSunset.cpp)
Song iceSong();    // world 3, a cold night of ice: glassy bells and wide pads, F sharp minor (SongIce.cpp)
Song forgeSong();  // world 4, a glowing ember forge: driving bass, anvils and toms, D minor (SongForge.cpp)

} // namespace assetgen::audio
