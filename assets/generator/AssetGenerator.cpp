/*
 * Turns the asset manifest and the game database into jobs, each pairing a fingerprint of its
 * inputs with a closure that writes the output files, and runs only those the ledger does not
 * report as current. The order is fixed: load, check art names, build jobs, pick the stale ones,
 * run them on threads, save the ledger, verify. Jobs keep pointers into manifest_ and dataSheets_,
 * so those must stay in place until the jobs have run. Failures gather in errors_, and run()
 * succeeds only if it ends up empty.
 */
#include "assets/generator/AssetGenerator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include "assets/generator/AssetVerifier.h"
#include "assets/generator/Fingerprint.h"
#include "assets/generator/FramePainter.h"
#include "assets/generator/Mp3Encoder.h"
#include "assets/generator/Pcm.h"
#include "assets/generator/SheetWriter.h"
#include "assets/generator/SoundSynth.h"

namespace assetgen {
namespace {

// Puts the plist's own folder, slash included, before the texture name: "ui/menu.plist" gives the
// folder "ui/", and a plist without a slash gives an empty one.
std::string textureFileOf(const std::string& plist, SheetWriter::TextureKind kind) {
    std::size_t slash = plist.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : plist.substr(0, slash + 1);
    return folder + SheetWriter::textureFileFor(plist, kind);
}

}  // namespace

// The members are built in the order the class declares them: output_ needs settings_, and ledger_
// needs output_. The argument has been moved from by then, so the root is read from settings_.
AssetGenerator::AssetGenerator(Settings settings)
    : settings_(std::move(settings)), output_(settings_.outputRoot), ledger_(output_) {}

AssetGenerator::~AssetGenerator() = default;

bool AssetGenerator::load() {
    std::string why;
    manifest_ = AssetManifest::load(settings_.manifestPath, &why);
    if (!manifest_) {
        errors_.push_back("cannot read the asset manifest: " + why);
        return false;
    }
    content_ = GameContent::load(settings_.databasePath, &why);
    if (!content_) {
        errors_.push_back(why);
        return false;
    }
    // Whatever is mixed in here reaches every job's fingerprint, so a change to a tool source, the
    // font or the key makes all outputs stale, not just the ones that use it.
    Fingerprint tool;
    for (const std::string& source : settings_.toolSources) {
        if (!tool.addFile(source)) {
            errors_.push_back("cannot read the generator source " + source);
            return false;
        }
    }
    if (!tool.addFile(settings_.fontSource)) {
        errors_.push_back("cannot read the font " + settings_.fontSource +
                          "; install a CJK font package (Debian package fonts-wqy-microhei)");
        return false;
    }
    for (uint32_t part : settings_.key) {
        tool.add(static_cast<int>(part));
    }
    toolFingerprint_ = tool.hex();
    return true;
}

std::string AssetGenerator::fingerprintOf(const std::string& recipe) const {
    return Fingerprint().add(toolFingerprint_).add(recipe).hex();
}

// Must cover every field that requestFor() hands to the painter; a field left out could change the
// picture while its fingerprint stayed the same. The closing ";" separates frames when a sheet
// joins their recipes, so position 1 of count 3 ends in "|1/3;".
std::string AssetGenerator::recipeOf(const AssetManifest::Frame& frame) {
    const AssetManifest::FrameEntry& entry = *frame.entry;
    return frame.name + "|" + entry.art + "|" + std::to_string(entry.size.width) + "x" +
           std::to_string(entry.size.height) + "|" + entry.icon + "|" + entry.tone + "|" +
           entry.caption.in(frame.language) + "|" + entry.text.in(frame.language) + "|" +
           frame.language + "|" + frame.state + "|" + std::to_string(frame.position) + "/" +
           std::to_string(entry.count) + ";";
}

FrameRequest AssetGenerator::requestFor(const AssetManifest::Frame& frame) const {
    const AssetManifest::FrameEntry& entry = *frame.entry;
    FrameRequest request;
    request.name = frame.name;
    request.art = entry.art;
    request.size = entry.size;
    request.icon = entry.icon;
    request.tone = entry.tone;
    request.caption = entry.caption.in(frame.language);
    request.text = entry.text.in(frame.language);
    request.language = frame.language;
    request.state = frame.state;
    request.position = frame.position;
    request.count = entry.count;
    return request;
}

void AssetGenerator::addFontJob() {
    std::string target = manifest_->fontFile();
    // A constant recipe is enough, because the font's contents are already part of the tool
    // fingerprint.
    Job job{target, fingerprintOf("font"), {target}, false, {}, 1};
    job.make = [this, target](std::string* why) {
        if (!output_.prepareFolderFor(target, why)) {
            return false;
        }
        // The copy goes to a ".part" file in the same folder and is renamed when complete, so an
        // interrupted copy does not leave half a font under the final name.
        std::string partial = output_.pathOf(target) + ".part";
        std::error_code error;
        std::filesystem::copy_file(settings_.fontSource, partial,
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (!error) {
            std::filesystem::rename(partial, output_.pathOf(target), error);
        }
        if (error && why) {
            *why = "cannot copy the font to " + output_.pathOf(target) + ": " + error.message();
        }
        return !error;
    };
    jobs_.push_back(std::move(job));
}

// Reports all unknown arts in one go instead of stopping at the first. Testing errors_ as a whole
// works because load() adds nothing to it when it succeeds. The frames outlive the temporary
// sheets here since their entry pointers lead into manifest_.
bool AssetGenerator::knowsEveryArt() {
    std::vector<AssetManifest::Frame> frames = manifest_->pictures();
    for (const AssetManifest::Sheet& sheet : manifest_->fixedSheets()) {
        frames.insert(frames.end(), sheet.frames.begin(), sheet.frames.end());
    }
    for (const AssetManifest::Frame& frame : frames) {
        if (!FramePainter::knows(frame.entry->art)) {
            errors_.push_back("the manifest asks for the unknown art \"" + frame.entry->art +
                              "\" for " + frame.name);
        }
    }
    return errors_.empty();
}

void AssetGenerator::addFixedSheetJobs() {
    for (const AssetManifest::Sheet& sheet : manifest_->fixedSheets()) {
        // The frame recipes are joined in sheet order, so adding, removing, editing or reordering
        // a frame remakes the whole sheet.
        std::string recipe = "sheet " + sheet.plist + ";";
        for (const AssetManifest::Frame& frame : sheet.frames) {
            recipe += recipeOf(frame);
        }
        SheetWriter::TextureKind kind = sheet.entry->texture;
        Job job{sheet.plist,
                fingerprintOf(recipe),
                {sheet.plist, textureFileOf(sheet.plist, kind)},
                false,
                {},
                1};
        // The sheet is captured by value because the loop walks a temporary list that is gone
        // before the job runs. text_ is still null at this point; run() creates it before any job
        // starts.
        job.make = [this, sheet, kind](std::string* why) {
            FramePainter painter(*text_);
            std::vector<SheetPacker::Frame> frames;
            for (const AssetManifest::Frame& frame : sheet.frames) {
                std::optional<engine::Image> picture = painter.paint(requestFor(frame), why);
                if (!picture) {
                    return false;
                }
                frames.push_back({frame.name, std::move(*picture)});
            }
            return SheetWriter(output_, settings_.key)
                .writeSheet(sheet.plist, kind, std::move(frames), why);
        };
        jobs_.push_back(std::move(job));
    }
}

void AssetGenerator::addPictureJobs() {
    for (const AssetManifest::Frame& picture : manifest_->pictures()) {
        Job job{picture.name,
                fingerprintOf("picture " + recipeOf(picture)),
                {picture.name},
                false,
                {},
                2};
        job.make = [this, picture](std::string* why) {
            std::optional<engine::Image> image =
                FramePainter(*text_).paint(requestFor(picture), why);
            // A failed paint stops here with its reason already passed through why, and nothing is
            // written.
            return image &&
                   SheetWriter(output_, settings_.key).writePicture(picture.name, *image, why);
        };
        jobs_.push_back(std::move(job));
    }
}

void AssetGenerator::addSoundJobs() {
    for (const AssetManifest::Sound& sound : manifest_->sounds()) {
        if (!SoundSynth::knows(sound.entry->synth)) {
            errors_.push_back("sound " + sound.file + " names the unknown synth \"" +
                              sound.entry->synth + "\"");
            // Only this sound is dropped and the other jobs are still built, but the recorded
            // error makes run() return false in the end.
            continue;
        }
        std::string recipe =
            "sound " + sound.file + "|" + sound.entry->synth + "|" + std::to_string(sound.number);
        // The two music synths get weight 2, so they start ahead of the other sounds.
        bool music = sound.entry->synth == "menuMusic" || sound.entry->synth == "battleMusic";
        Job job{sound.file, fingerprintOf(recipe), {sound.file}, true, {}, music ? 2 : 1};
        job.make = [this, sound](std::string* why) {
            std::optional<SoundSynth::Sound> made =
                SoundSynth::render(sound.entry->synth, sound.number);
            if (!made) {
                if (why) {
                    *why = "cannot synthesise " + sound.file;
                }
                return false;
            }
            return Mp3Encoder(settings_.lame, output_)
                .encode(made->samples, Pcm::kSampleRate, made->kilobitsPerSecond, sound.file, why);
        };
        jobs_.push_back(std::move(job));
    }
}

// Works in two passes: the first gathers all sheets in dataSheets_, the second builds jobs that
// refer to them. Merging the passes would let a growing vector move sheets that earlier jobs
// already point to.
bool AssetGenerator::addDataSheetJobs() {
    for (const AssetManifest::SheetEntry* entry : manifest_->dataSheets()) {
        std::string why;
        std::vector<DataSheets::Sheet> sheets = DataSheets::sheetsFor(*entry, *content_, &why);
        // Failure is told by a filled why, not by an empty list, so an entry that yields no sheets
        // is accepted.
        if (!why.empty()) {
            errors_.push_back(why);
            return false;
        }
        dataSheets_.insert(dataSheets_.end(), sheets.begin(), sheets.end());
    }
    for (const DataSheets::Sheet& sheet : dataSheets_) {
        // The paint functions cannot be compared, so staleness rests on sheet.recipe and the frame
        // names. Anything else that alters a painted frame has to show up in sheet.recipe.
        std::string recipe = "data sheet " + sheet.plist + ";" + sheet.recipe;
        for (const DataSheets::Frame& frame : sheet.frames) {
            recipe += frame.name + ";";
        }
        Job job{sheet.plist,
                fingerprintOf(recipe),
                {sheet.plist, textureFileOf(sheet.plist, sheet.texture)},
                false,
                {},
                sheet.texture == SheetWriter::TextureKind::Png ? 3 : 2};
        job.make = [this, &sheet](std::string* why) {
            std::vector<SheetPacker::Frame> frames;
            for (const DataSheets::Frame& frame : sheet.frames) {
                frames.push_back({frame.name, frame.paint()});
            }
            return SheetWriter(output_, settings_.key)
                .writeSheet(sheet.plist, sheet.texture, std::move(frames), why);
        };
        jobs_.push_back(std::move(job));
    }
    return true;
}

// Runs every job given, even after some fail. The workers share one counter, and fetch_add returns
// the old value, so each index goes to exactly one worker; a worker ends when its index reaches
// the list's size.
void AssetGenerator::runJobs(std::vector<Job*>& jobs) {
    std::atomic<std::size_t> next{0};
    std::atomic<int> made{0};
    std::mutex errorsLock;
    auto worker = [&]() {
        for (std::size_t i = next.fetch_add(1); i < jobs.size(); i = next.fetch_add(1)) {
            Job& job = *jobs[i];
            std::string why;
            auto started = std::chrono::steady_clock::now();
            if (job.make(&why)) {
                // Recorded only after success, so a failed job's new fingerprint is not entered
                // and the next run can try it again.
                ledger_.record(job.key, job.fingerprint);
                made.fetch_add(1);
                if (settings_.verbose) {
                    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - started);
                    std::printf("asset generator: made %s in %lld ms\n", job.key.c_str(),
                                static_cast<long long>(took.count()));
                }
            } else {
                // Workers share errors_, so the lock covers each append.
                std::lock_guard<std::mutex> lock(errorsLock);
                errors_.push_back("cannot make " + job.key + ": " + why);
            }
        }
    };
    std::vector<std::thread> workers;
    // Starts no more threads than jobs, and at least one: 4 threads with 2 jobs gives 2, and a
    // setting of 0 gives 1.
    int count = std::max(1, std::min<int>(settings_.threads, static_cast<int>(jobs.size())));
    for (int i = 0; i < count; ++i) {
        workers.emplace_back(worker);
    }
    // The worker uses this method's locals by reference, so all threads must end before it
    // returns.
    for (std::thread& thread : workers) {
        thread.join();
    }
    made_ += made.load();
}

// Builds the expected list from the manifest and the data sheets rather than from the jobs, so
// outputs skipped as current are checked as well as those just made.
void AssetGenerator::verify() {
    AssetVerifier verifier(output_);
    verifier.expectFile(manifest_->fontFile());
    for (const AssetManifest::Sheet& sheet : manifest_->fixedSheets()) {
        std::vector<std::string> names;
        for (const AssetManifest::Frame& frame : sheet.frames) {
            names.push_back(frame.name);
        }
        verifier.expectSheet(sheet.plist, names);
    }
    for (const DataSheets::Sheet& sheet : dataSheets_) {
        std::vector<std::string> names;
        for (const DataSheets::Frame& frame : sheet.frames) {
            names.push_back(frame.name);
        }
        verifier.expectSheet(sheet.plist, names);
    }
    for (const AssetManifest::Frame& picture : manifest_->pictures()) {
        verifier.expectFile(picture.name);
    }
    for (const AssetManifest::Sound& sound : manifest_->sounds()) {
        verifier.expectFile(sound.file);
    }
    errors_.insert(errors_.end(), verifier.problems().begin(), verifier.problems().end());
}

bool AssetGenerator::run() {
    if (!load() || !knowsEveryArt()) {
        return false;
    }
    addFontJob();
    addFixedSheetJobs();
    addPictureJobs();
    addSoundJobs();
    if (!addDataSheetJobs()) {
        return false;
    }

    // Holds pointers into jobs_, which is why all jobs must be added before this point.
    std::vector<Job*> stale;
    bool needsEncoder = false;
    for (Job& job : jobs_) {
        if (ledger_.isCurrent(job.key, job.fingerprint, job.files)) {
            ++current_;
        } else {
            stale.push_back(&job);
            needsEncoder = needsEncoder || job.needsEncoder;
        }
    }
    // Weights 1, 3, 2, 2 become 3, 2, 2, 1, and jobs of equal weight keep the order they were
    // added in.
    std::stable_sort(stale.begin(), stale.end(),
                     [](const Job* a, const Job* b) { return a->weight > b->weight; });
    std::string why;
    // The encoder is asked for only when a sound is stale, so a machine without it can still run
    // while the sounds are current.
    if (needsEncoder && !Mp3Encoder(settings_.lame, output_).isAvailable(&why)) {
        errors_.push_back(why);
        return false;
    }
    if (!stale.empty()) {
        text_ = std::make_unique<TextRenderer>(settings_.fontSource);
        if (!text_->error().empty()) {
            errors_.push_back(text_->error());
            return false;
        }
        runJobs(stale);
    }
    // Saved even when some jobs failed, so the finished ones need not be made again. A failed save
    // is reported, but verification still runs.
    if (!ledger_.save(&why)) {
        errors_.push_back(why);
    }
    verify();
    return errors_.empty();
}

}  // namespace assetgen
