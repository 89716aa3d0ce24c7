// The update check through the built library against a real HTTP server on
// the loopback address.
#include "tests/support/library.h"
#include "tests/support/slow_names.h"
#include "tests/support/update_server.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include "homepage/homepage.h"
#include "tests/support/platform_double.h"

#include <sys/stat.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstring>

namespace
{
std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The three update commands: the year block, the language block in it (the
// value is the language) and every line.
const char kYearBlock[] = "CheckUpdateJA";
const char kLanguageBlock[] = "CheckUpdateALL";
const char kEveryLine[] = "CheckUpdateHP";

struct Check
{
    Scratch home;   // the settings file and update.dat
    Scratch served; // what the server serves
    UpdateServer server{utf8Text(served.root)};
    LoadedLibrary library{libraryPath("TesmarLauncherDLL")};
    std::string settings = home.path("settings.txt");
    char buffer1[256] = {};

    float run(const char* command, const std::string& url, int32_t language = 0)
    {
        snprintf(buffer1, sizeof(buffer1), "%s", url.c_str());
        return call(command, settings.c_str(), language, buffer1);
    }
    float call(const char* command, const char* text, int32_t language, char* buffer)
    {
        HostCommandEntry entry = library.command(command);
        return entry ? entry(text, language, buffer, sizeof(buffer1), nullptr, 0, nullptr) : -99;
    }
    std::string update() const { return readFile(home.path("update.dat")); }
    size_t homeFiles() const
    {
        return size_t(std::distance(std::filesystem::directory_iterator(home.root), std::filesystem::directory_iterator()));
    }
};

const char kStored[] = "<timestamp>2020-01-01 00:00:00\n";
const char kServed[] = "<timestamp>2030-01-01 00:00:00\n";

// The file:// address of a local path.
std::string fileUrl(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return "file://" + std::string(path[0] == '/' ? "" : "/") + path;
}

const char kData[] = "<timestamp>2016-01-01 00:00:00\n"
                     "<width>100</width>\n"
                     "<2021>\n"
                     "<EN><width>640</width><height>480</height>\n"
                     "<url>http://pages/en</url><timestamp>2021-03-04 05:06:07</timestamp>\n"
                     "</EN>\n"
                     "<JA><url>http://pages/ja</url><width>800</width>\n"
                     "</JA>\n"
                     "</2021>\n"
                     "<url>http://pages/outside</url><height>1</height>\n";
}

TEST(UpdateCheck, YearBlockRewritesTheSettings)
{
    Check c;
    ASSERT_GT(c.server.port, 0);
    c.served.file("data", kData);
    c.home.file("settings.txt", "[General]\nm_hello=0\ns_option=1\nother=x\n  s_option=1 kept\r\ns_width=9\n");
    c.home.file("update.dat", "<timestamp>2021-03-04 05:06:07\n");
    EXPECT_EQ(c.run(kYearBlock, c.server.url("data")), 3); // same timestamp
    EXPECT_EQ(readFile(c.settings), "[General]\nm_hello=1\ns_option=1\n  s_option=1 kept\r\n"
                                    "s_width=640\ns_height=480\ns_width=800\n");
    EXPECT_STREQ(c.buffer1, "http://pages/ja");
    EXPECT_EQ(c.update(), kData);
}

TEST(UpdateCheck, ModesAndTimestamps)
{
    Check c;
    c.served.file("data", "<2021><timestamp>2016-07-01 00:00:00\n</2021>\n");
    c.home.file("settings.txt", "s_option=2\n");
    EXPECT_EQ(c.run(kYearBlock, c.server.url("data")), 2);
    EXPECT_EQ(readFile(c.settings), "s_option=2\n");
    EXPECT_FALSE(c.home.exists("update.dat"));

    for (const char* mode : {"s_option=7\n", "s_option=-1\n", "no option\n"})
    {
        c.home.file("settings.txt", mode);
        EXPECT_EQ(c.run(kYearBlock, c.server.url("data")), 0) << mode;
        std::string kept = std::string(mode).find("s_option") == 0 ? mode : "";
        EXPECT_EQ(readFile(c.settings), "[General]\nm_hello=1\n" + kept);
    }

    // No earlier update.dat: the default 2016-07-00 stands in, and day 1 is newer.
    std::filesystem::remove(c.home.path("update.dat"));
    c.home.file("settings.txt", "s_option=1\n");
    EXPECT_EQ(c.run(kYearBlock, c.server.url("data")), -8);
    // An earlier update.dat without a timestamp is older than any.
    c.home.file("update.dat", "nothing\n");
    EXPECT_EQ(c.run(kYearBlock, c.server.url("data")), -6);
    // New data without a timestamp.
    c.served.file("none", "<2021>\n</2021>\n");
    EXPECT_EQ(c.run(kYearBlock, c.server.url("none")), 6);
}

TEST(UpdateCheck, LanguageSelectors)
{
    Check c;
    c.served.file("data", kData);
    c.home.file("settings.txt", "s_option=0\n");
    struct Case
    {
        int32_t language;
        const char* url;
        const char* sizes;
    };
    const Case cases[] = {{0, "http://pages/en", "s_width=640\ns_height=480\n"},
                          {2, "http://pages/ja", "s_width=800\n"},
                          {9, "http://pages/en", "s_width=640\ns_height=480\n"},
                          {-3, "http://pages/en", "s_width=640\ns_height=480\n"}};
    for (const Case& k : cases)
    {
        EXPECT_EQ(c.run(kLanguageBlock, c.server.url("data"), k.language), 0);
        EXPECT_STREQ(c.buffer1, k.url) << k.language;
        EXPECT_EQ(readFile(c.settings), std::string("[General]\nm_hello=1\ns_option=0\n") + k.sizes) << k.language;
    }
    // French has no block: the year block is read again as a whole.
    EXPECT_EQ(c.run(kLanguageBlock, c.server.url("data"), 1), 0);
    EXPECT_STREQ(c.buffer1, "http://pages/ja");
    EXPECT_EQ(readFile(c.settings),
              "[General]\nm_hello=1\ns_option=0\ns_width=640\ns_height=480\ns_width=800\n");
}

TEST(UpdateCheck, EveryLineLeavesTheAddress)
{
    Check c;
    c.served.file("data", kData);
    c.home.file("settings.txt", "s_option=1\n");
    c.home.file("update.dat", "<timestamp>2021-03-04 05:06:07\n");
    std::string url = c.server.url("data");
    EXPECT_EQ(c.run(kEveryLine, url), 3);
    EXPECT_EQ(c.buffer1, url);
    EXPECT_EQ(readFile(c.settings), "[General]\nm_hello=1\ns_option=1\ns_width=100\ns_width=640\ns_height=480\n"
                                    "s_width=800\ns_height=1\n");
}

TEST(UpdateCheck, FailedDownloadsChangeNothing)
{
    Check c;
    c.home.file("settings.txt", "s_option=1\n");
    c.home.file("update.dat", "<timestamp>2020-01-01 00:00:00\n");
    std::vector<std::string> urls = {c.server.url("stall"), c.server.url("missing"),
                                     "http://127.0.0.1:" + std::to_string(c.server.closedPort) + "/data"};
    for (const std::string& url : urls)
    {
        EXPECT_EQ(c.run(kYearBlock, url), 5) << url;
        EXPECT_EQ(readFile(c.settings), "s_option=1\n");
        EXPECT_EQ(c.update(), "<timestamp>2020-01-01 00:00:00\n");
        EXPECT_EQ(c.buffer1, url);
    }
    // Only the two files: no temporary file is left beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(c.home.root), std::filesystem::directory_iterator()), 2);
}

// Only web and file addresses are fetched, and redirects lead only to web
// addresses: any other scheme could read or send what it should not.
TEST(UpdateCheck, OnlyWebAndFileAddresses)
{
    Check c;
    c.served.file("data", kData);
    c.home.file("settings.txt", "s_option=0\n");
    std::string local = "127.0.0.1:" + std::to_string(c.server.port) + "/data";
    for (const std::string& url : {"gopher://" + local, "dict://" + local, c.server.url("redirect?to=file://" + c.served.path("data"))})
    {
        EXPECT_EQ(c.run(kEveryLine, url), 5) << url;
        EXPECT_FALSE(c.home.exists("update.dat")) << url;
    }
    EXPECT_EQ(c.run(kEveryLine, c.server.url("redirect?to=" + c.server.url("data"))), 0);
    EXPECT_EQ(c.update(), kData);
}

#if !defined(_WIN32)
// update.dat keeps the permissions of the file it replaces, or gets those of
// any new file of the user.
TEST(UpdateCheck, DownloadedDataHasOrdinaryPermissions)
{
    Check c;
    c.served.file("data", kData);
    c.home.file("settings.txt", "s_option=1\n");
    mode_t before = umask(022);
    auto mode = [&] {
        struct stat info{};
        stat(c.home.path("update.dat").c_str(), &info);
        return info.st_mode & 07777;
    };
    c.run(kEveryLine, c.server.url("data"));
    EXPECT_EQ(mode(), 0644u);
    chmod(c.home.path("update.dat").c_str(), 0664);
    c.run(kEveryLine, c.server.url("data"));
    EXPECT_EQ(mode(), 0664u);
    umask(before);
}
#endif

TEST(UpdateCheck, LargeBody)
{
    Check c;
    c.home.file("settings.txt", "s_option=1\n");
    EXPECT_EQ(c.run(kEveryLine, c.server.url("big")), -6);
    EXPECT_EQ(c.update().size(), 31u + (6u << 20) + 1);
}

// Served data and stored files that could exhaust or subvert the check: each
// is refused or read as unreadable, and nothing else changes.
TEST(UpdateCheck, HostileDataIsBounded)
{
    Check c;
    c.home.file("settings.txt", "s_option=1\n");
    c.home.file("update.dat", "<timestamp>2020-01-01 00:00:00\n");
    c.served.file("huge", std::string(17 << 20, '\n'));
    EXPECT_EQ(c.run(kYearBlock, c.server.url("huge")), 5);
    EXPECT_EQ(c.update(), "<timestamp>2020-01-01 00:00:00\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(c.home.root), std::filesystem::directory_iterator()), 2);

    // A stored update.dat too large, or a settings line too long, is unreadable.
    c.served.file("data", "<timestamp>2016-07-01 00:00:00\n<width>800 s_option=2</width><height>600</height>\n");
    c.home.file("update.dat", std::string(17 << 20, '\n'));
    EXPECT_EQ(c.run(kEveryLine, c.server.url("data")), -8); // as with no stored file
    // A size that holds "=" is not written: it would read back as mode 2.
    c.home.file("settings.txt", "s_option=0\n");
    EXPECT_EQ(c.run(kEveryLine, c.server.url("data")), 0);
    EXPECT_EQ(readFile(c.settings), "[General]\nm_hello=1\ns_option=0\ns_height=600\n");
}

// Served sizes longer than a size can be are left out, so the settings stay
// readable; settings that are not are never rewritten, so the user's check
// mode is never lost.
TEST(UpdateCheck, SettingsAreNeverLost)
{
    Check c;
    // The longest width a line of update data can carry, to the line's end.
    c.served.file("data", "<timestamp>2016-07-01 00:00:00\n<width>" + std::string(65529, '9') + "\n<height>" +
                              std::string(33, '1') + "</height>\n<width>" + std::string(32, '8') + "</width>\n");
    c.home.file("settings.txt", "s_option=1\n");
    EXPECT_EQ(c.run(kEveryLine, c.server.url("data")), -8);
    EXPECT_TRUE(readFile(c.settings) == "[General]\nm_hello=1\ns_option=1\ns_width=" + std::string(32, '8') + "\n");

    std::string update = c.update();
    for (const std::string& settings : {"s_option=2\n" + std::string((64 << 10) + 1, 'x') + "\n",
                                        "s_option=2\n" + std::string(16 << 20, '\n')})
    {
        c.home.file("settings.txt", settings);
        EXPECT_EQ(c.run(kYearBlock, c.server.url("data")), -77);
        EXPECT_TRUE(readFile(c.settings) == settings);
        EXPECT_EQ(c.update(), update); // nothing fetched
    }
}

// The settings are never written beyond what reads back, 16 MiB: sizes that
// would take them past it are refused whole (4), the settings kept byte for
// byte, so later checks still run. Kept lines count as much as served ones,
// and a year block that never closes is read twice.
TEST(UpdateCheck, SettingsAlwaysReadBack)
{
    Check c;
    const size_t limit = 16 << 20, header = sizeof "[General]\nm_hello=1\n" - 1;
    std::string kept = "s_option=0" + std::string((limit - header) % 11, 'x') + "\n";
    while (kept.size() < limit - header)
        kept += "s_option=0\n";
    ASSERT_EQ(kept.size(), limit - header);
    c.served.file("plain", kServed);
    c.served.file("one", "<width>640</width>\n");
    std::string sizes = "<2021>\n";
    for (size_t grown = 0; grown <= limit; grown += 2 * 27) // each line is read twice into 27 bytes
        sizes += "<width><height>\n";
    c.served.file("sizes", sizes);
    const std::tuple<std::string, const char*, float> cases[] = {
        {kept, "plain", 0}, {kept, "one", 4}, {"s_option=0\n", "sizes", 4}};
    for (const auto& [settings, served, result] : cases)
    {
        c.home.file("settings.txt", settings);
        EXPECT_EQ(c.run(kYearBlock, c.server.url(served)), result) << served;
        std::string now = readFile(c.settings);
        EXPECT_TRUE(result == 4 ? now == settings : now.size() <= limit) << served << ": " << now.size();
    }
    EXPECT_EQ(c.run(kYearBlock, c.server.url("one")), 0);
}

#if !defined(_WIN32)
// Links and special files another user may plant: the settings are replaced,
// never written through a link, and FIFOs never block the check.
TEST(UpdateCheck, LinksAndSpecialFilesAreNeverFollowed)
{
    Check c;
    c.served.file("data", "<timestamp>2016-07-01 00:00:00\n<height>600</height>\n");
    std::string other = c.served.file("other", "someone else's");
    std::filesystem::remove(c.settings);
    std::filesystem::create_symlink(other, c.settings);
    EXPECT_EQ(c.run(kEveryLine, c.server.url("data")), 0);
    EXPECT_EQ(readFile(other), "someone else's");
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(c.settings)));

