/*
 * Sorts files into kinds by extension, with the file-dialog filter texts doubling as lookup lists.
 * GetFileTypeCode compares document extensions exactly first and then asks IsExtensionInFilter
 * about video, audio and pictures. GetImageEncoderClsid stands apart and looks up a MIME type in a
 * fixed table.
 */
#include "base/file_types.h"

#include <iterator>

#include "base/file_paths.h"

namespace lectern {

const char* const g_szVideoFilter =
    "Video Files(*.rmvb,*.mpeg,etc)|*.rm;*.rmvb;*.flv;*.f4v;*.avi;*.3gp;*.mp4;*.wmv;*.mpeg;"
    "*.mpga;*.asf;*.dat;*.mov;*.dv;*.mkv;*.mpg;*.trp;*.ts;*.vob;*.xv;*.m4v;*.dpg;|";
const char* const g_szAudioFilter =
    "Audio Files(*.mp3,*.wma,etc)|*.mp3;*.wma;*.wav;*.mid;*.rmi;*.aac;*.ac3;*.aiff;*.amr;*.m4a;"
    "*.mka;*.mp2;*.ogg;*.ra;*.au;*.flac;|";
const char* const g_szPictureFilter =
    "Picture Files(*.bmp,*.jpg,etc)|*.bmp;*.jpg;*.jpeg;*.png;*.tiff;*.gif;*.pcx;*.tga;*.exif;"
    "*.fpx;*.svg;*.psd;*.cdr;*.pcd;*.dxf;*.ufo;*.eps;*.ai;*.raw;|";
// The label says "Picture Files" although the list is of documents; it is
// never shown.
const char* const g_szDocumentFilter =
    "Picture Files(*.txt,*.htm,etc)|*.txt;*.htm;*.html;*.doc;*.docx;*.xls;*.xlsx;*.ppt;*.pptx;"
    "*.pdf;*.wps;*.srt;|";

bool IsExtensionInFilter(std::string_view path, std::string_view filter) {
    std::string name = GetFileNameFromPath(path);
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    // The dot is kept and a ';' is added below, so that only whole entries match: ".mp;" is not
    // found although the list holds ".mp4;". For this, every entry of a filter, the last one too,
    // must end in ';'.
    std::string extension = name.substr(dot);
    if (extension.size() > 255) extension.resize(255);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    extension += ';';
    return filter.find(extension) != std::string_view::npos;
}

std::string GetFileTypeCode(std::string_view path) {
    std::string extension = GetFileExtension(path);
    // These comparisons mind the case. "A.PDF" passes them all, is in none of the three filters
    // asked below, and ends as text.
    if (extension == "docx" || extension == "doc") return kFileTypeWord;
    if (extension == "ppt" || extension == "pptx") return kFileTypePowerPoint;
    if (extension == "xls" || extension == "xlsx") return kFileTypeExcel;
    if (extension == "txt") return kFileTypeText;
    if (extension == "pdf") return kFileTypePdf;
    if (extension == "htm" || extension == "html") return kFileTypeWebPage;
    if (IsExtensionInFilter(path, g_szVideoFilter)) return kFileTypeVideo;
    if (IsExtensionInFilter(path, g_szAudioFilter)) return kFileTypeAudio;
    if (IsExtensionInFilter(path, g_szPictureFilter)) return kFileTypePicture;
    // g_szDocumentFilter is not asked, so its "wps" and "srt" files arrive here as text.
    return kFileTypeText;
}

int GetImageEncoderClsid(std::string_view mime_type, std::string* format) {
    struct Encoder {
        const char* mime;
        const char* format;
    };
    static constexpr Encoder kEncoders[] = {
        {"image/bmp", "bmp"},   {"image/jpeg", "jpg"}, {"image/gif", "gif"},
        {"image/tiff", "tiff"}, {"image/png", "png"},
    };
    // The result is the position in kEncoders, so reordering the table changes what callers get.
    // Without a match *format is left untouched.
    for (int i = 0; i < static_cast<int>(std::size(kEncoders)); ++i) {
        if (mime_type == kEncoders[i].mime) {
            if (format != nullptr) *format = kEncoders[i].format;
            return i;
        }
    }
    return -1;
}

}  // namespace lectern
