/*
 * Puts a between-frames check in front of the process-wide memory checkpoint: taking, keeping and
 * both kinds of restoring are refused with a logged error while the director is inside a frame.
 * The other calls go straight through. No state is held in this class; it all lives in
 * MemoryCheckpoint.
 */
#include "play/PlaySnapshot.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/MemoryCheckpoint.h"

using namespace engine;

bool PlaySnapshot::available() {
    return MemoryCheckpoint::available();
}

bool PlaySnapshot::take() {
    // Inside a step the state is half-way between two frames, and the stack holds part of it.
    if (Director::getInstance()->isInFrame()) {
        log(LogLevel::Error, "PlaySnapshot::take: called inside a frame; take it between frames");
        return false;
    }
    return MemoryCheckpoint::mark();
}

bool PlaySnapshot::restore() {
    if (Director::getInstance()->isInFrame()) {
        log(LogLevel::Error, "PlaySnapshot::restore: called inside a frame; restore between frames");
        return false;
    }
    // With no active checkpoint the && stops before the restore call, so the answer is false and
    // no memory is touched.
    return MemoryCheckpoint::active() && MemoryCheckpoint::restore();
}

void PlaySnapshot::drop() {
    MemoryCheckpoint::release();
}

void PlaySnapshot::setKeepBudget(std::size_t bytes) {
    MemoryCheckpoint::setPictureBudget(bytes);
}

bool PlaySnapshot::keep(std::uint64_t tag, double value) {
    if (Director::getInstance()->isInFrame()) {
        log(LogLevel::Error, "PlaySnapshot::keep: called inside a frame; keep states between frames");
        return false;
    }
    return MemoryCheckpoint::keep(tag, value);
}

bool PlaySnapshot::restoreKept(std::uint64_t tag) {
    if (Director::getInstance()->isInFrame()) {
        log(LogLevel::Error, "PlaySnapshot::restoreKept: called inside a frame; restore between frames");
        return false;
    }
    return MemoryCheckpoint::restoreKept(tag);
}

void PlaySnapshot::forget(std::uint64_t tag) {
    MemoryCheckpoint::forget(tag);
}
