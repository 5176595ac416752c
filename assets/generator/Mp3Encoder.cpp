/*
 * Turns samples into an MP3 file by writing a temporary WAV, running the external encoder on it
 * and renaming the finished result into place. Availability check and encoding share one routine
 * that starts the program and waits for it, so both block until the child ends.
 */
#include "assets/generator/Mp3Encoder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "assets/generator/WavFile.h"

// POSIX leaves this declaration to the program; it passes the parent's environment on to the
// child.
extern char** environ;

namespace assetgen {

// The output folder is kept by reference and must outlive the encoder.
Mp3Encoder::Mp3Encoder(std::string lameProgram, const OutputFolder& output)
    : lame_(std::move(lameProgram)), output_(output) {}

// Also gives -1 when waiting fails or a signal ends the child. The argument array borrows the
// strings' own buffers, which stay alive throughout the call.
int Mp3Encoder::run(const std::vector<std::string>& arguments) const {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(lame_.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    // The spawn call finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int started = posix_spawnp(&child, lame_.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        return -1;
    }
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR means wait again.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Mp3Encoder::isAvailable(std::string* why) const {
    if (run({"--version"}) == 0) {
        return true;
    }
    if (why) {
        *why = "the MP3 encoder \"" + lame_ +
               "\" cannot be run; install the Debian package lame (apt-get install lame)";
    }
    return false;
}

bool Mp3Encoder::encode(const std::vector<float>& samples, int sampleRate, int kilobitsPerSecond,
                        const std::string& mp3Path, std::string* why) const {
    std::string wavPath = mp3Path + ".source.wav";
    // Encoding goes to a side file, so a failed run leaves an existing MP3 untouched.
    std::string partPath = mp3Path + ".part";
    if (!output_.write(wavPath, WavFile::encode(samples, sampleRate), why)) {
        return false;
    }
    int status = run({"--quiet", "-m", "m", "-b", std::to_string(kilobitsPerSecond),
                      output_.pathOf(wavPath), output_.pathOf(partPath)});
    std::error_code ignored;
    // Removed before the status is looked at, so success and failure both clear it away.
    std::filesystem::remove(output_.pathOf(wavPath), ignored);
    if (status != 0) {
        std::filesystem::remove(output_.pathOf(partPath), ignored);
        if (why) {
            *why = "lame could not encode " + mp3Path +
                   (status < 0 ? " (the program cannot be run; install the Debian package lame)"
                               : " (exit status " + std::to_string(status) + ")");
        }
        return false;
    }
    std::error_code error;
    std::filesystem::rename(output_.pathOf(partPath), output_.pathOf(mp3Path), error);
    if (error) {
        if (why) {
            *why = "cannot replace " + output_.pathOf(mp3Path) + ": " + error.message();
        }
        return false;
    }
    return true;
}

}  // namespace assetgen
