/*
 * Turns a request for level selection into a counter increment.
 */
#include "ui/RecordingScreenNavigation.h"

void RecordingScreenNavigation::goToLevelSelection() {
    ++levelSelectionRequests;
}
