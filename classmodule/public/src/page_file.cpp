/*
 * Writes a file beside its final path and renames it into place, so readers of that path see the
 * old state or the finished file. MakeStagedFile creates the temporary file, PageFile streams into
 * it, and Commit or the destructor settles its fate.
 */
#include "page_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <random>

namespace deskpanel {

std::string MakeStagedFile(const std::string& final_path) {
    // As mkstemp, but with the mode a newly written file gets (0666 less the
    // umask), since the file becomes the page or download itself.
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::mutex mutex;  // guards rng
    static std::mt19937 rng{std::random_device{}()};
    const std::filesystem::path folder = std::filesystem::path(final_path).parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = ".part-";
        {
            std::lock_guard lock(mutex);
            for (int i = 0; i < 6; ++i) name += kLetters[rng() % (sizeof(kLetters) - 1)];
        }
        const std::string path = (folder / name).string();
        // O_EXCL makes the call fail if the name exists, so two writers cannot end up with the
        // same file.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Only a name collision is worth another try; a missing folder or denied access would fail
        // all 100 attempts alike.
        if (errno != EEXIST) return {};
    }
    return {};
}

// temp_ is computed from path_, which relies on path_ being declared before it in the class.
PageFile::PageFile(std::string path) : path_(std::move(path)), temp_(MakeStagedFile(path_)) {
    if (!temp_.empty()) out_.open(temp_, std::ios::binary | std::ios::trunc);
}

PageFile::~PageFile() {
    if (committed_) return;
    out_.close();
    std::error_code ec;
    if (!temp_.empty()) std::filesystem::remove(temp_, ec);
}

bool PageFile::Commit() {
    // Flushed before the check, so that a write error still hidden in the buffer, such as a full
    // disk, shows in the stream state and stops the rename.
    out_.flush();
    const bool written = static_cast<bool>(out_) && out_.is_open();
    out_.close();
    if (written && std::rename(temp_.c_str(), path_.c_str()) == 0) {
        committed_ = true;
        return true;
    }
    std::error_code ec;
    if (!temp_.empty()) std::filesystem::remove(temp_, ec);
    // Set on failure too: the temporary file has been dealt with, and the destructor has nothing
    // left to do.
    committed_ = true;
    return false;
}

}  // namespace deskpanel
