#pragma once

#include <string>
#include <vector>

#include "assets/generator/OutputFolder.h"

namespace assetgen {

// Encodes synthesised sound as MP3 with the "lame" program (Debian package lame), run directly,
// never through a shell.
class Mp3Encoder {
public:
    Mp3Encoder(std::string lameProgram, const OutputFolder& output);

    // False, with `why` saying what to install, when the encoder cannot be run.
    bool isAvailable(std::string* why) const;
    bool encode(const std::vector<float>& samples, int sampleRate, int kilobitsPerSecond,
                const std::string& mp3Path, std::string* why) const;

private:
    // The program's exit status, or -1 when it could not be started.
    int run(const std::vector<std::string>& arguments) const;

    std::string lame_;
    const OutputFolder& output_;
};

}  // namespace assetgen
