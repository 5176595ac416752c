/*
 * Builds one-button popups on a given node, with one shared object as the delegate of each box.
 * Delegate, tag and content are set before the box joins its parent.
 */
#include "ui/MessageBoxUtil.h"

#include "engine/scene/Node.h"
#include "ui/PopWinInfo.h"
#include "ui/PopWinLayer.h"

std::unique_ptr<MessageBoxUtil>& MessageBoxUtil::instance() {
    static std::unique_ptr<MessageBoxUtil> theInstance;
    return theInstance;
}

// Made on the first call, and again on the first call after destoryInstance.
MessageBoxUtil* MessageBoxUtil::getInstance() {
    std::unique_ptr<MessageBoxUtil>& slot = instance();
    if (!slot) {
        slot.reset(new MessageBoxUtil());
    }
    return slot.get();
}

// Pointers from earlier getInstance calls are invalid after this.
void MessageBoxUtil::destoryInstance() {
    instance().reset();
}

MessageBoxUtil::~MessageBoxUtil() = default;

PopWinLayer* MessageBoxUtil::createMessageBox(engine::Node* parent, const std::string& title,
                                              const std::string& content) {
    if (!parent) {
        return nullptr;
    }
    PopWinInfo info;
    info.popType = kMessageBoxType;
    info.title = title;
    info.content = content;
    // One button and no gemstones make it a plain notice.
    info.buttonNum = 1;
    info.gemstoneNum = 0;

    PopWinLayer* box = PopWinLayer::create();
    if (!box) {
        return nullptr;
    }
    box->setDelegate(this);
    box->setPopWinTag(kMessageBoxTag);
    box->createPopUI(info);
    parent->addChild(box, kZOrder);
    return box;
}

void MessageBoxUtil::popWinLayerOK(std::string /*tag*/) {}

void MessageBoxUtil::popWinLayerCancel(std::string /*tag*/) {}