    std::filesystem::remove(c.home.path("update.dat"));
    mkfifo(c.home.path("update.dat").c_str(), 0600);
    EXPECT_EQ(c.run(kEveryLine, c.server.url("data")), 5);
    std::filesystem::remove(c.home.path("update.dat"));
    std::filesystem::remove(c.settings);
    mkfifo(c.settings.c_str(), 0600);
    EXPECT_EQ(c.run(kEveryLine, c.server.url("data")), -77);
}
#endif

#if !defined(_WIN32)
// A file address is read only when it names a regular file, and never waits:
// a FIFO there is refused at once and leaves nothing behind.
TEST(UpdateCheck, FileAddressesAreRegularFilesOnly)
{
    Check c;
    c.served.file("data", kData);
    c.home.file("settings.txt", "s_option=0\n");
    std::string fifo = c.served.path("fifo");
    mkfifo(fifo.c_str(), 0600);
    pid_t child = fork();
    if (child == 0)
        _exit(c.run(kEveryLine, "file://" + fifo) == 5 ? 0 : 1);
    int status = -1;
    pid_t done = 0;
    for (int i = 0; i < 150 && (done = waitpid(child, &status, WNOHANG)) == 0; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done == 0)
    {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    EXPECT_TRUE(done == child && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(c.home.root), std::filesystem::directory_iterator()), 1);
    EXPECT_EQ(c.run(kEveryLine, "file://" + c.served.root.string()), 5);
    EXPECT_EQ(c.run(kEveryLine, "file://" + c.served.path("data")), 0);
    EXPECT_EQ(c.update(), kData);
}
#endif

