#include "page_file.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>

namespace deskpanel {
namespace {

std::atomic<unsigned> g_serial{0};

}  // namespace

PageFile::PageFile(std::string path)
    : path_(std::move(path)),
      temp_(path_ + ".part" + std::to_string(::getpid()) + "-" + std::to_string(++g_serial)) {
    out_.open(temp_, std::ios::binary | std::ios::trunc);
}

PageFile::~PageFile() {
    if (committed_) return;
    out_.close();
    std::error_code ec;
    std::filesystem::remove(temp_, ec);
}

bool PageFile::Commit() {
    out_.flush();
    const bool written = static_cast<bool>(out_);
    out_.close();
    if (written && std::rename(temp_.c_str(), path_.c_str()) == 0) {
        committed_ = true;
        return true;
    }
    std::error_code ec;
    std::filesystem::remove(temp_, ec);
    committed_ = true;
    return false;
}

}  // namespace deskpanel
