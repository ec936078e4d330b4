#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "engine/core/printable.hpp"
#include "engine/platform/device_info.hpp"
#include "engine/platform/output_file.hpp"
#include "engine/platform/wall_clock.hpp"

namespace {

using engine::WallClock;

// "%x" in the "C" locale is MM/DD/YY; the day is reckoned in UTC so the results don't depend on the host.
class SetClock : public ::testing::Test {
protected:
  // GoogleTest builds a new fixture for each test, so this also undoes a time zone that an earlier
  // test set for the whole process. tzset() has to follow setenv() for the C library to take up
  // the new TZ.
  SetClock() {
    std::setlocale(LC_TIME, "C");
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
  WallClock clock;
};

TEST_F(SetClock, TodayIsTheSetDayAsTheLocaleWritesIt) {
  const std::pair<const char*, const char*> days[] = {
      {"2024-03-05", "03/05/24"}, {"2024-02-29", "02/29/24"}, {"1999-12-31", "12/31/99"}, {"2030-01-01", "01/01/30"}};
  for (const auto& [date, text] : days) {
    SCOPED_TRACE(date);
    ASSERT_TRUE(clock.setToday(date));
    EXPECT_EQ(clock.todayText(), text);
  }
}

TEST_F(SetClock, TheDayCanBeMovedInTheMiddleOfARun) {
  ASSERT_TRUE(clock.setToday("2024-12-31"));
  const std::int64_t before = clock.nowSeconds();
  EXPECT_EQ(clock.todayText(), "12/31/24");
  clock.advanceDays(1);
  EXPECT_EQ(clock.todayText(), "01/01/25");
  // A day in UTC has no clock change, so the step is exactly 24 * 60 * 60 seconds.
  EXPECT_EQ(clock.nowSeconds() - before, 86400);
  clock.advanceDays(-2);
  EXPECT_EQ(clock.todayText(), "12/30/24");

  clock.setNow(0);
  EXPECT_EQ(clock.nowSeconds(), 0);
  EXPECT_EQ(clock.todayText(), "01/01/70");
}

// São Paulo turned its clocks back from midnight to 23:00 on 2019-02-17: that day had 25 hours.
TEST_F(SetClock, AMovedDayLandsOnTheNextDateAcrossADaylightSavingChange) {
  if (!std::filesystem::exists("/usr/share/zoneinfo/America/Sao_Paulo")) GTEST_SKIP() << "no time zone data";
  ::setenv("TZ", "America/Sao_Paulo", 1);
  ::tzset();
  ASSERT_TRUE(clock.setToday("2019-02-16"));
  // The clocks went back at the end of the 16th, so 86400 seconds after that day's first midnight
  // it is only 23:00 on the same date. Moving by calendar day gives the 17th.
  clock.advanceDays(1);
  EXPECT_EQ(clock.todayText(), "02/17/19");
}

TEST_F(SetClock, BadDatesAreRejectedAndChangeNothing) {
  ASSERT_TRUE(clock.setToday("2024-03-05"));
  for (const char* bad : {"", "2024-3-5", "24-03-05", "2024/03/05", "2024-03-05x", " 2024-03-05", "2024-13-01",
                          "2024-00-10", "2024-02-30", "2023-02-29", "2024-04-31", "2024-03-00", "abcd-ef-gh",
                          "2024-0a-05"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(clock.setToday(bad));
    EXPECT_EQ(clock.todayText(), "03/05/24");
  }
}

// GCC and clang each say in a way of their own that AddressSanitizer's allocator stands in for glibc's.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerAllocator = true;
#elif defined(__has_feature)
constexpr bool kSanitizerAllocator = __has_feature(address_sanitizer);
#else
constexpr bool kSanitizerAllocator = false;
#endif

TEST(HeapReading, CountsLargeBlocksToo) {
  if (kSanitizerAllocator) GTEST_SKIP() << "AddressSanitizer has its own allocator";
  const std::size_t before = engine::heapBytesInUse();
  constexpr std::size_t kBytes = 8 << 20;  // far above the size that glibc maps on its own
  auto block = std::make_unique<char[]>(kBytes);
  // The block's address escapes to the compiler's eyes, so the optimiser can't leave the allocation out.
  asm volatile("" : : "r"(block.get()) : "memory");
  EXPECT_GE(engine::heapBytesInUse(), before + kBytes);
  block.reset();
  EXPECT_LT(engine::heapBytesInUse(), before + kBytes);
}

TEST(DeviceInfo, TheDesktopIsASimulatorUntilToldOtherwise) {
  const engine::DeviceInfo plain = engine::makeDeviceInfo(std::nullopt, false, std::nullopt);
  EXPECT_EQ(plain.modelName, "Desktop");
  EXPECT_EQ(plain.environment, "simulator");
  EXPECT_FALSE(plain.displayInchesWidth);
  EXPECT_FALSE(plain.displayInchesHeight);

  // The pair holds the width first, then the height.
  const engine::DeviceInfo phone = engine::makeDeviceInfo("Nexus 7", true, std::pair{6.2, 3.5});
  EXPECT_EQ(phone.modelName, "Nexus 7");
  EXPECT_EQ(phone.environment, "device");
  EXPECT_EQ(phone.displayInchesWidth, 6.2);
  EXPECT_EQ(phone.displayInchesHeight, 3.5);
}

// What an error message may echo: every byte shown, on one line, and whatever follows a NUL kept.
TEST(Printable, ControlsAndBytesOutsideUtf8AreShownAsHex) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain.data", "plain.data"},
      {std::string("ta\0p", 4), "ta\\x00p"},
      {"a\nb\r\t", "a\\x0Ab\\x0D\\x09"},
      {"\x1b[31mred", "\\x1B[31mred"},
      {"\x7f", "\\x7F"},
      {"\xc2\x85", "\\xC2\\x85"},  // a C1 control in UTF-8
      {"\xff\xfe", "\\xFF\\xFE"},
      {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
      {"\xc3", "\\xC3"},              // cut short
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(engine::printable(text), shown) << shown;
  EXPECT_EQ(engine::escapeInvalidUtf8(std::string("a\n\0\xff", 4)), std::string("a\n\0\\xFF", 7))
      << "JSON escapes its controls itself";
}

// An output that can't be written whole (here a limit on file sizes stands in for a full disk) leaves
// no file, cut or empty, in its place, and a file that stood there keeps its bytes.
TEST(OutputFile, AFileThatCannotBeWrittenWholeIsNotLeftBehind) {
  std::string pattern = (std::filesystem::temp_directory_path() / "glomble-output-XXXXXX").string();
  const std::filesystem::path dir = ::mkdtemp(pattern.data());
  const std::filesystem::path file = dir / "dump.json";
  const auto listing = [&] {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      std::ifstream in(e.path(), std::ios::binary);
      files[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return files;
  };
  for (const bool stoodThere : {false, true}) {
    SCOPED_TRACE(stoodThere ? "over an earlier file" : "a new file");
    if (stoodThere) std::ofstream(file, std::ios::binary) << "earlier";
    const auto before = listing();
    const pid_t child = ::fork();
    if (child == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit small{1000, 1000};
      ::setrlimit(RLIMIT_FSIZE, &small);
      ::_exit(engine::writeOutputFile(file.string(), std::string(5000, '7')).empty() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write failed and said so";
    EXPECT_EQ(listing(), before);
  }
  EXPECT_EQ(engine::writeOutputFile(file.string(), "whole"), "");
  EXPECT_EQ(listing(), (std::map<std::string, std::string>{{"dump.json", "whole"}}));
  std::filesystem::remove_all(dir);
}

// A link is written through, as /dev/stdout is: the link stays, and what it leads to gets the bytes, also a
// file the caller holds open (a shell's "> state.json").
TEST(OutputFile, ALinkIsWrittenThrough) {
  std::string pattern = (std::filesystem::temp_directory_path() / "glomble-output-XXXXXX").string();
  const std::filesystem::path dir = ::mkdtemp(pattern.data());
  const std::filesystem::path target = dir / "state.json", link = dir / "out";
  const int held = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(held, 0);
  std::filesystem::create_symlink("/proc/self/fd/" + std::to_string(held), link);
  EXPECT_EQ(engine::writeOutputFile(link.string(), "through"), "");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  for (const auto& e : std::filesystem::directory_iterator(dir))
    EXPECT_TRUE(e.path() == target || e.path() == link) << "left beside them: " << e.path();
  struct stat byName{}, byHolder{};
  ASSERT_EQ(::stat(target.c_str(), &byName), 0);
  ASSERT_EQ(::fstat(held, &byHolder), 0);
  EXPECT_EQ(byName.st_ino, byHolder.st_ino) << "the file the caller holds is the one written";
  ::close(held);
  std::ifstream in(target, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "through");
  std::filesystem::remove_all(dir);
}

}  // namespace
