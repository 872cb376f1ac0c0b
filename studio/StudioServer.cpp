// Binding, the access check and the failure replies of every route.
#include "StudioServer.h"

#include <chrono>
#include <thread>

#include "HostError.h"
#include "UserError.h"

namespace studio {

namespace {

constexpr const char* kLoopback = "127.0.0.1";

std::optional<std::string> headerOf(const Request& request, const char* name) {
  if (!request.has_header(name)) return std::nullopt;
  return request.get_header_value(name);
}

RequestOrigin originOf(const Request& request) {
  RequestOrigin seen;
  seen.host = headerOf(request, "Host");
  seen.origin = headerOf(request, "Origin");
  seen.token = headerOf(request, "X-Dotscreen-Token");
  if (!seen.token && request.has_param("token")) seen.token = request.get_param_value("token");
  return seen;
}

int bindPort(httplib::Server& http, int port) {
  if (port == 0) {
    const int bound = http.bind_to_any_port(kLoopback);
    if (bound > 0) return bound;
    throw frontend::failure("cannot bind a free port on 127.0.0.1");
  }
  if (!http.bind_to_port(kLoopback, port)) {
    throw frontend::failure("cannot bind 127.0.0.1:" + std::to_string(port) +
                            " (in use? give another --port, or leave it out for a free one)");
  }
  return port;
}

}  // namespace

StudioServer::StudioServer(int port) : guard_(AccessGuard::randomToken(), bindPort(http_, port)) {
  // A stop waits for idle kept-alive connections to time out: keep that short.
  http_.set_keep_alive_timeout(1);
  // Replies go out as written: a preview's headers must not wait for an acknowledgement.
  http_.set_tcp_nodelay(true);
  // Refusals are decided before routing, so an unknown path tells a stranger nothing either.
  http_.set_pre_routing_handler([this](const Request& request, Response& response) {
    if (const auto why = guard_.refusal(originOf(request))) {
      replyJson(response, {{"error", *why}}, 403);
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
}

StudioServer::~StudioServer() = default;

std::string StudioServer::address() const {
  return "http://" + std::string(kLoopback) + ":" + std::to_string(port()) + "/?token=" + token();
}

Handler StudioServer::guarded(Handler handler) const {
  return [handler = std::move(handler)](const Request& request, Response& response) {
    try {
      handler(request, response);
    } catch (const frontend::UserError& e) {
      replyJson(response, {{"error", e.what()}}, 400);
    } catch (const pfhost::HostError& e) {
      replyJson(response, {{"error", e.what()}}, 500);
    } catch (const std::exception& e) {
      replyJson(response, {{"error", e.what()}}, 500);
    }
  };
}

StudioServer& StudioServer::get(const std::string& pattern, Handler handler) {
  http_.Get(pattern, guarded(std::move(handler)));
  return *this;
}

StudioServer& StudioServer::post(const std::string& pattern, Handler handler) {
  http_.Post(pattern, guarded(std::move(handler)));
  return *this;
}

void StudioServer::run(const std::atomic<bool>& stop, const std::function<void()>& stopping) {
  std::atomic<bool> ended{false};
  std::thread listener([this, &ended] {
    http_.listen_after_bind();
    ended.store(true);
  });
  while (!stop.load() && !ended.load()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  stopping();
  http_.stop();
  listener.join();
}

frontend::Json requestJson(const Request& request) {
  return frontend::JsonDocument(request.body, "the request").root();
}

void replyJson(Response& response, const frontend::Json& body, int status) {
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

}  // namespace studio
