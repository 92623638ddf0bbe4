/*
 * Exercises registry values under one test key: writing, raw and typed reads, enumeration,
 * deletion and the access rights of a handle. The fixture recreates the key before each test, so
 * values written by one test do not reach the next. Strings are passed as UTF-8 but stored as
 * UTF-16LE, so raw sizes count stored bytes, and GetString turns those bytes back into UTF-8.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/registry/registry.h"

namespace reg = crest::registry;
using reg::Access;
using reg::Key;
using reg::Root;
using reg::Status;
using reg::ValueType;

namespace {

class ValuesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The status is ignored because the tree may not exist yet. Deleting before a test, not
        // after, also clears what an interrupted run left behind.
        reg::DeleteTree(Root::kCurrentUser, "Software\\ValuesTest");
        ASSERT_EQ(reg::CreateKey(Root::kCurrentUser, "Software\\ValuesTest", Access::kAll, &key_),
                  Status::kSuccess);
    }
    Key key_;
};

TEST_F(ValuesTest, StringsAreUtf16LeWithTheirNul) {
    ASSERT_EQ(key_.SetString("Name", "讲课"), Status::kSuccess);
    ValueType type{};
    std::uint32_t size = 0;
    // A null buffer asks only for type and size; names match without regard to case.
    ASSERT_EQ(key_.QueryValue("name", &type, nullptr, &size), Status::kSuccess);
    EXPECT_EQ(type, ValueType::kSz);
    EXPECT_EQ(size, 6u);
    char bytes[6];
    // size carries the capacity in and the byte count out, so it is set before each read into a
    // buffer.
    size = sizeof(bytes);
    ASSERT_EQ(key_.QueryValue("NAME", nullptr, bytes, &size), Status::kSuccess);
    // 讲 is U+8BB2, stored low byte first as B2 8B; the explicit length keeps the two NUL bytes.
    EXPECT_EQ(std::string(bytes, 6), std::string("\xb2\x8b\xfe\x8b\0\0", 6));

    ASSERT_EQ(key_.SetString("Empty", ""), Status::kSuccess);
    reg::Value value;
    ASSERT_EQ(key_.GetValue("Empty", &value), Status::kSuccess);
    EXPECT_EQ(value.data, std::string(2, '\0'));
}

TEST_F(ValuesTest, ASmallBufferGetsMoreDataAndTheSizeNeeded) {
    ASSERT_EQ(key_.SetString("Long", std::string(130, 'x')), Status::kSuccess);
    // Room for 129 characters and a NUL, (129 + 1) * 2 = 260 bytes; 130 characters need 262.
    char buffer[260];
    std::uint32_t size = sizeof(buffer);
    EXPECT_EQ(key_.QueryValue("Long", nullptr, buffer, &size), Status::kMoreData);
    EXPECT_EQ(size, 262u);
    ASSERT_EQ(key_.SetString("Long", std::string(129, 'x')), Status::kSuccess);
    // size now holds 262, more than the array has, and without a reset the call would be told of
    // room past its end.
    size = sizeof(buffer);
    EXPECT_EQ(key_.QueryValue("Long", nullptr, buffer, &size), Status::kSuccess);
    EXPECT_EQ(size, 260u);
}

TEST_F(ValuesTest, TypedReadsAndRawBytes) {
    ASSERT_EQ(key_.SetDword("Count", 0x01020304), Status::kSuccess);
    std::uint32_t number = 0;
    ASSERT_EQ(key_.GetDword("Count", &number), Status::kSuccess);
    EXPECT_EQ(number, 0x01020304u);
    std::string text;
    EXPECT_EQ(key_.GetString("Count", &text), Status::kUnsupportedType);
    EXPECT_EQ(key_.GetDword("Missing", &number), Status::kFileNotFound);

    // Raw text without a NUL, with an embedded NUL, and expandable text.
    const char raw[] = {'a', 0, 'b', 0};
    // SetValue stores the four bytes as given, so GetString has to stop at the data's length when
    // it finds no NUL.
    ASSERT_EQ(key_.SetValue("Raw", ValueType::kSz, raw, 4), Status::kSuccess);
    ASSERT_EQ(key_.GetString("Raw", &text), Status::kSuccess);
    EXPECT_EQ(text, "ab");
    const char cut[] = {'a', 0, 0, 0, 'b', 0};
    ASSERT_EQ(key_.SetValue("Cut", ValueType::kSz, cut, 6), Status::kSuccess);
    ASSERT_EQ(key_.GetString("Cut", &text), Status::kSuccess);
    EXPECT_EQ(text, "a");
    ASSERT_EQ(key_.SetString("Path", "%HOME%\\x", ValueType::kExpandSz), Status::kSuccess);
    ASSERT_EQ(key_.GetString("Path", &text), Status::kSuccess);
    EXPECT_EQ(text, "%HOME%\\x");

    const unsigned char blob[] = {0, 1, 2, 255};
    ASSERT_EQ(key_.SetValue("Blob", ValueType::kBinary, blob, 4), Status::kSuccess);
    reg::Value value;
    ASSERT_EQ(key_.GetValue("Blob", &value), Status::kSuccess);
    EXPECT_EQ(value.type, ValueType::kBinary);
    EXPECT_EQ(value.data, std::string(reinterpret_cast<const char*>(blob), 4));
    // No data is still a value: it reads back empty, not as kFileNotFound.
    ASSERT_EQ(key_.SetValue("Nothing", ValueType::kBinary, nullptr, 0), Status::kSuccess);
    ASSERT_EQ(key_.GetValue("Nothing", &value), Status::kSuccess);
    EXPECT_TRUE(value.data.empty());
}

TEST_F(ValuesTest, EnumerationKeepsFirstWriteOrderAndFirstSpelling) {
    ASSERT_EQ(key_.SetString("Second", "2"), Status::kSuccess);
    ASSERT_EQ(key_.SetString("", "default"), Status::kSuccess);
    ASSERT_EQ(key_.SetDword("Third", 3), Status::kSuccess);
    ASSERT_EQ(key_.SetString("SECOND", "two"), Status::kSuccess);  // replaces, keeps its place
    std::vector<std::string> names;
    std::string name, data;
    ValueType type{};
    // The first status that is not a success ends the loop, here at index 3, past the last value.
    for (std::uint32_t i = 0; reg::Ok(key_.EnumValue(i, &name, &type, &data)); ++i)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Second", "", "Third"}));
    std::string text;
    ASSERT_EQ(key_.GetString("second", &text), Status::kSuccess);
    EXPECT_EQ(text, "two");

    reg::KeyInfo info;
    ASSERT_EQ(key_.QueryInfo(&info), Status::kSuccess);
    EXPECT_EQ(info.values, 3u);
    EXPECT_EQ(info.max_value_name_length, 6u);
    EXPECT_EQ(info.max_value_data, 16u);  // "default" and its NUL
}

TEST_F(ValuesTest, DeleteValueAndAccessOfTheHandle) {
    ASSERT_EQ(key_.SetString("v", "1"), Status::kSuccess);
    Key reader;
    ASSERT_EQ(reg::OpenKey(Root::kCurrentUser, "Software\\ValuesTest", Access::kRead, &reader),
              Status::kSuccess);
    EXPECT_EQ(reader.SetString("v", "2"), Status::kAccessDenied);
    EXPECT_EQ(reader.DeleteValue("v"), Status::kAccessDenied);
    Key writer;
    ASSERT_EQ(reg::OpenKey(Root::kCurrentUser, "Software\\ValuesTest", Access::kWrite, &writer),
              Status::kSuccess);
    std::string text;
    // Rights belong to the handle: kWrite alone does not allow reading, though key_ may read the
    // same key.
    EXPECT_EQ(writer.GetString("v", &text), Status::kAccessDenied);
    EXPECT_EQ(writer.DeleteValue("V"), Status::kSuccess);
    EXPECT_EQ(writer.DeleteValue("V"), Status::kFileNotFound);
    // reader was opened before the deletion yet sees it, so a handle holds no snapshot of the
    // values.
    EXPECT_EQ(reader.GetString("v", &text), Status::kFileNotFound);
}

}  // namespace
