// A file path in the test temporary folder, unique to the running test, removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class TempFile {
public:
    explicit TempFile(const std::string& extension) {
        // Null when no test is running, so a TempFile has to be created inside a test body or
        // fixture.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                           std::to_string(::getpid()) + extension;
        // Names of parameterised tests contain slashes, which would otherwise be taken as folders.
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::path(::testing::TempDir()) / name;
    }
    ~TempFile() {
        // The overload with an error code does not throw when the file was never created.
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    // A copy would delete the file while the other object still uses it.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};
