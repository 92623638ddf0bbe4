/*
 * Loads shared libraries and looks up their functions by name or by number. Failures come back as
 * null with a text that names what was sought, which the tests search for. The sample library's
 * path is supplied by SAMPLE_LIBRARY.
 */
#include "platform/dl/library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

using crest::dl::Library;

TEST(Library, BindsByNameAndByOrdinal) {
    std::string error;
    auto library = Library::Load(SAMPLE_LIBRARY, &error);
    ASSERT_NE(library, nullptr) << error;
    auto* add = library->FindAs<int(int, int)>("SampleAdd");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(2, 3), 5);
    // The sample's table lists SampleAdd under 3, so both lookups must give the same address.
    auto* by_ordinal = library->FindOrdinalAs<int(int, int)>(3);
    EXPECT_EQ(by_ordinal, add);
    auto* name = library->FindOrdinalAs<const char*()>(5, &error);
    ASSERT_NE(name, nullptr) << error;
    EXPECT_STREQ(name(), "sample");

    // The sample's table holds only 3 and 5, so 4 is a gap between valid entries.
    EXPECT_EQ(library->FindOrdinal(4, &error), nullptr);
    EXPECT_NE(error.find("ordinal 4"), std::string::npos);
    EXPECT_EQ(library->Find("Missing", &error), nullptr);
    EXPECT_NE(error.find("Missing"), std::string::npos);
}

TEST(Library, MissingLibraryAndMissingTableAreErrors) {
    std::string error;
    EXPECT_EQ(Library::Load("/nonexistent/libnothing.so", &error), nullptr);
    EXPECT_NE(error.find("libnothing"), std::string::npos);
    // libm has no ordinal table.
    auto libm = Library::Load("libm.so.6", &error);
    ASSERT_NE(libm, nullptr) << error;
    EXPECT_NE(libm->Find("cos"), nullptr);
    EXPECT_EQ(libm->FindOrdinal(1, &error), nullptr);
    EXPECT_NE(error.find("crest_ordinal_table"), std::string::npos);
}

TEST(Library, BareNamesAreFoundInAddedFolders) {
    std::filesystem::path path(SAMPLE_LIBRARY);
    std::string error;
    // Must fail before the folder is added, or the later success would prove nothing about the
    // search.
    EXPECT_EQ(Library::Load(path.filename().string(), &error), nullptr);
    crest::dl::AddSearchFolder(path.parent_path().string());
    auto library = Library::Load(path.filename().string(), &error);
    ASSERT_NE(library, nullptr) << error;
    EXPECT_EQ(library->path(), SAMPLE_LIBRARY);
    // Added folders outlast the Library object, so they are cleared to keep them from affecting
    // other tests.
    crest::dl::ClearSearchFoldersForTesting();
}

}  // namespace
