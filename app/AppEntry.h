#pragma once

#include <memory>

class GameApplication;

// The native start-up entry and the process-wide owner of the one application delegate.
class AppEntry {
public:
    // Logs under the tag "main" and creates the delegate, destroying an earlier one first.
    static GameApplication& start();
    static GameApplication* current();
    // Destroys the delegate (at process exit).
    static void finish();
};