TEST(UpdateCheck, SettingsThatCannotBeWrittenOrHaveNoFolder)
{
    Check c;
    c.served.file("data", kData);
    std::filesystem::create_directories(c.settings); // a folder cannot be written as a file
    EXPECT_EQ(c.run(kYearBlock, c.server.url("data")), -77);
    EXPECT_EQ(c.call(kYearBlock, "settings.txt", 0, c.buffer1), 5);
    EXPECT_FALSE(std::filesystem::exists("update.dat"));
    EXPECT_EQ(c.call(kYearBlock, nullptr, 0, c.buffer1), 5);
    EXPECT_EQ(c.call(kYearBlock, c.settings.c_str(), 0, nullptr), 5);
}

#if !defined(_WIN32)
// The target from "/Shared" on is taken whole, 256 bytes at most, and with
// no ".." step; anything else fetches nothing.
TEST(UpdateCheck, SharedFolderTarget)
{
    std::string longest = "/Shared/" + std::string(256 - 19, 'f'); // 256 bytes with "/update.dat"
    const std::pair<std::string, std::string> cases[] = {
        {"/Users/Shared/Home/settings.txt", "/Shared/Home/update.dat"},
        {"/Users/Shared/./Home/..x/settings.txt", "/Shared/./Home/..x/update.dat"},
        {"/Users" + longest + "/settings.txt", longest + "/update.dat"},
        {"/Users" + longest + "x/settings.txt", ""},
        {"/Users/Shared/Home/../../etc/settings.txt", ""},
        {"/Users/Shared/..\\etc/settings.txt", ""},
        {"/Users/Shared/../Shared/Home/settings.txt", ""},
    };
    for (const auto& [settings, target] : cases)
    {
        PlatformDouble platform;
        char url[] = "http://127.0.0.1:1/data";
        EXPECT_EQ(checkUpdate(UpdateVariant::YearBlock, settings.c_str(), 0, url, url, sizeof(url)), 5) << settings;
        // The target's leftovers go, then the address is asked for.
        size_t n = platform.calls.size();
        bool fetched = n >= 2 && platform.calls[n - 1] == "httpExchange " + std::string(url);
        std::string expected = target.empty() ? "" : "removeLeftoverDownloads " + target;
        EXPECT_EQ(fetched ? platform.calls[n - 2] : "", expected) << settings;
    }
}
#endif

