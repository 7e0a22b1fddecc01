/*
 * Four of the song functions simply return the menu theme here.
 */
#include "Songs.h"
namespace assetgen::audio {
Song dawnSong() {
    return menuSong();
}
Song sunsetSong() {
    return menuSong();
}
Song iceSong() {
    return menuSong();
}
Song forgeSong() {
    return menuSong();
}
} // namespace assetgen::audio
