#pragma once

#include <memory>
#include <utility>

namespace engine {

// The process-wide implementation of one service interface. The backend installs the real one at
// start-up; until then, or after an empty one is installed, the default made by the caller is used
// (the recording implementation, so headless code always has a service to talk to).
template <typename Service>
class ServiceInstance {
public:
    template <typename MakeDefault>
    static Service& get(MakeDefault makeDefault) {
        std::unique_ptr<Service>& service = slot();
        if (!service) {
            service = makeDefault();
        }
        return *service;
    }
    static void set(std::unique_ptr<Service> service) { slot() = std::move(service); }

private:
    static std::unique_ptr<Service>& slot() {
        static std::unique_ptr<Service> service;
        return service;
    }
};

}  // namespace engine
