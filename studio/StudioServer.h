// The studio's HTTP server: bound to the loopback address, every request checked by the
// session's AccessGuard before any route sees it.
#pragma once

#include <httplib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "AccessGuard.h"
#include "JsonDocument.h"

namespace studio {

using Request = httplib::Request;
using Response = httplib::Response;
using Handler = std::function<void(const Request&, Response&)>;

// Routes are added before run(). A handler's failures become replies: a frontend::UserError
// 400 with its message, anything else 500; {"error": MESSAGE} in both cases.
class StudioServer {
 public:
  // Binds 127.0.0.1:port, or a free port when port is 0. Throws UserError (exit 1) when the
  // port cannot be bound.
  explicit StudioServer(int port);
  ~StudioServer();
  StudioServer(const StudioServer&) = delete;
  StudioServer& operator=(const StudioServer&) = delete;

  int port() const { return guard_.port(); }
  const std::string& token() const { return guard_.token(); }
  // The address to open: http://127.0.0.1:PORT/?token=TOKEN
  std::string address() const;

  StudioServer& get(const std::string& pattern, Handler handler);
  StudioServer& post(const std::string& pattern, Handler handler);

  // Serves on a thread pool until `stop` becomes true (polled a few times a second), then
  // calls `stopping` (to cut long work short) and lets the requests in progress finish.
  void run(const std::atomic<bool>& stop, const std::function<void()>& stopping);

 private:
  Handler guarded(Handler handler) const;

  httplib::Server http_;
  AccessGuard guard_;
};

// The request body as JSON; a UserError (400) saying where it is malformed.
frontend::Json requestJson(const Request& request);
void replyJson(Response& response, const frontend::Json& body, int status = 200);

}  // namespace studio
