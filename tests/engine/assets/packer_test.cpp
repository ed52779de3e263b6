// The packer program: its output opens as a bundle with the same key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/bundle.h"
#include "engine/store/store.h"

namespace fs = std::filesystem;

namespace {

#ifdef HC_PACKER_PATH

// Uses EXPECT_TRUE because the fatal ASSERT macros need a function that returns void. A failed
// read is therefore reported, and the caller goes on with whatever was read.
std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::string s;
    EXPECT_TRUE(engine::ReadFile(p.string(), s));
    return std::vector<uint8_t>(s.begin(), s.end());
}

// The shell splits `args`, so the paths in it must not contain spaces. std::system returns a wait
// status and not the plain exit code, which is why the tests only compare the result with zero.
int RunPacker(const std::string& args) {
    std::string cmd = std::string(HC_PACKER_PATH) + " " + args + " >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

class PackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/hc-pack-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        base_ = tmpl;
    }
    void TearDown() override { fs::remove_all(base_); }
    void Write(const std::string& rel, const std::string& bytes) {
        fs::path p = fs::path(base_) / "in" / rel;
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the packer is started.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::string base_;
};

TEST_F(PackerTest, PacksADirectoryIntoAReproducibleScrambledBundle) {
    Write("fx/flame.json", R"({"name": "Flame"})");
    Write("sfx/readme.txt", std::string(10000, 'z'));
    Write(".git/junk", "skipped");
    // The test never creates the "out" folder, so the first run also needs the packer to make the
    // output's parent folder.
    const std::string in = base_ + "/in", out1 = base_ + "/out/bundle.bytes", out2 = base_ + "/again.bytes";
    ASSERT_EQ(RunPacker(in + " " + out1 + " 0a0b0c0d"), 0);
    ASSERT_EQ(RunPacker(in + " " + out2 + " 0a0b0c0d"), 0);
    auto bytes = ReadAll(out1);
    EXPECT_EQ(bytes, ReadAll(out2));  // same input, same bytes

    std::string error;
    EXPECT_EQ(engine::AssetBundle::OpenFromMemory(bytes, &error), nullptr);  // scrambled: not a plain archive
    // The eight hex digits given on the command line map to key bytes from left to right.
    auto bundle = engine::AssetBundle::OpenScrambled(bytes, {0x0a, 0x0b, 0x0c, 0x0d}, &error);
    ASSERT_TRUE(bundle) << error;
    // Comparing the full list also shows that ".git/junk" was left out and that names are relative
    // to the input folder.
    EXPECT_EQ(bundle->Names(), (std::vector<std::string>{"fx/flame.json", "sfx/readme.txt"}));
    EXPECT_EQ(bundle->LoadText("sfx/readme.txt"), std::string(10000, 'z'));
}

TEST_F(PackerTest, RefusesBadArguments) {
    fs::create_directories(base_ + "/in");
    EXPECT_NE(RunPacker(base_ + "/in " + base_ + "/o.bytes nothex!!"), 0);
    EXPECT_NE(RunPacker(base_ + "/missing " + base_ + "/o.bytes 0a0b0c0d"), 0);
    EXPECT_NE(RunPacker(base_ + "/in"), 0);
    // Neither the bad key nor the missing input folder may leave an output file behind.
    EXPECT_FALSE(fs::exists(base_ + "/o.bytes"));
    // An empty folder gives an empty bundle that still opens.
    ASSERT_EQ(RunPacker(base_ + "/in " + base_ + "/e.bytes 0a0b0c0d"), 0);
    auto bundle = engine::AssetBundle::OpenScrambled(ReadAll(base_ + "/e.bytes"), {0x0a, 0x0b, 0x0c, 0x0d});
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->Count(), 0u);
}

#endif

#ifdef HC_BUILD_BUNDLE
// The build packs content/bundle with its configured key.
TEST(BuildBundle, OpensWithTheBuildKeyAndHoldsTheContentFolder) {
    std::string bytes;
    ASSERT_TRUE(engine::ReadFile(HC_BUILD_BUNDLE, bytes));
    std::string error;
    auto bundle = engine::AssetBundle::OpenScrambled(std::vector<uint8_t>(bytes.begin(), bytes.end()),
                                                     engine::BuildBundleKey(), &error);
    ASSERT_TRUE(bundle) << error;
    // The check runs one way: files in the content folder must be in the bundle, but extra bundle
    // entries go unnoticed.
    for (auto& e : fs::recursive_directory_iterator(fs::path(HC_SOURCE_DIR) / "content" / "bundle")) {
        if (!e.is_regular_file()) continue;
        std::string rel = fs::relative(e.path(), fs::path(HC_SOURCE_DIR) / "content" / "bundle").generic_string();
        // Looks only at the start of the relative path, so ".git/x" is skipped while "fx/.x" would
        // still be expected in the bundle.
        if (rel[0] == '.') continue;
        EXPECT_TRUE(bundle->Contains(rel)) << rel;
    }
}
#endif

}  // namespace
