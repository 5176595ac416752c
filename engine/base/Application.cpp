/*
 * Keeps a global pointer to the application constructed last and owns the window view its factory
 * makes. The context attributes are global too, so they can be set before an application exists.
 */
#include "engine/base/Application.h"

#include "engine/backend/Backend.h"
#include "engine/base/Director.h"

namespace engine {
namespace {

Application* currentApplication = nullptr;
GLContextAttrs contextAttrs;

}  // namespace

Application::Application() {
    currentApplication = this;
}

Application::~Application() {
    // view_ is destroyed after this body, so the director has to let go of it first.
    if (Director::getInstance().getBackend() == view_.get()) {
        Director::getInstance().setBackend(nullptr);
    }
    // A newer application may have taken the place already.
    if (currentApplication == this) {
        currentApplication = nullptr;
    }
}

Application* Application::getInstance() {
    return currentApplication;
}

void Application::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs = attrs;
}

GLContextAttrs Application::getGLContextAttrs() {
    return contextAttrs;
}

Backend* Application::createView(const std::string& viewName) {
    if (!viewFactory_) {
        return nullptr;
    }
    view_ = viewFactory_(viewName);
    viewName_ = viewName;
    return view_.get();
}

}  // namespace engine
