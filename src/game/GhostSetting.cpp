/*
 * Keeps one yes-or-no setting in UserDefault; nothing is cached here, so shown() asks the store on
 * each call.
 */
#include "game/GhostSetting.h"

#include "engine/storage/UserDefault.h"

namespace ghostsetting {
namespace {
constexpr const char* kKey = "ghostShown";
}

bool shown() {
    return engine::UserDefault::getInstance()->getBoolForKey(kKey, true);
}

void setShown(bool on) {
    engine::UserDefault::getInstance()->setBoolForKey(kKey, on);
    engine::UserDefault::getInstance()->flush();
}

} // namespace ghostsetting
