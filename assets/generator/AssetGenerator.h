#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/generator/AssetManifest.h"
#include "assets/generator/DataSheets.h"
#include "assets/generator/FrameRequest.h"
#include "assets/generator/GameContent.h"
#include "assets/generator/OutputFolder.h"
#include "assets/generator/OutputLedger.h"
#include "assets/generator/TextRenderer.h"
#include "engine/assets/TextureArchive.h"

namespace assetgen {

// Makes every asset of the manifest and of the game database in the resource root, skipping
// outputs whose inputs have not changed since they were made, then checks that everything the
// game names is there.
class AssetGenerator {
public:
    struct Settings {
        std::string manifestPath;
        std::string databasePath;
        std::string outputRoot;
        std::string fontSource;
        std::string lame = "lame";
        engine::TextureArchive::Key key{};
        // Files whose contents shape the outputs (the generator's own sources and the codecs).
        std::vector<std::string> toolSources;
        int threads = 4;
        // Prints each output made, with the time it took.
        bool verbose = false;
    };

    explicit AssetGenerator(Settings settings);
    ~AssetGenerator();

    // False when anything could not be made or is missing; every reason is in errors().
    bool run();
    const std::vector<std::string>& errors() const { return errors_; }
    int madeCount() const { return made_; }
    int currentCount() const { return current_; }

private:
    struct Job {
        std::string key;
        std::string fingerprint;
        std::vector<std::string> files;
        bool needsEncoder = false;
        std::function<bool(std::string*)> make;
        int weight = 1;  // rough cost; the heaviest start first so the threads finish together
    };

    bool load();
    bool knowsEveryArt();
    std::string fingerprintOf(const std::string& recipe) const;
    void addFontJob();
    void addFixedSheetJobs();
    void addPictureJobs();
    void addSoundJobs();
    bool addDataSheetJobs();
    void runJobs(std::vector<Job*>& jobs);
    void verify();

    static std::string recipeOf(const AssetManifest::Frame& frame);
    FrameRequest requestFor(const AssetManifest::Frame& frame) const;

    Settings settings_;
    OutputFolder output_;
    OutputLedger ledger_;
    std::optional<AssetManifest> manifest_;
    std::optional<GameContent> content_;
    std::unique_ptr<TextRenderer> text_;
    std::string toolFingerprint_;
    std::vector<Job> jobs_;
    std::vector<DataSheets::Sheet> dataSheets_;
    std::vector<std::string> errors_;
    int made_ = 0;
    int current_ = 0;
};

}  // namespace assetgen