// A part from "/Shared" on that climbs out of it fetches nothing there. On
// Windows "/Shared" is on the current drive, so the climb reaches this
// test's folder; on Linux it takes a /Shared folder.
TEST(UpdateCheck, SharedTargetNeverLeavesItsFolder)
{
    Check c;
    c.served.file("data", kServed);
    std::string home = c.settings.substr(0, c.settings.size() - sizeof "settings.txt");
    c.settings = home + "/Shared/.." + home.substr(home.find_first_of("/\\")) + "/settings.txt";
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(c.home.root);
    float result = c.run(kEveryLine, c.server.url("data"));
    std::filesystem::current_path(before);
    EXPECT_EQ(result, 5);
    EXPECT_EQ(c.homeFiles(), 0u);
}

// A check first removes what a download killed midway left beside its
// target: regular files of the download's own names only.
TEST(UpdateCheck, LeftoverDownloadsAreRemoved)
{
    Check c;
    c.served.file("data", kServed);
    c.home.file("settings.txt", "s_option=0\n");
    const std::pair<const char*, bool> files[] = {
        {".download-0a1b2c3d", true},   {".download-zzzzzzzz", true},  {".download-0a1b2c3", false},
        {".download-0a1b2c3d4", false}, {".download-ABCDEFGH", false}, {".download-0a1b2c3!", false},
        {".replace-0a1b2c3d", false},   {"x.download-0a1b2c3d", false}};
    for (const auto& [name, removed] : files)
        c.home.file(name, "left");
    c.home.folder(".download-folder00");
#if !defined(_WIN32)
    std::filesystem::create_symlink(c.served.file("other", "kept"), c.home.root / ".download-link0000");
    mkfifo(c.home.path(".download-fifo0000").c_str(), 0600);
#endif
    EXPECT_EQ(c.run(kEveryLine, c.server.url("data")), 0);
    for (const auto& [name, removed] : files)
        EXPECT_EQ(c.home.exists(name), !removed) << name;
    EXPECT_TRUE(c.home.exists(".download-folder00"));
#if !defined(_WIN32)
    EXPECT_TRUE(c.home.exists(".download-link0000"));
    EXPECT_TRUE(c.home.exists(".download-fifo0000"));
    EXPECT_EQ(readFile(c.served.path("other")), "kept");
#endif
}

