#pragma once

#include <memory>
#include <string>

#include "ui/PopWinLayerDelegate.h"

namespace engine {
class Node;
}  // namespace engine

class PopWinLayer;

// Short notices in a popup with one confirm button, laid over the screen that has something to
// say. Nobody waits for the answer: the box closes itself.
class MessageBoxUtil : public PopWinLayerDelegate {
public:
    static constexpr const char* kMessageBoxType = "messageBox";
    static constexpr const char* kMessageBoxTag = "messageBox";
    static constexpr int kZOrder = 9;

    static MessageBoxUtil* getInstance();
    static void destoryInstance();
    ~MessageBoxUtil() override;

    // Shows `content` over `parent` and returns at once with the box (a child of `parent`), or
    // with null and nothing shown when there is no parent. The title is kept, never drawn.
    PopWinLayer* createMessageBox(engine::Node* parent, const std::string& title,
                                  const std::string& content);

    void popWinLayerOK(std::string tag) override;
    void popWinLayerCancel(std::string tag) override;

private:
    MessageBoxUtil() = default;
    static std::unique_ptr<MessageBoxUtil>& instance();
};
