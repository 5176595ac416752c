#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/GameEvents.h"
#include "engine/scene/MenuItemSprite.h"
#include "storage/UserDefaultUtil.h"
#include "tests/ui/BattleScreensFixture.h"
#include "ui/ExchangeLayer.h"
#include "ui/FailLayer.h"
#include "ui/ReliveLayer.h"
#include "util/VideoUtil.h"

namespace {

// The rewards as the player sees them: gems, charges, revives and a closed offer.
struct Paid {
    int gems = 0;
    int bombCharges = 0;
    int relives = 0;
    bool gaveUp = false;
    bool operator==(const Paid&) const = default;
};

// Lets a failed comparison print the amounts by name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Paid& paid) {
    return out << "{gems " << paid.gems << ", bomb charges " << paid.bombCharges << ", relives "
               << paid.relives << ", gave up " << paid.gaveUp << "}";
}

class ScreenVideoMendTest : public BattleScreensFixture {
public:
    using BattleScreensFixture::harness_;
    using BattleScreensFixture::tap;

    ReliveLayer* openRelive() {
        // The offer is opened the way a battle does it, by losing all life, and then looked up.
        loseAllLife();
        return screen<ReliveLayer>();
    }
    ExchangeLayer* openExchange() {
        // The cases start with no bomb charges, so a tap on the bomb button brings up the exchange
        // instead of a bomb.
        tap(hud_->getBombButton());
        return screen<ExchangeLayer>();
    }

protected:
    Paid paid() const {
        // Gems are counted against the starting balance: 25 left gives 0, and a purchase would
        // give a negative number. A FailLayer under the HUD means that the revive offer was given
        // up.
        return {UserDefaultUtil::getUserGemStone() - kGems, UserDefaultUtil::getBombSkillNum(),
                relives_, findChild<FailLayer>(hud_) != nullptr};
    }

    int strayReportsLogged() const {
        int count = 0;
        for (const std::string& line : harness_.logLines()) {
            count += line.find("no screen waits for it") != std::string::npos ? 1 : 0;
        }
        return count;
    }

    static constexpr int kGems = 25;
};

// What a screen with rewarded videos offers, in the terms of the table below: a first and a
// second video button, a close button and a button that pays with gems.
struct VideoScreen {
    const char* name;
    std::function<engine::Node*(ScreenVideoMendTest&)> open;
    std::function<engine::MenuItemSprite*(engine::Node*)> firstVideo;
    std::function<engine::MenuItemSprite*(engine::Node*)> otherVideo;
    std::function<engine::MenuItemSprite*(engine::Node*)> close;
    std::function<engine::MenuItemSprite*(engine::Node*)> payWithGems;
    // What a watched video of the first button pays.
    Paid firstVideoPays;
    // Pressed during that video, whose report comes later: what is paid in all.
    Paid closedDuringTheVideo;
    Paid paidWithGemsDuringTheVideo;
    // Whether paying with gems withdraws the video, whose report then reaches no screen.
    bool gemsWithdrawTheVideo;
};

template <typename T>
T* as(engine::Node* node) {
    // Gives null when the node is of another type.
    return dynamic_cast<T*>(node);
}

const VideoScreen kScreens[] = {
    {"revive offer", [](ScreenVideoMendTest& t) -> engine::Node* { return t.openRelive(); },
     [](engine::Node* s) { return as<ReliveLayer>(s)->getFreeReliveButton(); },
     [](engine::Node* s) { return as<ReliveLayer>(s)->getVideoGemsButton(); },
     [](engine::Node* s) { return as<ReliveLayer>(s)->getCloseButton(); },
     [](engine::Node* s) { return as<ReliveLayer>(s)->getReliveWithGemsButton(); },
     Paid{0, 0, 1, false}, Paid{0, 0, 0, true}, Paid{-20, 0, 1, false}, true},
    {"skill exchange", [](ScreenVideoMendTest& t) -> engine::Node* { return t.openExchange(); },
     [](engine::Node* s) { return as<ExchangeLayer>(s)->getFreeButton(); },
     [](engine::Node* s) { return as<ExchangeLayer>(s)->getVideoGemsButton(); },
     [](engine::Node* s) { return as<ExchangeLayer>(s)->getCloseButton(); },
     [](engine::Node* s) { return as<ExchangeLayer>(s)->getExchangeButton(); },
     // Paying with gems would pay for the bundle a second time: it waits for the video.
     Paid{0, 2, 0, false}, Paid{}, Paid{0, 2, 0, false}, false},
};

