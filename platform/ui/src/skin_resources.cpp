#include "platform/ui/skin_resources.h"

#include <minizip/unzip.h>
#include <QFile>

#include "platform/proc/folders.h"

namespace crest::ui {
namespace {

std::string Normalise(std::string name) {
    for (char& c : name)
        if (c == '\\') c = '/';
    while (!name.empty() && name[0] == '/') name.erase(0, 1);
    return name;
}

}  // namespace

std::string SkinResources::DefaultFolder() { return crest::proc::ProgramFolder() + "/skin"; }

bool ReadZipMember(const std::string& zipPath, const std::string& member, QByteArray* out) {
    unzFile zip = unzOpen64(zipPath.c_str());
    if (zip == nullptr) return false;
    bool ok = false;
    // Case-insensitive, as file names on the target systems are.
    if (unzLocateFile(zip, member.c_str(), 2) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
            info.uncompressed_size < (256u << 20)) {
            out->resize(static_cast<qsizetype>(info.uncompressed_size));
            const int n = info.uncompressed_size == 0
                              ? 0
                              : unzReadCurrentFile(zip, out->data(),
                                                   static_cast<unsigned>(info.uncompressed_size));
            ok = n == static_cast<int>(info.uncompressed_size);
        }
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return ok;
}

bool SkinResources::Read(const std::string& name, QByteArray* out, std::string* error) const {
    const std::string rel = Normalise(name);
    if (rel.empty()) {
        if (error) *error = "empty skin file name";
        return false;
    }
    if (!zip_.empty() && name[0] != '/') {
        if (ReadZipMember(zip_, rel, out) || ReadZipMember(zip_, "skin/" + rel, out)) return true;
        if (error) *error = "no " + rel + " in " + zip_;
        return false;
    }
    const std::string path = (!name.empty() && name[0] == '/') ? name : folder_ + "/" + rel;
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = "cannot read " + path + ": " + f.errorString().toStdString();
        return false;
    }
    *out = f.readAll();
    return true;
}

}  // namespace crest::ui
