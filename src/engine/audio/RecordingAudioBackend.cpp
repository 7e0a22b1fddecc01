/*
 * A back end without sound that logs the calls it gets and models what would be playing. Files
 * listed in `unreadable` fail to start or preload. AudioEngine reads the modelled voices when it
 * moves its loops to a real device.
 */
#include "engine/audio/RecordingAudioBackend.h"

namespace engine {

std::vector<RecordingAudioBackend::Call> RecordingAudioBackend::callsOf(Op op) const {
    std::vector<Call> out;
    for (const Call& c : _calls)
        if (c.op == op) out.push_back(c);
    return out;
}

// Takes the lowest free voice: with 0 and 2 in use, the new sound gets 1. A failed start is logged
// too, with voice -1.
int RecordingAudioBackend::startEffect(const std::string& file, bool loop, float volume) {
    int voice = -1;
    if (!unreadable.count(file)) {
        voice = 0;
        while (_voices.count(voice))
            ++voice;
        _voices[voice] = Voice{file, loop, volume, false};
    }
    record(Op::StartEffect, file, loop, volume, voice);
    return voice;
}

void RecordingAudioBackend::stopVoice(int voice) {
    record(Op::StopVoice, "", false, 0, voice);
    _voices.erase(voice);
}

void RecordingAudioBackend::setVoiceVolume(int voice, float volume) {
    record(Op::SetVolume, "", false, volume, voice);
    // Looks up with find() so that an unknown voice is logged but not created.
    auto it = _voices.find(voice);
    if (it != _voices.end()) it->second.volume = volume;
}

void RecordingAudioBackend::pauseEffects() {
    record(Op::PauseEffects);
    // Marks only the voices present now; one started later begins unpaused.
    for (auto& [voice, v] : _voices)
        v.paused = true;
}

void RecordingAudioBackend::resumeEffects() {
    record(Op::ResumeEffects);
    for (auto& [voice, v] : _voices)
        v.paused = false;
}

bool RecordingAudioBackend::preloadEffect(const std::string& file) {
    record(Op::Preload, file);
    return !unreadable.count(file);
}

// A failed start still ends the previous track and clears its name.
bool RecordingAudioBackend::startMusic(const std::string& file, bool loop) {
    record(Op::StartMusic, file, loop);
    _musicOn = !unreadable.count(file);
    _musicPaused = false;
    _musicFile = _musicOn ? file : "";
    if (_musicOn) _loadedMusic.insert(file);
    return _musicOn;
}

// Leaves the file name and the set of loaded music as they are.
void RecordingAudioBackend::stopMusic() {
    record(Op::StopMusic);
    _musicOn = false;
    _musicPaused = false;
}

void RecordingAudioBackend::pauseMusic() {
    record(Op::PauseMusic);
    // Without music there is nothing to pause, so the flag stays as it is.
    if (_musicOn) _musicPaused = true;
}

void RecordingAudioBackend::resumeMusic() {
    record(Op::ResumeMusic);
    _musicPaused = false;
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    record(Op::SetMusicVolume, "", false, volume);
    _musicVolume = volume;
}

} // namespace engine
