// The tones as they come out of the sound device: ALSA's default device is pointed at
// its `file` plugin through a configuration of the test's own, and the samples written
// to that file are taken apart into tones.
//
// The file holds what the player hands the device. Each run of tones is handed over
// whole with the silence that leads up to it, and the device stops between runs, so the
// recording keeps the order, the lengths and the joins of the tones but not the pauses
// between runs; and a tone cut short on the device was still handed over whole.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/sound/tone_output.h"
#include "pty_process.h"

namespace tumkins::e2e {
namespace {

constexpr int kRate = 48000;
constexpr double kPeriod = 2048.0 / 1193180.0;
constexpr double kStepLength = 33 * kPeriod;      // 56.6 ms
constexpr double kHighLength = 4 * 33 * kPeriod;  // 226.6 ms
constexpr double kLowLength = 25 * 33 * kPeriod;  // 1.416 s
constexpr double kMillisecond = 0.001;

struct Tone {
  double frequency;
  double begin;   // seconds into the recording
  double length;  // seconds
};

std::ostream& operator<<(std::ostream& out, const Tone& tone) {
  return out << tone.frequency << " Hz at " << tone.begin << " s for " << tone.length << " s";
}

std::string Describe(const std::vector<Tone>& tones) {
  std::ostringstream out;
  for (const Tone& tone : tones) out << "  " << tone << "\n";
  return out.str();
}

// Takes a recording of square waves apart into tones. Every tone begins on a high half
// period; silence is exact zeros. Tones that follow one another without a gap are told
// apart by the change in the length of their half periods.
std::vector<Tone> FindTones(const std::vector<std::int16_t>& samples) {
  struct Run {
    int sign;
    std::int64_t begin;
    std::int64_t length;
    std::int64_t end() const { return begin + length; }
  };
  std::vector<Run> runs;
  for (std::int64_t i = 0; i < std::int64_t(samples.size()); ++i) {
    const int sign = (samples[size_t(i)] > 0) - (samples[size_t(i)] < 0);
    if (runs.empty() || runs.back().sign != sign) runs.push_back(Run{sign, i, 0});
    ++runs.back().length;
  }
  auto near = [](std::int64_t a, std::int64_t b) { return std::llabs(a - b) <= 1; };

  std::vector<Tone> tones;
  auto add = [&](std::int64_t begin, std::int64_t end, double half) {
    tones.push_back(Tone{kRate / (2 * half), double(begin) / kRate, double(end - begin) / kRate});
  };
  size_t k = 0;
  std::int64_t carried = -1;  // where a tone began inside a run shared with the last one
  while (k < runs.size()) {
    if (runs[k].sign == 0) {
      ++k;
      continue;
    }
    const std::int64_t start = carried >= 0 ? carried : runs[k].begin;
    carried = -1;
    const auto sounding = [&](size_t i) { return i < runs.size() && runs[i].sign != 0; };
    if (!sounding(k + 1)) {
      add(start, runs[k].end(), double(runs[k].end() - start));
      k += 1;
      continue;
    }
    // The tone's half period, from its first low half; full ones follow until it changes.
    const std::int64_t half = runs[k + 1].length;
    size_t j = k + 1;
    std::int64_t sum = 0, count = 0;
    while (sounding(j + 1) && near(runs[j + 1].length, half)) ++j;
    for (size_t i = k + 1; i <= j; ++i) sum += runs[i].length, ++count;
    std::int64_t end = runs[j].end();
    size_t next = j + 1;
    if (sounding(j + 1)) {
      const Run& odd = runs[j + 1];
      const bool next_starts_clean =
          odd.sign > 0 && sounding(j + 2) && near(runs[j + 2].length, odd.length);
      const bool next_starts_inside =
          odd.sign > 0 && sounding(j + 2) && odd.length > runs[j + 2].length + 1;
      if (next_starts_inside) {
        // This tone's last, cut half and the next tone's first half are one run.
        end = odd.end() - runs[j + 2].length;
        carried = end;
      } else if (!next_starts_clean) {
        end = odd.end();  // the tone's last half, cut short
        next = j + 2;
      }
    }
    add(start, end, double(sum) / double(count));
    k = next;
  }
  return tones;
}

// The samples of a recording. Each time the device is opened again the file plugin
// goes on in a new file beside the first, named after it with a number added.
std::vector<std::int16_t> ReadSamples(const std::filesystem::path& path) {
  std::vector<std::filesystem::path> pieces;
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) {
    if (entry.path().filename().string().starts_with(path.filename().string())) {
      pieces.push_back(entry.path());
    }
  }
  std::sort(pieces.begin(), pieces.end());  // "tones.raw", "tones.raw.0001", ...
  std::string bytes;
  for (const std::filesystem::path& piece : pieces) {
    std::ifstream in(piece, std::ios::binary);
    bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = std::int16_t(std::uint8_t(bytes[2 * i]) | std::uint8_t(bytes[2 * i + 1]) << 8);
  }
  return samples;
}

void ExpectTone(const Tone& tone, double frequency, double length) {
  EXPECT_NEAR(tone.frequency, frequency, frequency * 0.01) << tone;
  EXPECT_NEAR(tone.length, length, kMillisecond) << tone;
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
      GTEST_SKIP() << "libasound.so.2 is not installed: no sound to record";
    }
    recording_ = directory_.path() / "tones.raw";
    config_ = directory_.path() / "asound.conf";
    // clang-format off
    WriteConfig("pcm.!default {\n"
                "  type file\n"
                "  slave.pcm { type null }\n"
                "  file \"" + recording_.string() + "\"\n"
                "  format \"raw\"\n"
                "  truncate false\n"  // a device opened again after a rest keeps the first file
                "}\n");
    // clang-format on
    // Scores out of any short game's reach: wherever the eggs fall, a game ends at the
    // play-again question and never at a name entry.
    std::ofstream scores(directory_.path() / "SNAKE.SCR", std::ios::binary);
    for (int entry = 0; entry < 30; ++entry) scores << "ACE, 999 \r\n";
  }

  void WriteConfig(const std::string& text) { std::ofstream(config_) << text; }

  // The game, started through a launcher that adds `environment` to what the pty gives.
  std::unique_ptr<PtyProcess> StartGame(const std::string& environment) {
    const std::filesystem::path launcher = directory_.path() / "launch";
    std::ofstream(launcher) << "#!/bin/sh\n"
                            << "ALSA_CONFIG_PATH='" << config_.string() << "' " << environment
                            << " exec '" << TUMKINS_BINARY << "'\n";
    chmod(launcher.c_str(), 0755);
    PtyOptions options;
    options.directory = directory_.path();
    return std::make_unique<PtyProcess>(launcher.string(), options);
  }

  TemporaryDirectory directory_;
  std::filesystem::path recording_;
  std::filesystem::path config_;
};

