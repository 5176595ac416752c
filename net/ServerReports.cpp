/*
 * Reaches the shared reporter through ServiceInstance: the lambda supplies a recording one, and
 * setInstance hands over ownership of its replacement.
 */
#include "net/ServerReports.h"

#include "engine/services/ServiceInstance.h"
#include "net/RecordingServerReports.h"

ServerReports& ServerReports::getInstance() {
    return engine::ServiceInstance<ServerReports>::get(
        [] { return std::make_unique<RecordingServerReports>(); });
}

void ServerReports::setInstance(std::unique_ptr<ServerReports> reports) {
    engine::ServiceInstance<ServerReports>::set(std::move(reports));
}
