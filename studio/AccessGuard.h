// Who may talk to the studio: the page that holds the session's token, served from the
// loopback address the server is bound to.
#pragma once

#include <optional>
#include <string>

namespace studio {

// A request as the guard sees it: the token it carries (from the query or the header) and
// its Host and Origin headers, each absent when the request has none.
struct RequestOrigin {
  std::optional<std::string> token;
  std::optional<std::string> host;
  std::optional<std::string> origin;
};

// Every request must carry the session's token, name the server's own address as its Host
// (127.0.0.1:PORT or localhost:PORT: a DNS name rebound to the loopback address arrives with a
// foreign Host) and, when it has an Origin, come from that address too, so no other site the
// browser shows can drive the studio.
class AccessGuard {
 public:
  AccessGuard(std::string token, int port);

  const std::string& token() const { return token_; }
  int port() const { return port_; }

  // Nothing when the request may pass, else the reason it is refused.
  std::optional<std::string> refusal(const RequestOrigin& request) const;

  // 32 bytes from the kernel's random source, in hex. Throws std::runtime_error when the
  // source fails.
  static std::string randomToken();

 private:
  bool ownHost(const std::string& host) const;
  bool ownOrigin(const std::string& origin) const;

  std::string token_;
  int port_;
};

}  // namespace studio
