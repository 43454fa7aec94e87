// The tone player's cost: how long the game waits to start and to end it, and the CPU it
// uses while silent (goal: none) and while the fastest step tones sound (goal: a small
// fraction of a core). ALSA's default device is its file plugin over a null device, so that this
// runs without a sound card; a real device adds its own cost in its server, not here.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "console/sound/tone_output.h"

namespace {

double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void SleepUntil(double when) {
  const double left = when - Now();
  if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

pid_t OnlyChild() {
  std::ifstream file("/proc/self/task/" + std::to_string(getpid()) + "/children");
  pid_t child = -1;
  file >> child;
  return child;
}

// Seconds on a CPU so far, from the scheduler's count.
double CpuSeconds(pid_t pid) {
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  double nanoseconds = 0;
  schedstat >> nanoseconds;
  return nanoseconds * 1e-9;
}

long Wakeups(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
  }
  return -1;
}

}  // namespace

int main() {
  if (!dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
    std::printf("sound_player needs libasound.so.2\n");
    return 0;
  }
  char pattern[] = "/tmp/tumkins-sound-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const std::filesystem::path directory = pattern;
  const std::filesystem::path config = directory / "asound.conf";
  std::ofstream(config) << "pcm.!default { type file slave.pcm { type null } file \""
                        << (directory / "tones.raw").string() << "\" format \"raw\" }\n";
  setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
  for (const char* name : {"SSH_CONNECTION", "SSH_CLIENT", "SSH_TTY"}) unsetenv(name);

  const double opening = Now();
  std::unique_ptr<tumkins::ToneOutput> output = tumkins::OpenToneOutput();
  std::printf("OpenToneOutput returned after %.3f ms\n", (Now() - opening) * 1e3);
  const pid_t player = OnlyChild();
  if (player <= 0) {
    std::printf("no tone player process\n");
    return 1;
  }
  // The device opens and, with no tone to play, is closed after a rest.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));

  constexpr double kSpan = 5;
  double cpu = CpuSeconds(player);
  long wakeups = Wakeups(player);
  double start = Now();
  SleepUntil(start + kSpan);
  std::printf("silent for %.0f s: %.3f %% of a core, %.0f wake-ups/s\n", kSpan,
              100 * (CpuSeconds(player) - cpu) / kSpan, double(Wakeups(player) - wakeups) / kSpan);

  // Expert's top speed: a 56.6 ms step tone every 0.1 s.
  cpu = CpuSeconds(player);
  wakeups = Wakeups(player);
  start = Now();
  for (double step = start; step < start + kSpan; step += 0.1) {
    SleepUntil(step);
    output->Play(180, Now(), 33 * 2048.0 / 1193180.0);
  }
  SleepUntil(start + kSpan);
  std::printf("a step tone every 0.1 s for %.0f s: %.3f %% of a core, %.0f wake-ups/s\n", kSpan,
              100 * (CpuSeconds(player) - cpu) / kSpan, double(Wakeups(player) - wakeups) / kSpan);

  const double closing = Now();
  output.reset();
  std::printf("closing took %.3f ms\n", (Now() - closing) * 1e3);
  std::filesystem::remove_all(directory);
  return 0;
}
