// Helper of the comparison scripts in bench/:
//   bench_tool noise SIZE SEED       pseudo-random bytes on standard output
//   bench_tool records SIZE SEED     structured binary records (tables, offsets)
//   bench_tool wrap METHOD RAW ORIGINAL NAME
//                                    an LHA level-0 archive of one member whose
//                                    data is the raw stream, on standard output
//   bench_tool time IN OUT PROGRAM [ARG...]
//                                    runs PROGRAM with standard input from IN and
//                                    output to OUT, and prints its wall time and
//                                    CPU time (user + system) in seconds to the
//                                    microsecond, its peak memory in KiB and its
//                                    exit code

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "support/lha_level0.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "bench_tool: cannot open " << path << "\n";
    std::exit(1);
  }
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const Bytes& data) { std::fwrite(data.data(), 1, data.size(), stdout); }

void PutLe(Bytes& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

int Time(const char* in, const char* out, char** program) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) {
    std::perror("bench_tool: fork");
    return 1;
  }
  if (child == 0) {
    const int input = open(in, O_RDONLY);
    const int output = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (input < 0 || output < 0 || dup2(input, 0) < 0 || dup2(output, 1) < 0) _exit(126);
    close(input);
    close(output);
    execvp(program[0], program);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) < 0) {
    std::perror("bench_tool: wait4");
    return 1;
  }
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::printf("%.6f %.6f %ld %d\n", wall.count(), Seconds(usage.ru_utime) + Seconds(usage.ru_stime), usage.ru_maxrss,
              code);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string verb = argc > 1 ? argv[1] : "";
  if ((verb == "noise" || verb == "records") && argc == 4) {
    const size_t size = std::strtoull(argv[2], nullptr, 10);
    std::mt19937 random(static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)));
    Bytes out;
    out.reserve(size);
    if (verb == "noise") {
      while (out.size() < size) out.push_back(static_cast<uint8_t>(random()));
    } else {
      for (uint32_t i = 0; out.size() < size; ++i) {
        const auto next = [&random] { return static_cast<uint32_t>(random()); };
        const uint32_t record[4] = {i, 0x00401000u + 16 * (next() % 512), next() % 300, i % 7 ? 0u : next()};
        for (uint32_t v : record) PutLe(out, v, 4);
      }
      out.resize(size);
    }
    Write(out);
    return 0;
  }
  if (verb == "wrap" && argc == 6) {
    Write(wux::test::WrapLhaLevel0(argv[2], ReadFile(argv[3]), ReadFile(argv[4]), argv[5]));
    return 0;
  }
  if (verb == "time" && argc >= 5) return Time(argv[2], argv[3], argv + 4);
  std::cerr << "usage: bench_tool noise|records SIZE SEED | wrap METHOD RAW ORIGINAL NAME | time IN OUT PROGRAM "
               "[ARG...]\n";
  return 2;
}
