#pragma once
// Tuning factors the kinds divide by or wait on: a missing or non-positive entry in the
// configuration would give rockets that never arrive, a launcher that fires every frame or
// water that never rises, so such an entry (or one that is not a finite number) is logged and
// the shipped value used instead.
#include "engine/base/Log.h"
#include "game/GameManager.h"

#include <cmath>
#include <string>

inline float positiveTuningValue(const std::string& section, const std::string& key, float fallback) {
    const float value = GameManager::shared()->getValueFromConfig(section, key);
    if (value > 0 && std::isfinite(value)) return value;
    engine::logf(engine::LogLevel::Warning, "config %s/%s is missing or not positive (%g); using %g",
                 section.c_str(), key.c_str(), double(value), double(fallback));
    return fallback;
}
