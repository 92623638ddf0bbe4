#pragma once
// Where skin files come from: a folder (by default "skin" in the program
// folder), or a zip file of the same tree.

#include <QByteArray>
#include <memory>
#include <string>

namespace crest::ui {

class SkinResources {
  public:
    // The program folder's "skin" folder.
    static std::string DefaultFolder();

    void SetFolder(const std::string& folder) { folder_ = folder; }
    const std::string& Folder() const { return folder_; }
    // Files are read from this zip (names inside it are relative to its root,
    // or to "skin/" when the zip holds a skin folder). Empty: from the folder.
    void SetZip(const std::string& zipPath) { zip_ = zipPath; }
    const std::string& Zip() const { return zip_; }
    // Files are read from this zip archive in memory (a skin archive carried
    // inside a library), before any zip file or folder. Null: none.
    void SetZipBytes(std::shared_ptr<const QByteArray> archive) { zipBytes_ = std::move(archive); }
    const std::shared_ptr<const QByteArray>& ZipBytes() const { return zipBytes_; }

    // The bytes of a skin file ("Main/Prompt/a.png", backslashes allowed);
    // false when it is missing. An absolute path is read as it is.
    bool Read(const std::string& name, QByteArray* out, std::string* error = nullptr) const;

  private:
    std::string folder_ = DefaultFolder();
    std::string zip_;
    std::shared_ptr<const QByteArray> zipBytes_;
};

// Reads one member of a zip file; false when the zip or the member is missing.
bool ReadZipMember(const std::string& zipPath, const std::string& member, QByteArray* out);
// The same from a zip archive in memory; false when it is no zip or lacks the member.
bool ReadZipMember(const QByteArray& archive, const std::string& member, QByteArray* out);

}  // namespace crest::ui
