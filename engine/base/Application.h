#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Backend;

// Bit depths of the drawing surface the application asks for.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

// The application delegate the platform calls at launch and when the app goes to the background
// and back. The platform supplies the factory that makes the window view (a backend).
class Application {
public:
    using ViewFactory = std::function<std::unique_ptr<Backend>(const std::string& viewName)>;

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application that exists now, or null.
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void initGLContextAttrs() {}

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    void setViewFactory(ViewFactory factory) { viewFactory_ = std::move(factory); }
    // Makes the window view with the factory and keeps it; null without a factory.
    Backend* createView(const std::string& viewName);
    const std::string& getViewName() const { return viewName_; }

private:
    ViewFactory viewFactory_;
    std::unique_ptr<Backend> view_;
    std::string viewName_;
};

}  // namespace engine
