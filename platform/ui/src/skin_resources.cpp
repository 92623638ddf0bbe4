/*
 * Fetches one skin file at a time into a byte array. A relative name is looked up in an archive in
 * memory if one is set, else in a zip file on disk if one is set, else in the skin folder; the
 * first source that applies is final, so a member missing from an archive is not sought in the
 * folder. Both kinds of archive share one member reader, and the one in memory reaches it through
 * callbacks that let minizip treat a QByteArray as a file.
 */
#include "platform/ui/skin_resources.h"

#include <minizip/unzip.h>
#include <QFile>
#include <algorithm>
#include <cstring>

#include "platform/proc/folders.h"

namespace crest::ui {
namespace {

// Brings a name to the form archives use: `\img\a.png` becomes `img/a.png`. A name made only of
// slashes comes back empty, which Read refuses.
std::string Normalise(std::string name) {
    for (char& c : name)
        if (c == '\\') c = '/';
    while (!name.empty() && name[0] == '/') name.erase(0, 1);
    return name;
}

}  // namespace

std::string SkinResources::DefaultFolder() { return crest::proc::ProgramFolder() + "/skin"; }

namespace {

// A zip archive in memory as minizip's file functions see it.
struct MemoryZip {
    const QByteArray* bytes = nullptr;
    ZPOS64_T at = 0;
};

voidpf MemoryOpen(voidpf opaque, const void*, int mode) {
    // Read only: the archive is a skin, never written.
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    static_cast<MemoryZip*>(opaque)->at = 0;
    return opaque;
}

uLong MemoryRead(voidpf, voidpf stream, void* buf, uLong size) {
    auto* z = static_cast<MemoryZip*>(stream);
    const auto total = static_cast<ZPOS64_T>(z->bytes->size());
    // At 90 of 100 bytes, a request for 64 is cut to 10 and the position ends at 100; from there a
    // read copies nothing and returns 0.
    const ZPOS64_T n = std::min<ZPOS64_T>(size, z->at < total ? total - z->at : 0);
    std::memcpy(buf, z->bytes->constData() + z->at, static_cast<std::size_t>(n));
    z->at += n;
    return static_cast<uLong>(n);
}

uLong MemoryWrite(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T MemoryTell(voidpf, voidpf stream) { return static_cast<MemoryZip*>(stream)->at; }

long MemorySeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* z = static_cast<MemoryZip*>(stream);
    const auto total = static_cast<ZPOS64_T>(z->bytes->size());
    ZPOS64_T base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = z->at;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = total;
    else if (origin != ZLIB_FILEFUNC_SEEK_SET)
        return -1;
    // Comparing with the room left, not with a sum, keeps a huge unsigned offset from wrapping
    // round. With 100 bytes and base 90, offset 10 lands on the end, while 11 is refused and the
    // position stays.
    if (offset > total - std::min(base, total)) return -1;
    z->at = base + offset;
    return 0;
}

int MemoryClose(voidpf, voidpf) { return 0; }
int MemoryError(voidpf, voidpf) { return 0; }

// The member `member` of an opened archive (case-insensitive, as file names
// on the target systems are); closes the archive.
bool ReadOpenedMember(unzFile zip, const std::string& member, QByteArray* out) {
    if (zip == nullptr) return false;
    bool ok = false;
    // Case-insensitive, as file names on the target systems are.
    if (unzLocateFile(zip, member.c_str(), 2) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        unz_file_info64 info{};
        // Sizes of 256 MiB and more are refused before the buffer grows; smaller ones also fit the
        // int that unzReadCurrentFile returns. A short read or an error code differs from the size
        // and so counts as failure.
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

}  // namespace

bool ReadZipMember(const std::string& zipPath, const std::string& member, QByteArray* out) {
    return ReadOpenedMember(unzOpen64(zipPath.c_str()), member, out);
}

bool ReadZipMember(const QByteArray& archive, const std::string& member, QByteArray* out) {
    // This may live on the stack because ReadOpenedMember closes the archive before returning.
    MemoryZip state{&archive, 0};
    zlib_filefunc64_def io{};
    io.zopen64_file = MemoryOpen;
    io.zread_file = MemoryRead;
    io.zwrite_file = MemoryWrite;
    io.ztell64_file = MemoryTell;
    io.zseek64_file = MemorySeek;
    io.zclose_file = MemoryClose;
    io.zerror_file = MemoryError;
    io.opaque = &state;
    return ReadOpenedMember(unzOpen2_64("skin archive", &io), member, out);
}

bool SkinResources::Read(const std::string& name, QByteArray* out, std::string* error) const {
    const std::string rel = Normalise(name);
    if (rel.empty()) {
        if (error) *error = "empty skin file name";
        return false;
    }
    // A leading slash marks an absolute path, which skips the archives. Other names are tried as
    // given and then under `skin/`, for archives that hold the folder itself.
    if (zipBytes_ && name[0] != '/') {
        if (ReadZipMember(*zipBytes_, rel, out) || ReadZipMember(*zipBytes_, "skin/" + rel, out))
            return true;
        if (error) *error = "no " + rel + " in the skin archive";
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
