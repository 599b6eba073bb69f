// A scratch folder on the host for the DOS file tests: the machine's
// current directory starts there, and it is removed afterwards.
#pragma once

#include "pc/dos_file.h"
#include "pc/dos_path.h"
#include "pc/machine.h"
#include "pc/pc.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class DosTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/dos-test-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root_ = name;
        old_cwd_ = std::filesystem::current_path();
        std::filesystem::current_path(root_);
        pc::setvect(0x24, nullptr);
        pc::dos_init();
    }

    void TearDown() override {
        pc::dos_abandon_all();
        pc::dos_set_drive_root("/");
        pc::setvect(0x24, nullptr);
        std::filesystem::current_path(old_cwd_);
        // Give back write permission so that everything can go.
        for (auto& e : std::filesystem::recursive_directory_iterator(root_))
            if (e.is_directory() && !e.is_symlink()) ::chmod(e.path().c_str(), 0755);
        std::filesystem::remove_all(root_);
    }

    std::string host(const std::string& rel) const { return root_ + "/" + rel; }

    void put(const std::string& rel, const std::string& bytes) const {
        const std::filesystem::path p = host(rel);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }

    std::string get(const std::string& rel) const {
        std::ifstream in(host(rel), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    bool exists(const std::string& rel) const { return std::filesystem::exists(host(rel)); }

    // Every host name in a folder, hidden ones included, sorted.
    std::vector<std::string> names(const std::string& rel = "") const {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(rel.empty() ? root_ : host(rel)))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    // The scratch folder as DOS shows it: "C:\TMP\DOS-TEST-..."
    std::string dos_root() const {
        std::string s = "C:" + root_;
        for (char& c : s) {
            if (c == '/') c = '\\';
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
        return s;
    }

    std::string root_;
    std::filesystem::path old_cwd_;
};
