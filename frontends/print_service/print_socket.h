#pragma once
// The local socket between `zol print` and a running desktop. It lies in the user's runtime
// folder ($XDG_RUNTIME_DIR), or else in a folder /tmp/zol-UID that only the user may enter.
// Neither side trusts the other blindly: the desktop closes connections from other users,
// and the client talks only through a folder that is the user's own and private, to a socket
// file of the user's, to a server that runs as the user (SO_PEERCRED), so that another user
// who created /tmp/zol-UID first can neither read a request nor forge an answer.
#include <sys/un.h>

#include <filesystem>
#include <string>

#include "host/host_fd.h"

namespace print_service {

// The socket of the user's desktop, or of the desktop started with --instance NAME.
std::filesystem::path default_socket_path(const std::string& instance = "");
// The desktop's side: creates the socket's folder when it is missing, and checks that it
// belongs to the user and is private (mode 0700); an error text or "".
std::string prepare_socket_folder(const std::filesystem::path& socket);
// The client's side: the folder and the socket file must be the user's own, the folder a real
// folder (not a link) that no other user may write or enter; an error text or "".
std::string check_socket_owner(const std::filesystem::path& socket);

bool socket_address(const std::filesystem::path& path, sockaddr_un& address);
// The process on the other end of a connected socket runs as another user (or cannot be told).
bool peer_is_other_user(int fd);

// The socket's ends: file descriptors closed with their owner.
using Fd = host::HostFd;

}  // namespace print_service