// ALSA_CONFIG_PATH and the SSH variables set for the life of a test in this process.
class Environment {
 public:
  Environment(const std::string& config, bool remote) {
    Save("ALSA_CONFIG_PATH");
    setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    for (const char* name : {"SSH_CONNECTION", "SSH_CLIENT", "SSH_TTY"}) {
      Save(name);
      if (remote) setenv(name, "10.0.0.1 22 10.0.0.2 22", 1);
      else unsetenv(name);
    }
  }
  ~Environment() {
    for (auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }

 private:
  void Save(const char* name) {
    const char* value = std::getenv(name);
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

void SleepUntil(double when) {
  const double left = when - SecondsNow();
  if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

TEST_F(SoundTest, OutputPlaysEachToneOnItsStartAndSilenceDropsTheQueue) {
  double closed_in = 0;
  {
    Environment environment(config_.string(), false);
    std::unique_ptr<ToneOutput> output = OpenToneOutput();
    const double t = SecondsNow() + 0.1;  // the same clock as the tone schedule's
    output->Play(440, t, 0.1);
    output->Play(1000, t + 0.1, 0.05);
    output->Play(30000, t + 0.15, 0.05);  // more than the device can sound: silence
    output->Play(0, t + 0.2, 0.05);
    SleepUntil(t + 0.2);  // tones may be sent ahead, or just as they are due
    output->Play(300, t + 0.25, 0.2);
    SleepUntil(t + 0.3);
    output->Silence();  // cuts the 300 Hz tone short on the device
    output->Play(600, t + 0.45, 0.05);
    output->Silence();  // drops the 600 Hz tone before it is due
    SleepUntil(t + 0.6);
    output->Play(700, SecondsNow(), 0.05);  // after a pause, with a lead-in of its own
    SleepUntil(t + 0.7);
    const double closing = SecondsNow();
    output.reset();
    closed_in = SecondsNow() - closing;
  }
  EXPECT_LT(closed_in, 0.3);
  const std::vector<Tone> tones = FindTones(ReadSamples(recording_));
  ASSERT_EQ(tones.size(), 4u) << Describe(tones);
  ExpectTone(tones[0], 440, 0.1);
  ExpectTone(tones[1], 1000, 0.05);
  EXPECT_NEAR(tones[1].begin, tones[0].begin + 0.1, kMillisecond) << Describe(tones);
  ExpectTone(tones[2], 300, 0.2);
  EXPECT_NEAR(tones[2].begin, tones[0].begin + 0.25, kMillisecond) << Describe(tones);
  ExpectTone(tones[3], 700, 0.05);
  // Each run begins with the silence that leads up to it, kToneDelay for a tone sent as
  // it is due, and no silence stands for the pauses between runs.
  EXPECT_GT(tones[0].begin, 0.0);
  const double gap = tones[3].begin - (tones[2].begin + tones[2].length);
  EXPECT_GT(gap, 0.01) << Describe(tones);
  EXPECT_LT(gap, 0.03) << Describe(tones);
}

// The device closed after a rest is taken by another program meanwhile: the tones asked
// for while it cannot be had are lost, and those after it is free again sound.
TEST_F(SoundTest, OutputSoundsAgainOnceADeviceThatWasBusyIsFree) {
  // clang-format off
  const std::string recording = "pcm.!default {\n  type file\n  slave.pcm { type null }\n"
                                "  file \"" + recording_.string() + "\"\n  format \"raw\"\n"
                                "  truncate false\n}\n";
  // clang-format on
  // ALSA reads its configuration again when the file's inode or second of change differs.
  auto replace_config = [&](const std::string& text) {
    const std::filesystem::path next = config_.string() + ".next";
    std::ofstream(next) << text;
    std::filesystem::rename(next, config_);
  };
  {
    Environment environment(config_.string(), false);
    std::unique_ptr<ToneOutput> output = OpenToneOutput();
    output->Play(440, SecondsNow(), 0.05);
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));          // played, and at rest
    replace_config("pcm.!default { type plug slave.pcm \"nowhere\" }\n");  // cannot be opened
    output->Play(1000, SecondsNow(), 0.05);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    replace_config(recording);
    output->Play(700, SecondsNow(), 0.05);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  const std::vector<Tone> tones = FindTones(ReadSamples(recording_));
  ASSERT_EQ(tones.size(), 2u) << Describe(tones);
  ExpectTone(tones[0], 440, 0.05);
  ExpectTone(tones[1], 700, 0.05);
}

// A device that takes long to open, as a sound server may: ALSA's file plugin writing
// into a pipe, which opens only once its reader has. The tone that opens the device
// again after a rest sounds whole, if late, and the one that follows it follows on.
TEST_F(SoundTest, ToneThatWaitsForTheDeviceToOpenSoundsWhole) {
  const std::filesystem::path pipe = directory_.path() / "slow-to-open";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // clang-format off
  WriteConfig("pcm.!default {\n  type file\n  slave.pcm { type null }\n"
              "  file \"" + pipe.string() + "\"\n  format \"raw\"\n}\n");
  // clang-format on
  std::string bytes;
  auto read_once = [&] {  // from the device's opening to its closing
    const int fd = open(pipe.c_str(), O_RDONLY);
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, size_t(n));
    close(fd);
  };
  {
    Environment environment(config_.string(), false);
    std::thread opened_at_start(read_once);
    std::unique_ptr<ToneOutput> output = OpenToneOutput();
    opened_at_start.join();  // closed after its rest
    bytes.clear();
    const double t = SecondsNow();
    output->Play(440, t, 0.1);
    output->Play(1000, t + 0.1, 0.05);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the device opens late
    std::thread reader(read_once);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    output.reset();
    reader.join();
  }
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  const std::vector<Tone> tones = FindTones(samples);
  ASSERT_EQ(tones.size(), 2u) << Describe(tones);
  ExpectTone(tones[0], 440, 0.1);
  ExpectTone(tones[1], 1000, 0.05);
  EXPECT_NEAR(tones[1].begin, tones[0].begin + 0.1, kMillisecond) << Describe(tones);
}

TEST_F(SoundTest, OutputIsSilentInARemoteSession) {
  {
    Environment environment(config_.string(), true);
    std::unique_ptr<ToneOutput> output = OpenToneOutput();
    output->Play(440, SecondsNow(), 0.05);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  EXPECT_FALSE(std::filesystem::exists(recording_)) << "the device was opened";
}

TEST_F(SoundTest, OutputWithoutADeviceIsQuietAndQuick) {
  WriteConfig("pcm.!default { type plug slave.pcm \"nowhere\" }\n");  // no such device
  // What the process writes on stderr meanwhile goes to a pipe; a child process keeps
  // the test's own stderr out of it.
  int errors[2];
  ASSERT_EQ(pipe(errors), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(errors[1], 2);
    Environment environment(config_.string(), false);
    const double opened = SecondsNow();
    {
      std::unique_ptr<ToneOutput> output = OpenToneOutput();
      if (SecondsNow() - opened > 0.05) _exit(3);
      output->Play(440, SecondsNow(), 0.05);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      output->Silence();
    }
    _exit(SecondsNow() - opened < 0.5 ? 0 : 4);
  }
  close(errors[1]);
  std::string written;
  char buffer[256];
  for (ssize_t n; (n = read(errors[0], buffer, sizeof buffer)) > 0;)
    written.append(buffer, size_t(n));
  close(errors[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "3: the output took long to open, 4: long to close";
  EXPECT_EQ(written, "");
}

bool ShowsText(const Emulator& screen, int row, int column, std::string_view text) {
  return screen.Text(row, column, int(text.size())) == text;
}

// A short game at level 0: a few steps to the right, then a turn back into the snake's
// own body, the game-over tones, "n" at the play-again question, the hall of fame, the end.
TEST_F(SoundTest, AGameSoundsItsStepAndGameOverTones) {
  std::unique_ptr<PtyProcess> game = StartGame("");
  Emulator& screen = game->screen();
  constexpr double kWait = 5;
  ASSERT_TRUE(
      game->PumpUntil([&] { return ShowsText(screen, 18, 19, "Do you want playing"); }, kWait))
      << screen.Dump();
  game->Type("n");
  ASSERT_TRUE(
      game->PumpUntil([&] { return ShowsText(screen, 15, 27, "Enter desired level"); }, kWait))
      << screen.Dump();
  game->Type("0");
  ASSERT_TRUE(game->PumpUntil(
      [&] { return screen.Row(24).find("Eggs Eaten") != std::string::npos; }, kWait))
      << screen.Dump();
  // Steps last 0.83 s at level 0: the turn comes in the third step.
  game->PumpUntil([] { return false; }, 1.9);
  game->Type("\x1b[D");
  ASSERT_TRUE(
      game->PumpUntil([&] { return ShowsText(screen, 23, 31, "Play Again? (Y/N): "); }, kWait))
      << screen.Dump();
  // The low tone sounds on while the question waits; ending the game would cut it short.
  game->PumpUntil([] { return false; }, kLowLength + 0.3);
  game->Type("n");
  const std::optional<int> status = game->WaitForExit(kWait);
  ASSERT_TRUE(status.has_value()) << screen.Dump();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);

  const std::vector<Tone> tones = FindTones(ReadSamples(recording_));
  ASSERT_GE(tones.size(), 3u) << Describe(tones);
  const size_t high = tones.size() - 2;
  // Step tones, and the three egg tones wherever an egg happened to lie in the way.
  size_t steps = 0;
  for (size_t i = 0; i < high; ++i) {
    SCOPED_TRACE(Describe(tones));
    if (std::abs(tones[i].frequency - 300) < 3 && i + 2 < high) {
      ExpectTone(tones[i], 300, kStepLength);
      ExpectTone(tones[i + 1], 200, kStepLength);
      ExpectTone(tones[i + 2], 220, kStepLength);
      i += 2;
      continue;
    }
    ExpectTone(tones[i], 48, kStepLength);  // speed 4 x 12 Hz
    ++steps;
  }
  EXPECT_GE(steps, 2u) << Describe(tones);
  // The game-over pair follows the last step tone without a gap.
  ExpectTone(tones[high], 500, kHighLength);
  ExpectTone(tones[high + 1], 50, kLowLength);
  if (high > 0) {
    EXPECT_NEAR(tones[high].begin, tones[high - 1].begin + tones[high - 1].length, kMillisecond);
  }
  EXPECT_NEAR(tones[high + 1].begin, tones[high].begin + tones[high].length, kMillisecond);
}

// "n" soon after the play-again question: the program ends while the low tone sounds,
// at once (the cut itself happens on the device, after the tone was handed over whole).
TEST_F(SoundTest, TheEndOfTheProgramDoesNotWaitForTheSoundingTone) {
  std::unique_ptr<PtyProcess> game = StartGame("");
  Emulator& screen = game->screen();
  ASSERT_TRUE(game->PumpUntil([&] { return ShowsText(screen, 18, 19, "Do you want playing"); }, 5))
      << screen.Dump();
  game->Type("n");
  ASSERT_TRUE(game->PumpUntil([&] { return ShowsText(screen, 15, 27, "Enter desired level"); }, 5))
      << screen.Dump();
  game->Type("0");
  ASSERT_TRUE(
      game->PumpUntil([&] { return screen.Row(24).find("Eggs Eaten") != std::string::npos; }, 5))
      << screen.Dump();
  game->Type("\x1b[D");  // back into the body: over on the first step
  ASSERT_TRUE(game->PumpUntil([&] { return ShowsText(screen, 23, 31, "Play Again? (Y/N): "); }, 5))
      << screen.Dump();
  game->PumpUntil([] { return false; }, 0.3);
  game->Type("n");
  const double ending = SecondsNow();
  ASSERT_TRUE(game->WaitForExit(5).has_value()) << screen.Dump();
  EXPECT_LT(SecondsNow() - ending, 0.3);

  const std::vector<Tone> tones = FindTones(ReadSamples(recording_));
  ASSERT_GE(tones.size(), 2u) << Describe(tones);
  ExpectTone(tones[tones.size() - 2], 500, kHighLength);
  ExpectTone(tones.back(), 50, kLowLength);
}

// A device that never answers: ALSA's file plugin opening a pipe that nobody reads.
TEST_F(SoundTest, AGameWithAFrozenDeviceStartsAndEndsWithoutDelay) {
  const std::filesystem::path pipe = directory_.path() / "nobody-reads";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // clang-format off
  WriteConfig("pcm.!default {\n  type file\n  slave.pcm { type null }\n"
              "  file \"" + pipe.string() + "\"\n  format \"raw\"\n}\n");
  // clang-format on
  std::unique_ptr<PtyProcess> game = StartGame("");
  Emulator& screen = game->screen();
  ASSERT_TRUE(game->PumpUntil([&] { return ShowsText(screen, 18, 19, "Do you want playing"); }, 2))
      << screen.Dump();
  game->Type("\x1b");
  const double ending = SecondsNow();
  ASSERT_TRUE(game->WaitForExit(5).has_value()) << "hangs at the end";
  EXPECT_LT(SecondsNow() - ending, 1.0);
}

// The processes `pid` has started that have ended but were not reaped.
std::vector<pid_t> Zombies(pid_t pid) {
  std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                         "/children");
  std::vector<pid_t> zombies;
  for (pid_t child; children >> child;) {
    std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
    const std::string text{std::istreambuf_iterator<char>(stat), std::istreambuf_iterator<char>()};
    const size_t name_end = text.rfind(')');
    if (name_end != std::string::npos && text.compare(name_end + 1, 3, " Z ") == 0)
      zombies.push_back(child);
  }
  return zombies;
}

TEST_F(SoundTest, APlayerThatFindsNoDeviceIsReapedAtOnce) {
  WriteConfig("pcm.!default { type plug slave.pcm \"nowhere\" }\n");  // no such device
  std::unique_ptr<PtyProcess> game = StartGame("");
  Emulator& screen = game->screen();
  ASSERT_TRUE(game->PumpUntil([&] { return ShowsText(screen, 18, 19, "Do you want playing"); }, 5))
      << screen.Dump();
  game->PumpUntil([] { return false; }, 0.5);  // long enough for the player to give up
  EXPECT_TRUE(Zombies(game->pid()).empty()) << "the player that ended is left a zombie";
  game->Type("\x1b");
  ASSERT_TRUE(game->WaitForExit(5).has_value());
}

TEST_F(SoundTest, AGameInARemoteSessionOpensNoDevice) {
  std::unique_ptr<PtyProcess> game = StartGame("SSH_CONNECTION='10.0.0.1 50000 10.0.0.2 22'");
  Emulator& screen = game->screen();
  ASSERT_TRUE(game->PumpUntil([&] { return ShowsText(screen, 18, 19, "Do you want playing"); }, 5))
      << screen.Dump();
  game->Type("\x1b");
  ASSERT_TRUE(game->WaitForExit(5).has_value());
  EXPECT_FALSE(std::filesystem::exists(recording_));
}

TEST_F(SoundTest, AGameWithABrokenSoundSetUpShowsNothingOfIt) {
  WriteConfig("pcm.!default { type file slave.pcm \"nowhere\" }\nthis is not a configuration {\n");
  std::unique_ptr<PtyProcess> game = StartGame("");
  Emulator& screen = game->screen();
  ASSERT_TRUE(game->PumpUntil([&] { return ShowsText(screen, 18, 19, "Do you want playing"); }, 5))
      << screen.Dump();
  game->PumpUntil([] { return false; }, 0.3);
  game->Type("\x1b");
  ASSERT_TRUE(game->WaitForExit(5).has_value());
  EXPECT_EQ(game->output().find("ALSA"), std::string::npos) << game->output();
  EXPECT_EQ(game->output().find("conf"), std::string::npos) << game->output();
}

}  // namespace
}  // namespace tumkins::e2e
