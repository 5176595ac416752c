#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/assets/TextureHandle.h"
#include "engine/core/Ref.h"

namespace engine {

// A picture in RGBA8888 with its size in pixels. A renderer may attach its own handle. A deferred
// texture knows its size from its file's header and decodes its pixels when they are first read;
// a file that fails then says so in the log, as a failed read would have, and shows transparent.
class Texture : public Ref {
public:
    // Gives the pixels, or nothing with the reason in `why`.
    using Decoder = std::function<std::optional<Image>(std::string& why)>;

    static Texture* create(Image image, const std::string& path = {});
    static Texture* createDeferred(Image size, const std::string& path, Decoder decoder);
    bool init(Image image, const std::string& path);
    bool init(Image size, const std::string& path, Decoder decoder);

    int getPixelsWide() const { return image_.width; }
    int getPixelsHigh() const { return image_.height; }
    const std::vector<uint8_t>& getPixels() const { return getImage().pixels; }
    const Image& getImage() const {
        if (decoder_) {
            decodeDeferredPixels();
        }
        return image_;
    }
    // False while a deferred texture's pixels are still in its file.
    bool hasPixels() const { return !decoder_; }
    // Lets the pixels go while something else shows them (a renderer's copy on its device):
    // `decoder` reads them again when they are next wanted.
    void releasePixels(Decoder decoder);
    // The file it was read from; empty for pictures made in memory.
    const std::string& getPath() const { return path_; }

    TextureHandle* getHandle() const { return handle_.get(); }
    void setHandle(std::unique_ptr<TextureHandle> handle) { handle_ = std::move(handle); }

    Texture() = default;

protected:
    ~Texture() override;

private:
    void decodeDeferredPixels() const;

    // Filled in by the first read of a deferred texture's pixels.
    mutable Image image_;
    mutable Decoder decoder_;
    std::string path_;
    std::unique_ptr<TextureHandle> handle_;
};

}  // namespace engine
