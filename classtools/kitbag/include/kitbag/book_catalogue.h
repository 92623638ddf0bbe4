#pragma once
// The textbook catalogue: an XML file whose attribute texts are in the ANSI
// code page.
//
//   <any root>
//     <Subject Name="其他">
//       <GradeStage Name="大学">
//         <TeachingMaterial Name=".." Website=".." Type=".."/>

#include <memory>
#include <string>
#include <vector>

#include "kitbag/book_record.h"

namespace kitbag {

// "TeachingMaterialInfo.xml" in the skin folder `skin_folder`.
std::string CatalogueFile(const std::string& skin_folder);

// The books of the subjects named `subject` and their grade stages named
// `study_level` (both compared exactly), in document order and numbered from
// 1. None for a missing or unreadable file; a missing attribute reads as "".
std::vector<std::unique_ptr<BookRecord>> ReadCatalogue(const std::string& path,
                                                       const std::string& subject,
                                                       const std::string& study_level);

}  // namespace kitbag
