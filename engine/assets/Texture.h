#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/assets/TextureHandle.h"
#include "engine/core/Ref.h"

namespace engine {

// A picture in RGBA8888 with its size in pixels. A renderer may attach its own handle.
class Texture : public Ref {
public:
    static Texture* create(Image image, const std::string& path = {});
    bool init(Image image, const std::string& path);

    int getPixelsWide() const { return image_.width; }
    int getPixelsHigh() const { return image_.height; }
    const std::vector<uint8_t>& getPixels() const { return image_.pixels; }
    const Image& getImage() const { return image_; }
    // The file it was read from; empty for pictures made in memory.
    const std::string& getPath() const { return path_; }

    TextureHandle* getHandle() const { return handle_.get(); }
    void setHandle(std::unique_ptr<TextureHandle> handle) { handle_ = std::move(handle); }

    Texture() = default;

protected:
    ~Texture() override;

private:
    Image image_;
    std::string path_;
    std::unique_ptr<TextureHandle> handle_;
};

}  // namespace engine
