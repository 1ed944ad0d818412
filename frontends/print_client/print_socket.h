#pragma once
// The local socket between `zol print` and a running desktop. It lies in the user's runtime
// folder ($XDG_RUNTIME_DIR), or else in a folder /tmp/zol-UID that only the user may enter;
// the desktop also checks that whoever connects runs as the same user. One request a
// connection: the client writes its fields and closes its side, the desktop answers one line,
// "OK <DOS path>" or "ERROR <text>".
#include <filesystem>
#include <string>
#include <vector>

namespace print_client {

std::filesystem::path default_socket_path();
// Creates the socket's folder when it is the /tmp fallback, and checks that it belongs to the
// user and is private (mode 0700); an error text or "".
std::string prepare_socket_folder(const std::filesystem::path& socket);

// A file descriptor, closed with its owner.
class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(other.release()) {}
    Fd& operator=(Fd&& other) noexcept;
    ~Fd();
    int get() const { return fd_; }
    int release();
    explicit operator bool() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// What the client asks for, as the user typed it.
struct PrintArgs {
    std::string file;
    std::string cwd;  // the client's working folder, for host paths
    int printer = 0;
    int copies = 1;
    bool raw = false;
    bool delete_after = false;
};

std::string encode(const PrintArgs& args);
// False when the bytes are not a request of this version.
bool decode(const std::string& bytes, PrintArgs& args);

}  // namespace print_client
