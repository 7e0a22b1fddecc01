#include "engine/audio/RecordingAudioBackend.h"

namespace engine {

std::vector<RecordingAudioBackend::Call> RecordingAudioBackend::callsOf(Op op) const {
    std::vector<Call> out;
    for (const Call& c : _calls)
        if (c.op == op) out.push_back(c);
    return out;
}

int RecordingAudioBackend::startEffect(const std::string& file, bool loop, float volume) {
    int voice = -1;
    if (!unreadable.count(file)) {
        voice = 0;
        while (_voices.count(voice))
            ++voice;
        _voices[voice] = Voice{file, loop, volume, false};
    }
    _calls.push_back({Op::StartEffect, file, loop, volume, voice});
    return voice;
}

void RecordingAudioBackend::stopVoice(int voice) {
    _calls.push_back({Op::StopVoice, "", false, 0, voice});
    _voices.erase(voice);
}

void RecordingAudioBackend::setVoiceVolume(int voice, float volume) {
    _calls.push_back({Op::SetVolume, "", false, volume, voice});
    auto it = _voices.find(voice);
    if (it != _voices.end()) it->second.volume = volume;
}

void RecordingAudioBackend::pauseEffects() {
    _calls.push_back({Op::PauseEffects});
    for (auto& [voice, v] : _voices)
        v.paused = true;
}

void RecordingAudioBackend::resumeEffects() {
    _calls.push_back({Op::ResumeEffects});
    for (auto& [voice, v] : _voices)
        v.paused = false;
}

bool RecordingAudioBackend::preloadEffect(const std::string& file) {
    _calls.push_back({Op::Preload, file});
    return !unreadable.count(file);
}

bool RecordingAudioBackend::startMusic(const std::string& file, bool loop) {
    _calls.push_back({Op::StartMusic, file, loop});
    _musicOn = !unreadable.count(file);
    _musicPaused = false;
    _musicFile = _musicOn ? file : "";
    if (_musicOn) _loadedMusic.insert(file);
    return _musicOn;
}

void RecordingAudioBackend::stopMusic() {
    _calls.push_back({Op::StopMusic});
    _musicOn = false;
    _musicPaused = false;
}

void RecordingAudioBackend::pauseMusic() {
    _calls.push_back({Op::PauseMusic});
    if (_musicOn) _musicPaused = true;
}

void RecordingAudioBackend::resumeMusic() {
    _calls.push_back({Op::ResumeMusic});
    _musicPaused = false;
}

} // namespace engine
