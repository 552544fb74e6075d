// wux codec encode|decode: runs one raw codec stream from standard input to
// standard output, for debugging streams and for benchmarks. Decoding fails
// when the stream needs more input than there is, and warns of input left
// after the stream's end.

#include <cstdio>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/wux/command.h"
#include "codecs/codec_driver.h"
#include "platform/exceptions.h"

namespace wux::app {
namespace {

// A forward-only stream over a C stdio file (standard input or output),
// binary-safe; reads return short only at the end of the input. The file
// gets a buffer of 256 KiB (it must outlive the stream: the C library
// flushes standard output at exit), so that the driver's 8 KiB pieces do
// not each cost a system call.
class StdioStream final : public Stream {
public:
  static constexpr size_t kBufferSize = size_t{256} << 10;
  StdioStream(std::FILE* file, const char* name, char (&buffer)[kBufferSize]) : file_(file), name_(name) {
    std::setvbuf(file_, buffer, _IOFBF, kBufferSize);
  }

  int32_t Read(void* buffer, int32_t count) override {
    if (count <= 0) return 0;
    const size_t n = std::fread(buffer, 1, static_cast<size_t>(count), file_);
    if (n < static_cast<size_t>(count) && std::ferror(file_)) throw Utf8Error<EReadError>("Cannot read " + name_);
    position_ += static_cast<int64_t>(n);
    return static_cast<int32_t>(n);
  }
  int32_t Write(const void* buffer, int32_t count) override {
    if (count <= 0) return 0;
    const size_t n = std::fwrite(buffer, 1, static_cast<size_t>(count), file_);
    position_ += static_cast<int64_t>(n);
    return static_cast<int32_t>(n);
  }
  int64_t Seek(int64_t offset, SeekOrigin origin) override {
    if (offset == 0 && origin == SeekOrigin::Current) return position_;
    throw Utf8Error<EStreamError>(name_ + " cannot seek");
  }
  void Flush() {
    if (std::fflush(file_) != 0) throw EWriteError(DescribeWriteFailure());
  }

protected:
  std::string DescribeWriteFailure() override { return "Cannot write " + name_; }

private:
  std::FILE* file_;
  std::string name_;
  int64_t position_ = 0;
};

struct CodecOptions {
  std::string method;
  int32_t key = 0;
  std::optional<int32_t> size;
  std::optional<int32_t> budget;
  bool locked = false;
  bool checksum = false;
};

const std::map<std::string, TCompressionMethod> kMethods = {
    {"lh5", TCompressionMethod::coLZH5}, {"lh1", TCompressionMethod::coLZH}, {"rle", TCompressionMethod::coRLE}};

int Run(const CodecOptions& options, bool expanding) {
  const TCompressionMethod method = kMethods.at(options.method);
  if (expanding && method != TCompressionMethod::coRLE && !options.size) {
    std::cerr << "wux codec decode: --size (the expanded size) is needed for --method " << options.method << "\n";
    return kExitUsage;
  }
  static char inBuffer[StdioStream::kBufferSize];
  static char outBuffer[StdioStream::kBufferSize];
  StdioStream in(stdin, "standard input", inBuffer);
  StdioStream out(stdout, "standard output", outBuffer);
  // The input is read to its end; its size is not known beforehand.
  constexpr int32_t kUnbounded = std::numeric_limits<int32_t>::max();
  CodecSettings settings;
  settings.Key = options.key;
  // Without --budget the encoder writes the whole stream, however large.
  settings.Reserve = expanding ? 0 : kUnbounded - options.budget.value_or(kUnbounded);
  int32_t checksum = 0;
  StreamUse use;
  ProcessStream(settings, out, in, kUnbounded, options.size.value_or(0), method, checksum, expanding, options.locked,
                &use);
  out.Flush();
  if (options.checksum) std::cerr << "checksum: " << static_cast<uint32_t>(checksum) << "\n";
  if (!expanding) return kExitOk;
  // The decoder went on with zero bits where the input had none: what it
  // wrote is not the stream's.
  if (use.ReadPastEnd() > 0) throw Exception(InputEndedMessage(use));
  // Input after the stream's last byte: read to its end to count it.
  uint8_t rest[8192];
  while (in.Read(rest, sizeof rest) > 0) {}
  if (const int64_t unused = in.Position() - use.Consumed; unused > 0)
    std::cerr << "wux codec decode: warning: " << unused << (unused == 1 ? " byte" : " bytes")
              << " of input left after the end of the stream\n";
  return kExitOk;
}

CLI::Option* AddMethod(CLI::App* command, CodecOptions& options) {
  return command->add_option("-m,--method", options.method, "Codec: lh5 (LZH5), lh1 (LZH adaptive) or rle")
      ->required()
      ->check(CLI::IsMember({"lh5", "lh1", "rle"}));
}

}  // namespace

void RegisterCodecCommand(CLI::App& app, ToolContext& context) {
  auto* codec = app.add_subcommand("codec", "Encode or decode one raw codec stream, standard input to standard output");
  codec->require_subcommand(1, 1);

  auto encodeOptions = std::make_shared<CodecOptions>();
  auto* encode = codec->add_subcommand("encode", "Compress standard input to standard output");
  AddMethod(encode, *encodeOptions);
  encode->add_option("--key", encodeOptions->key, "Lock the compressed bytes with this key (0: none)");
  encode
      ->add_option("--budget", encodeOptions->budget,
                   "Fail with \"Could not compress data\" when the output would pass N bytes")
      ->check(CLI::NonNegativeNumber);
  encode->add_flag("--checksum", encodeOptions->checksum, "Print the byte sum of the input on standard error");
  context.Add(encode, [encodeOptions] { return Run(*encodeOptions, false); });

  auto decodeOptions = std::make_shared<CodecOptions>();
  auto* decode = codec->add_subcommand("decode", "Expand standard input to standard output");
  AddMethod(decode, *decodeOptions);
  decode
      ->add_option("--size", decodeOptions->size,
                   "Expanded size in bytes (needed by lh5 and lh1, which write exactly that many; rle decodes all its "
                   "input)")
      ->check(CLI::NonNegativeNumber);
  decode->add_option("--key", decodeOptions->key, "Key of locked input (0: none)");
  decode->add_flag("--locked", decodeOptions->locked, "The input's bytes are locked with --key");
  decode->add_flag("--checksum", decodeOptions->checksum, "Print the byte sum of the output on standard error");
  context.Add(decode, [decodeOptions] { return Run(*decodeOptions, true); });
}

}  // namespace wux::app
