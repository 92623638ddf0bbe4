#pragma once
// A classroom client over loopback as the component's peers are: it speaks
// the framed protocol (a 28-byte "HEAD" header, then the text and its NUL),
// registers a name and reads the server's texts.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace hubcast::testing {

class ClassroomClient {
  public:
    // Connects from `source` (another loopback address stands for another
    // machine); a classroom client registers that address as its name.
    explicit ClassroomClient(int port, const std::string& source = "127.0.0.1");
    ~ClassroomClient();
    ClassroomClient(const ClassroomClient&) = delete;
    ClassroomClient& operator=(const ClassroomClient&) = delete;

    bool connected() const { return fd_ >= 0; }
    // One text frame; the text goes as it stands (callers convert to the code page).
    bool SendText(std::string_view text);
    bool Register(std::string_view name) {
        return SendText("****CLIENTIPIS****," + std::string(name));
    }
    // The text of the next frame; nullopt on time-out or end.
    std::optional<std::string> ReadText(
        std::chrono::milliseconds timeout = std::chrono::seconds(5));
    void Close();

  private:
    bool Fill(std::size_t count, std::chrono::steady_clock::time_point deadline);

    int fd_ = -1;
    std::string buffer_;
};

}  // namespace hubcast::testing
