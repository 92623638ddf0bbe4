#include "tallybox/register_ex.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using crest::registry::Key;
using crest::registry::Root;

class RegisterEx : public ::testing::Test {
  protected:
    void SetUp() override {
        key_ = std::string("SOFTWARE\\RegisterExTest\\") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    CRegisterEx reg_;
    Key hklm_{Root::kLocalMachine};
    std::string key_;
};

TEST_F(RegisterEx, GetRegValueWithAndWithoutItsOwnBlock) {
    std::uint32_t number = 7;
    ASSERT_EQ(reg_.SetRegValue(hklm_, key_, "n", 4, 4, &number), 0);
    std::uint32_t type = 0;
    std::uint32_t size = 99;
    void* block = nullptr;
    // With the last argument false the call still succeeds, but hands out no block and overwrites
    // the 99 in size with 0.
    EXPECT_EQ(reg_.GetRegValue(hklm_, key_, "n", &type, &size, &block, false), 0);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(size, 0u);
    // With true the call allocates the block and the caller owns it, to be released with
    // std::free.
    ASSERT_EQ(reg_.GetRegValue(hklm_, key_, "n", &type, &size, &block, true), 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(type, 4u);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(*static_cast<std::uint32_t*>(block), 7u);
    std::free(block);
    EXPECT_EQ(reg_.GetRegValue(hklm_, key_, "missing", &type, &size, &block, true), 2);
}

TEST_F(RegisterEx, ReplaceOnlyExistingValues) {
    // The result is false both when the value is missing and when it is replaced, so only reading
    // back tells the cases apart: nothing after the first call, 5 after the second.
    EXPECT_FALSE(reg_.RegReplaceDwordValue(hklm_, key_, "d", 5));
    std::uint32_t out = 0;
    EXPECT_FALSE(reg_.GetRegDwordValue(hklm_, key_, "d", &out));
    std::uint32_t one = 1;
    reg_.SetRegValue(hklm_, key_, "d", 4, 4, &one);
    EXPECT_FALSE(reg_.RegReplaceDwordValue(hklm_, key_, "d", 5));
    EXPECT_TRUE(reg_.GetRegDwordValue(hklm_, key_, "d", &out));
    EXPECT_EQ(out, 5u);

    // The value has to exist before RegReplaceSzValue will write it, so two zero bytes are stored
    // first.
    reg_.SetRegValue(hklm_, key_, "s", 1, 2, "\0\0");
    EXPECT_FALSE(reg_.RegReplaceSzValue(hklm_, key_, "s", "课堂text"));
    crest::registry::Value raw;
    Key opened;
    crest::registry::OpenKey(hklm_, key_, crest::registry::Access::kRead, &opened);
    opened.GetValue("s", &raw);
    // Two Chinese characters and four letters at two bytes each make 12; a terminator would make
    // it 14. GetRegSzValue below must therefore find the end from the stored size.
    EXPECT_EQ(raw.data.size(), 12u);  // six characters, no terminating zero
    std::string text;
    EXPECT_TRUE(reg_.GetRegSzValue(hklm_, key_, "s", &text));
    EXPECT_EQ(text, "课堂text");
}

TEST_F(RegisterEx, ListsAndDeletions) {
    std::uint32_t v = 1;
    reg_.SetRegValue(hklm_, key_ + "\\a", "x", 4, 4, &v);
    reg_.SetRegValue(hklm_, key_ + "\\b", "x", 4, 4, &v);
    reg_.SetRegValue(hklm_, key_ + "\\b\\inner", "y", 4, 4, &v);
    reg_.SetRegValue(hklm_, key_ + "\\a\\inner", "y", 4, 4, &v);
    EXPECT_EQ(reg_.GetAllSubKey(hklm_, key_), "a;b;");
    reg_.DeleteSubKeySubKeyItem(hklm_, key_, "inner", "y");
    EXPECT_EQ(reg_.GetAllItem(hklm_, key_ + "\\a\\inner"), "");
    reg_.DeleteSubKeyItem(hklm_, key_ + "\\", "x");
    EXPECT_EQ(reg_.GetAllItem(hklm_, key_ + "\\a"), "");
    EXPECT_EQ(reg_.GetAllItem(hklm_, key_ + "\\b"), "");

    for (int i = 0; i < 5; ++i)
        reg_.SetRegValue(hklm_, key_ + "\\k" + std::to_string(i), "v", 4, 4, &v);
    reg_.DeleteAllKey(hklm_, key_);
    EXPECT_EQ(reg_.GetAllSubKey(hklm_, key_), "");

    for (const char* name : {"p", "q", "r"}) reg_.SetRegValue(hklm_, key_, name, 4, 4, &v);
    EXPECT_EQ(reg_.GetAllItem(hklm_, key_), "p;q;r;");
    testing::internal::CaptureStdout();
    reg_.DeleteAllItems(hklm_, key_);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nNumber of values: 3\n");
    testing::internal::CaptureStdout();
    reg_.DeleteAllItems(hklm_, key_);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    reg_.SetRegValue(hklm_, key_ + "\\src", "one", 4, 4, &v);
    reg_.SetRegValue(hklm_, key_ + "\\src", "two", 1, 2, "\0\0");
    reg_.SetRegValue(hklm_, key_ + "\\dst", "keep", 4, 4, &v);
    EXPECT_EQ(reg_.RegReplaceKeyValue(hklm_, key_ + "\\src", key_ + "\\dst"), 0);
    EXPECT_EQ(reg_.GetAllItem(hklm_, key_ + "\\dst"), "keep;one;two;");
    EXPECT_EQ(reg_.RegDeleteAllKeyValue(hklm_, key_ + "\\dst"), 0);
    EXPECT_EQ(reg_.GetAllItem(hklm_, key_ + "\\dst"), "");
    EXPECT_EQ(reg_.DeleteSubKey(hklm_, key_, "src"), 0);
    EXPECT_EQ(reg_.RegDeleteAllSubKey(hklm_, key_), 0);
    EXPECT_EQ(reg_.GetAllSubKey(hklm_, key_), "");
}

}  // namespace