TEST_F(ScreenVideoMendTest, WhileAVideoRunsAScreenPaysOnlyTheVideoItStartedAndOnlyOnce) {
    struct Case {
        const char* name;
        // May take the screen away, leaving it null.
        std::function<void(ScreenVideoMendTest& test, const VideoScreen& kind,
                           engine::Node*& screen)>
            play;
        // What is paid in all.
        std::function<Paid(const VideoScreen& kind)> pays;
        // Reports that came when no screen waited for them any more.
        std::function<int(const VideoScreen& kind)> strayReports;
    };
    const auto none = [](const VideoScreen&) { return 0; };
    const auto one = [](const VideoScreen&) { return 1; };
    const auto nothing = [](const VideoScreen&) { return Paid{}; };
    const auto firstVideo = [](const VideoScreen& k) { return k.firstVideoPays; };
    const Case cases[] = {
        {"close during the video, reported later",
         [](ScreenVideoMendTest& t, const VideoScreen& k, engine::Node*& s) {
             t.tap(k.firstVideo(s));
             t.tap(k.close(s));
             reportVideo("1");
         },
         [](const VideoScreen& k) { return k.closedDuringTheVideo; }, one},
        {"pay with gems during the video, reported later",
         [](ScreenVideoMendTest& t, const VideoScreen& k, engine::Node*& s) {
             t.tap(k.firstVideo(s));
             t.tap(k.payWithGems(s));
             reportVideo("1");
         },
         [](const VideoScreen& k) { return k.paidWithGemsDuringTheVideo; },
         [](const VideoScreen& k) { return k.gemsWithdrawTheVideo ? 1 : 0; }},
        {"the other video button during the video",
         [](ScreenVideoMendTest& t, const VideoScreen& k, engine::Node*& s) {
             t.tap(k.firstVideo(s));
             t.tap(k.otherVideo(s));
             reportVideo("1");
         },
         firstVideo, none},
        {"a duplicate report",
         [](ScreenVideoMendTest& t, const VideoScreen& k, engine::Node*& s) {
             t.tap(k.firstVideo(s));
             reportVideo("1");
             reportVideo("1");
         },
         firstVideo, one},
        {"a report with nothing pending",
         [](ScreenVideoMendTest&, const VideoScreen&, engine::Node*& s) {
             // Registered, but by nothing that started a video.
             VideoUtil::getInstance()->setDelegate(dynamic_cast<VideoUtilDelegate*>(s));
             reportVideo("1");
         },
         nothing, one},
        {"the screen leaving during the video",
         [](ScreenVideoMendTest& t, const VideoScreen& k, engine::Node*& s) {
             t.tap(k.firstVideo(s));
             s->removeFromParentAndCleanup(true);
             // The pool lets go of the screen: nothing holds it any more.
             t.harness_.step(1);
             s = nullptr;
             reportVideo("1");
         },
         nothing, one},
    };
    offerVideos();
    for (const VideoScreen& kind : kScreens) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
            showHud();
            VideoUtil::destoryInstance();
            videosAsked_ = 0;
            UserDefaultUtil::setUserGemStone(kGems);
            UserDefaultUtil::setBombSkillNum(0);
            engine::Node* screen = kind.open(*this);
            ASSERT_NE(screen, nullptr);
            harness_.clearLog();
            c.play(*this, kind, screen);
            harness_.advance(0.5);

            EXPECT_EQ(paid(), c.pays(kind));
            EXPECT_LE(videosAsked_, 1);
            EXPECT_EQ(strayReportsLogged(), c.strayReports(kind));
        }
    }
}

}  // namespace
