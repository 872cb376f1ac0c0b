// The token, Host and Origin checks of every request.
#include "AccessGuard.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace studio {

namespace {

// Compares all of both strings whatever they hold, so the time taken tells nothing of how
// much of a guessed token was right.
bool sameSecret(const std::string& a, const std::string& b) {
  unsigned char diff = a.size() == b.size() ? 0 : 1;
  for (std::size_t i = 0; i < a.size(); ++i) {
    diff |= static_cast<unsigned char>(a[i] ^ (i < b.size() ? b[i] : 0));
  }
  return diff == 0;
}

}  // namespace

AccessGuard::AccessGuard(std::string token, int port) : token_(std::move(token)), port_(port) {}

bool AccessGuard::ownHost(const std::string& host) const {
  const std::string port = ":" + std::to_string(port_);
  return host == "127.0.0.1" + port || host == "localhost" + port;
}

bool AccessGuard::ownOrigin(const std::string& origin) const {
  return origin.starts_with("http://") && ownHost(origin.substr(7));
}

std::optional<std::string> AccessGuard::refusal(const RequestOrigin& request) const {
  if (!request.host || !ownHost(*request.host)) {
    return "the Host header '" + request.host.value_or("") +
           "' is not 127.0.0.1:" + std::to_string(port_) + " or localhost:" + std::to_string(port_);
  }
  if (request.origin && !ownOrigin(*request.origin)) {
    return "requests from '" + *request.origin + "' are not accepted";
  }
  if (!request.token) return "no token: open the address 'dotscreen studio' printed";
  if (!sameSecret(*request.token, token_)) {
    return "wrong token: open the address 'dotscreen studio' printed";
  }
  return std::nullopt;
}

std::string AccessGuard::randomToken() {
  std::array<unsigned char, 32> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("cannot read the system's random source: ") +
                               std::strerror(errno));
    }
    filled += static_cast<std::size_t>(got);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (unsigned char b : bytes) {
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  return text;
}

}  // namespace studio
