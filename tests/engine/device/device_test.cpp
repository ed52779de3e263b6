// Device services: what is recorded, what an installed platform service receives, and the desktop URL opener,
// which must hand a URL to its program as one argument, never through a shell.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/device/device.h"
#include "engine/device/url_opener.h"

namespace {

// A platform's services that keep what they are asked for.
class FakeServices : public engine::DeviceServices {
public:
    std::string clipboard;
    bool readable = true;
    std::vector<std::string> opened;
    void SetClipboard(const std::string& text) override { clipboard = text; }
    std::optional<std::string> GetClipboard() override {
        if (!readable) return std::nullopt;
        return clipboard;
    }
    void OpenURL(const std::string& url) override { opened.push_back(url); }
};

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Device::ClearRequests(); }
    void TearDown() override {
        engine::Device::SetServices(nullptr);
        engine::Device::ClearRequests();
    }
};

TEST_F(DeviceTest, RequestsAreRecordedAndCarriedOutByTheInstalledServices) {
    engine::Device::SetClipboard("headless");
    EXPECT_EQ(engine::Device::GetClipboard(), "headless");  // the recorded clipboard

    FakeServices services;
    engine::Device::SetServices(&services);
    engine::Device::SetClipboard("CODE42");
    EXPECT_EQ(services.clipboard, "CODE42");
    services.clipboard = "copied in another program";
    EXPECT_EQ(engine::Device::GetClipboard(), "copied in another program");
    services.readable = false;
    EXPECT_EQ(engine::Device::GetClipboard(), "CODE42");  // unreadable: the last text set here

    engine::Device::OpenURL("mailto:a@b.c?subject=x");
    engine::Device::OpenURL("--help");          // no scheme: an opener would read it as an option
    engine::Device::OpenURL("/etc/passwd");     // no scheme
    engine::Device::OpenURL("1http://x");       // a scheme starts with a letter
    ASSERT_EQ(services.opened.size(), 1u);
    EXPECT_EQ(services.opened[0], "mailto:a@b.c?subject=x");

    const auto requests = engine::Device::Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].kind, "clipboard");
    EXPECT_EQ(requests[1].value, "CODE42");
    EXPECT_EQ(requests[2].kind, "open_url");
}

TEST(PercentEncode, KeepsUnreservedAndAskedForBytesOnly) {
    EXPECT_EQ(engine::PercentEncode("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(engine::PercentEncode("a b&c=d?e#f/g%h"), "a%20b%26c%3Dd%3Fe%23f%2Fg%25h");
    EXPECT_EQ(engine::PercentEncode("x@y", "@"), "x@y");
    EXPECT_EQ(engine::PercentEncode(std::string("\0\n\xff", 3), std::string("\0", 1)), "%00%0A%FF");
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(URLOpener, TheURLReachesTheProgramAsOneArgumentByteForByte) {
    char dirTemplate[] = "/tmp/hc-opener-XXXXXX";
    ASSERT_NE(::mkdtemp(dirTemplate), nullptr);
    const std::string dir = dirTemplate;
    const std::string out = dir + "/args", flag = dir + "/pwned";
    const std::string program = dir + "/opener";
    {
        std::ofstream script(program);
        script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << out << ".tmp'\nmv '" << out << ".tmp' '" << out
               << "'\n";
    }
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    // Shell syntax of every kind: none of it may run or split the argument.
    const std::string url = "mailto:a@b.c?subject=x; touch " + flag + " $(touch " + flag + ") `touch " + flag +
                            "` 'q' \"d\" & | > <";
    std::string error;
    ASSERT_TRUE(engine::SpawnURLOpener(program, url, &error)) << error;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!std::filesystem::exists(out) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(ReadAll(out), "1|" + url + "|");
    EXPECT_FALSE(std::filesystem::exists(flag));

    EXPECT_FALSE(engine::SpawnURLOpener(program, "-x", &error));  // no scheme: not started
    EXPECT_FALSE(engine::SpawnURLOpener(dir + "/missing", "https://example.com", &error));
    EXPECT_NE(error.find("cannot start"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
