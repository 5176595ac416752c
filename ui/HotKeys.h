#pragma once

#include <functional>

// The desktop's keys for the battle's buttons. A key taps the centre of the button it stands
// for, as the player would, through the director's event dispatcher, so whatever lies over the
// button (a modal screen, the count-down) takes the tap instead; a button the player could not
// tap either (hidden, disabled, not on screen) is not tapped.
//
//   '1' '2' '3' '4'  build an arrow tower, turret, thunder or venom tower from the open build menu
//   'U' 'S'          upgrade or sell from the open upgrade menu
//   'Q' 'W' 'E'      ice, bomb (again: call it off), big bomb: the HUD's skills, left to right
//   ' ' 'P'          pause; on the pause screen, go on
//   'F'              the next speed
//   kCancel          the right mouse button: closes the popup or pause screen on top
//                    (EscapeKey), else calls off an armed bomb, else closes the open build or
//                    upgrade menu
//   kEscape          what kCancel closes; with nothing to close, pauses
class HotKeys {
public:
    static constexpr char kEscape = '\x1b';
    static constexpr char kCancel = '\x18';
    // A touch of its own, so that a key press never cuts short a drag of the mouse.
    static constexpr int kKeyTouchId = 1;

    // Letters count in either case. True when there was a button to tap (Escape and cancel: a
    // screen or menu was closed, or the pause button tapped); false for a key with nothing to do.
    static bool press(char key);
    // Calls off an armed bomb by tapping the bomb button, as a second press of W does, so a
    // recording holds it. Any other way to call aiming off (a right click) comes through here.
    // False when no bomb was being aimed.
    static bool cancelAiming();
    // Hears every key, in upper case, before it acts; empty for none.
    static void setPressObserver(std::function<void(char)> observer);
};
