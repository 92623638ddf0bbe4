#pragma once
// The file of one web transfer: the picture or document written for an
// upload, or the body of a download. Each transfer has its own, made with
// mkstemp in a folder of the user's own ("transfers" of the data folder,
// mode 0700), so no other user can plant, read or swap it and two controls
// never share one; it is removed when the transfer ends.

#include <optional>
#include <string>

namespace crest::ink {

class TransferFile {
  public:
    // A new empty file whose name ends in `suffix` (".bmp", ".crd");
    // nullopt with the reason when it cannot be made.
    static std::optional<TransferFile> Create(const std::string& suffix,
                                              std::string* error = nullptr);
    // The folder the files are made in; "" with the reason when it cannot be
    // made ours.
    static std::string Folder(std::string* error = nullptr);

    ~TransferFile();
    TransferFile(TransferFile&& other) noexcept;
    TransferFile& operator=(TransferFile&& other) noexcept;
    TransferFile(const TransferFile&) = delete;
    TransferFile& operator=(const TransferFile&) = delete;

    const std::string& Path() const { return path_; }

  private:
    explicit TransferFile(std::string path) : path_(std::move(path)) {}
    std::string path_;
};

}  // namespace crest::ink