// The language is the value rounded toward zero; the address fits a small buffer.
TEST(UpdateCheck, LanguageValueAndSmallBuffer)
{
    Check c;
    c.served.file("data", kData);
    c.home.file("settings.txt", "s_option=0\n");
    HostCommandEntry all = c.library.command("CheckUpdateALL");
    HostCommandEntry old = c.library.command("OLDCheckUpdateJA");
    ASSERT_TRUE(all && old);
    std::string url = c.server.url("data");
    ASSERT_LT(url.size(), 64u);
    char full[64];
    snprintf(full, sizeof(full), "%s", url.c_str());
    EXPECT_EQ(all(c.settings.c_str(), 2.9, full, 64, nullptr, 0, nullptr), 0);
    EXPECT_STREQ(full, "http://pages/ja");
    EXPECT_EQ(old(nullptr, 0, nullptr, 0, nullptr, 0, nullptr), 59);
}

// A download is complete only with every byte announced (and one length
// announced: two different ones leave the end unknown), or a chunked body
// with its last chunk; an empty answer is nothing received. Anything less
// leaves update.dat as it was, and no temporary file.
TEST(UpdateCheck, IncompleteOrEmptyDownloadsChangeNothing)
{
    Check c;
    c.home.file("settings.txt", "s_option=1\n");
    c.home.file("update.dat", kStored);
    c.served.file("empty", "");
    std::vector<std::string> names = {"cut", "cutchunked", "twolengths", "empty", "nocontent"};
    for (const std::string& name : names)
    {
        EXPECT_EQ(c.run(kYearBlock, c.server.url(name)), 5) << name;
        EXPECT_EQ(c.update(), kStored) << name;
        EXPECT_EQ(c.homeFiles(), 2u) << name;
    }
    EXPECT_EQ(c.run(kYearBlock, c.server.url("chunked")), -6);
    EXPECT_EQ(c.update(), kServed);
}

