#pragma once
// The editor's question before unsaved changes would be lost: "Discard" goes on, "Keep
// editing" (or a tap outside, Escape or N) leaves everything as it was. Return or Y discards.
#include "screens/ModalLayer.h"

#include <functional>
#include <string>

namespace engine {
class EventListenerKeyboard;
}

class EditorConfirmLayer : public ModalLayer {
  public:
    static EditorConfirmLayer* create(const std::string& title, const std::string& question,
                                      std::function<void()> discard);
    ~EditorConfirmLayer() override;
    bool init(const std::string& title, const std::string& question, std::function<void()> discard);
    void clickDiscard(engine::Ref* sender);
    void clickKeep(engine::Ref* sender);
    void anyClick(engine::Ref* sender) override { clickKeep(sender); }

  private:
    std::function<void()> onDiscard;
    engine::EventListenerKeyboard* keys = nullptr;
};
