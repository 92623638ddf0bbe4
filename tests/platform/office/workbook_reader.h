#pragma once
// Reads a workbook back as the tests see it, through openpyxl
// (read_workbook.py beside this file): {"sheets": [{"name", "cells":
// {"A1": {"text", "align", "size"}}, "widths": {"A": w}}]}.

#include <gtest/gtest.h>
#include <json/reader.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "harness/run_command.h"

namespace crest::testing {

inline Json::Value ReadWorkbook(const std::string& path) {
    const char* source = std::getenv("CRESTHALL_SOURCE_DIR");
    const std::string script =
        std::string(source ? source : ".") + "/tests/platform/office/read_workbook.py";
    const auto result = harness::RunCommand({"/usr/bin/python3", script, path});
    EXPECT_EQ(result.exit_code, 0) << result.output;
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    EXPECT_TRUE(reader->parse(result.output.data(), result.output.data() + result.output.size(),
                              &value, &errors))
        << result.output;
    return value;
}

// The sheet named `name`, or null.
inline Json::Value Sheet(const Json::Value& book, const std::string& name) {
    for (const Json::Value& sheet : book["sheets"])
        if (sheet["name"].asString() == name) return sheet;
    return Json::Value();
}

}  // namespace crest::testing
