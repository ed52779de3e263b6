/*
 * Checks how resource names are looked up through an ordered list of root folders. The fixture
 * writes a temporary tree with two roots and one file beside them, then points Resources at those
 * roots. The list is static state shared by the whole process, so it is set before each fixture
 * test and put back afterwards. The last test reads the default list without touching the disk
 * tree.
 */
#include "engine/assets/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/hc-res-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        base_ = tmpl;
        Write("first/config/matter.json", "first");
        Write("first/only-first.txt", "1");
        Write("second/config/matter.json", "second");
        // The explicit length of 3 is needed because the second byte is zero, where a plain C
        // string would end.
        Write("second/bundle.bytes", std::string("\x01\x00\x02", 3));
        // Lies one level above both roots, so "../secret.txt" would reach it if the path were
        // followed.
        Write("secret.txt", "outside the roots");
        engine::Resources::SetRoots({base_ + "/first", base_ + "/second"});
    }
    void TearDown() override {
        engine::Resources::SetRoots(engine::Resources::DefaultRoots());
        fs::remove_all(base_);
    }
    void Write(const std::string& rel, const std::string& bytes) {
        fs::path p = fs::path(base_) / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::string base_;
};

TEST_F(ResourcesTest, FindsFilesUnderTheRootsInOrder) {
    EXPECT_EQ(engine::Resources::LoadText("config/matter.json"), "first");  // first root wins
    EXPECT_EQ(engine::Resources::LoadText("only-first.txt"), "1");
    EXPECT_EQ(engine::Resources::LoadBytes("bundle.bytes"), (std::vector<uint8_t>{1, 0, 2}));
    // The name without its extension follows the root order too, giving "first" again.
    EXPECT_EQ(engine::Resources::LoadText("config/matter"), "first");  // extension may be left out
    EXPECT_EQ(engine::Resources::LoadBytes("bundle"), (std::vector<uint8_t>{1, 0, 2}));
}

TEST_F(ResourcesTest, RefusesPathsOutsideTheRootsAndLogsMissingOnce) {
    // The capture has to exist before the first load, or its warnings would not be counted.
    engine::LogCapture log;
    for (const char* bad : {"../secret.txt", "config/../../secret.txt", "/etc/passwd", ""}) {
        SCOPED_TRACE(bad);
        std::string error;
        EXPECT_FALSE(engine::Resources::LoadText(bad, &error));
        EXPECT_FALSE(error.empty());
    }
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(engine::Resources::LoadText("config/absent.json"));
    // The four refused paths warn once each, and the absent file warns once for its three
    // attempts: 4 + 1 = 5.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 5);
}

TEST(ResourcesDefaults, SearchTheContentFolderThenTheGeneratedFolder) {
    auto roots = engine::Resources::DefaultRoots();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(fs::path(roots[0]), fs::path(HC_SOURCE_DIR) / "content" / "resources");
    EXPECT_EQ(fs::path(roots[1]), fs::path(HC_BINARY_DIR) / "resources");
}

}  // namespace
