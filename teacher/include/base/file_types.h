#pragma once
// File kinds by extension: the four file-dialog filter texts and the file
// type codes used in platform records and the classroom protocol.

#include <string>
#include <string_view>

namespace lectern {

extern const char* const g_szVideoFilter;
extern const char* const g_szAudioFilter;
extern const char* const g_szPictureFilter;
extern const char* const g_szDocumentFilter;

// File type codes.
inline constexpr const char* kFileTypeVideo = "1";
inline constexpr const char* kFileTypeAudio = "2";
inline constexpr const char* kFileTypeText = "3";  // also anything not recognised
inline constexpr const char* kFileTypePicture = "4";
inline constexpr const char* kFileTypeWebPage = "5";
inline constexpr const char* kFileTypeWord = "6";
inline constexpr const char* kFileTypePowerPoint = "7";
inline constexpr const char* kFileTypePdf = "8";
inline constexpr const char* kFileTypeExcel = "9";

// The file name's extension (from its last '.', after the last separator),
// lower-cased, followed by ';' appears in `filter`: "A.MP4" is in the video
// filter. A name without an extension never is.
bool IsExtensionInFilter(std::string_view path, std::string_view filter);

// The type code: "docx"/"doc" 6, "ppt"/"pptx" 7, "xls"/"xlsx" 9, "txt" 3,
// "pdf" 8, "htm"/"html" 5, compared with case (so "Doc" is not Word); then by
// the filters ignoring case: video 1, audio 2, picture 4; else 3.
std::string GetFileTypeCode(std::string_view path);

// The image encoder for a MIME type, as an index into the encoder list
// (image/bmp, image/jpeg, image/gif, image/tiff, image/png) with the image
// format name the picture writer takes ("bmp", "jpg", ...) in *format; -1
// when no encoder has exactly that MIME type.
int GetImageEncoderClsid(std::string_view mime_type, std::string* format);

}  // namespace lectern