// Whatever the peer does (a silent server, headers or body sent a byte at a
// time, endless one-byte chunks, a name slow to look up, directly or after a
// redirect), a check answers within the download's one second, and leaves
// update.dat as it was.
TEST(UpdateCheck, DownloadsEndWithinTheirTimeLimit)
{
    SlowNames slow;
    Check c;
    c.home.file("settings.txt", "s_option=1\n");
    c.home.file("update.dat", kStored);
    std::string slowUrl = "http://" + std::string(SlowNames::kName) + ":" + std::to_string(c.server.port) + "/data";
    std::vector<std::string> urls;
    for (const char* name : {"silent", "stall", "slowheaders", "slowbody", "tinychunks"})
        urls.push_back(c.server.url(name));
    if (slow.active)
        urls.insert(urls.end(), {slowUrl, c.server.url("redirect?to=" + slowUrl)});
    for (const std::string& url : urls)
    {
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(c.run(kYearBlock, url), 5) << url;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1100)) << url;
        EXPECT_EQ(c.update(), kStored) << url;
        EXPECT_EQ(c.homeFiles(), 2u) << url;
    }
}

// Addresses read alike on every system: the fragment stays here,
// user:password@ authenticates but goes to no other server, file:// names a
// local file, and redirects lead to http and https only.
TEST(UpdateCheck, AddressesReadAlike)
{
    Check c;
    c.home.file("settings.txt", "s_option=1\n");
    std::string local = fileUrl(c.served.file("data", kServed));
    std::string port = std::to_string(c.server.port);
    std::string user = "http://user:p%40ss@127.0.0.1:" + port;
    const std::pair<std::string, bool> fetched[] = {
        {c.server.url("data#top"), true},
        {user + "/private", true},
        {user + "/redirect?to=/private", true},
        {user + "/redirect?to=private", true},
        {user + "/redirect?to=http://localhost:" + port + "/private", false},
        {c.server.url("private"), false},
        {local, true},
        {c.server.url("redirect?to=" + local), false},
    };
    for (const auto& [url, expected] : fetched)
    {
        c.home.file("update.dat", kStored);
        EXPECT_EQ(c.run(kYearBlock, url) != 5, expected) << url;
        EXPECT_EQ(c.update(), expected ? kServed : kStored) << url;
    }
}
