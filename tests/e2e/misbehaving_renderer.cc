// A render process that misbehaves the way a compromised one would: it
// speaks the channel until the host loads a page, then sends a frame the host
// cannot read and stays running. It writes its pid to misbehaving.pid in its
// current directory, so a test can tell whether it was ended.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "cefsim/channel/channel.h"

namespace channel = cefsim::channel;

namespace {

bool ReadAll(int fd, void* data, size_t size) {
  auto* bytes = static_cast<uint8_t*>(data);
  while (size > 0) {
    const ssize_t got = read(fd, bytes, size);
    if (got <= 0)
      return false;
    bytes += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put <= 0)
      return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

bool Send(int fd, const channel::RendererFrame& frame) {
  std::string bytes;
  std::string error;
  return channel::EncodeRendererFrame(frame, &bytes, &error) &&
         WriteAll(fd, bytes);
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::string prefix =
      "--" + std::string(channel::kChannelFdSwitch) + "=";
  int fd = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.compare(0, prefix.size(), prefix) == 0)
      fd = std::atoi(argument.c_str() + prefix.size());
  }
  if (fd < 0)
    return 5;
  std::ofstream("misbehaving.pid") << getpid() << "\n";
  if (!Send(fd, channel::Hello()))
    return 3;
  for (;;) {
    uint8_t header[channel::kHeaderSize];
    if (!ReadAll(fd, header, sizeof(header)))
      return 3;
    std::vector<uint8_t> payload(channel::PayloadSize(header));
    if (!ReadAll(fd, payload.data(), payload.size()))
      return 3;
    channel::HostFrame frame;
    std::string error;
    if (channel::DecodeHostFrame(payload.data(), payload.size(), &frame,
                                 &error) != channel::DecodeStatus::kDecoded) {
      return 4;
    }
    const auto* request = std::get_if<channel::Request>(&frame);
    if (!request)
      continue;  // The host's hello.
    if (const auto* create =
            std::get_if<channel::CreateBrowser>(&request->body)) {
      channel::BrowserCreated created;
      created.browser_id = 1;
      for (int32_t id = 1; id <= create->subframe_count + 1; ++id)
        created.frames.push_back({id, u""});
      if (!Send(fd, channel::Reply{request->id, created}))
        return 3;
      continue;
    }
    if (std::holds_alternative<channel::LoadPage>(request->body)) {
      // A frame of a type no renderer sends, then nothing more.
      const uint8_t bogus[] = {1, 0, 0, 0, 0xEE};
      WriteAll(fd, std::string(bogus, bogus + sizeof(bogus)));
      for (;;)
        pause();
    }
    if (!Send(fd, channel::Reply{request->id, channel::Done()}))
      return 3;
  }
}
