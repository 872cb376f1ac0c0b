// The page, the controls and the previews over HTTP.
#include "SessionRoutes.h"

#include <atomic>
#include <filesystem>

#include "ClipLayer.h"
#include "ImageFile.h"
#include "UploadCheck.h"
#include "UserError.h"
#include "WebAssets.h"

namespace studio {

using frontend::Json;

namespace {

int frameParam(const Request& request, const StudioSession& session) {
  if (!request.has_param("frame")) return session.source().frames.front();
  const std::string text = request.get_param_value("frame");
  try {
    std::size_t used = 0;
    const int frame = std::stoi(text, &used);
    if (used == text.size()) return frame;
  } catch (const std::exception&) {
  }
  throw frontend::usageError("bad frame '" + text + "' (give a whole number)");
}

int indexOf(const Json& body) {
  const auto at = body.find("index");
  if (at == body.end() || !at->is_number_integer()) {
    throw frontend::usageError("the request names no parameter (give \"index\": N)");
  }
  return at->get<int>();
}

// A value as the page sends it: the text 'dotscreen render --set' takes, or a number.
std::string valueText(const Json& body) {
  const auto at = body.find("value");
  if (at == body.end()) throw frontend::usageError("the request has no \"value\"");
  if (at->is_string()) return at->get<std::string>();
  if (at->is_number() || at->is_boolean()) return at->dump();
  throw frontend::usageError("a \"value\" is a string or a number");
}

PreviewView viewOf(const Request& request) {
  const std::string view = request.has_param("view") ? request.get_param_value("view") : "result";
  if (view == "result") return PreviewView::Result;
  if (view == "source") return PreviewView::Source;
  if (view == "dots") return PreviewView::Dots;
  throw frontend::usageError("bad view '" + view + "' (give result, source or dots)");
}

// The uploaded picture or clip, checked by its content and kept in the session's upload folder
// (so that a project saved with it finds it again), given to layer parameter `index`.
void takeUpload(const std::string& bytes, const std::string& name, StudioSession& session,
                int index) {
  std::error_code ec;
  std::filesystem::create_directories(session.uploadFolder(), ec);
  if (ec)
    throw frontend::failure("cannot keep uploads in '" + session.uploadFolder().string() +
                            "': " + ec.message());
  static std::atomic<int> uploads{0};
  const frontend::UploadedMedia media = frontend::checkUpload(
      bytes, name, session.uploadFolder(),
      "layer-" + std::to_string(index) + "-" + std::to_string(++uploads), session.maxUploadBytes());
  const pfhost::Depth depth = session.renderSettings().depth;
  if (media.kind == frontend::UploadedMedia::Kind::Picture) {
    session.setLayer(
        index, pfhost::LayerAssignment::Kind::File,
        std::make_shared<const pfhost::World>(frontend::readImageFile(media.file, depth)),
        media.file.string());
  } else {
    session.setLayerClip(index, frontend::openClipLayer(media.file.string(), depth),
                         media.file.string());
  }
}

PreviewRequest previewRequestOf(const Request& request, const StudioSession& session) {
  PreviewRequest want;
  want.frame = frameParam(request, session);
  want.draft = request.has_param("draft") && request.get_param_value("draft") == "1";
  want.view = viewOf(request);
  return want;
}

// The preview's rows after `controls` (JSON, its length in X-Controls-Length), the image's size
// in headers; without an image (superseded) X-Width is absent and only `controls` is sent.
void replyPreview(Response& response, std::optional<PreviewImage> image,
                  const std::string& controls) {
  response.set_header("Cache-Control", "no-store");
  response.set_header("X-Controls-Length", std::to_string(controls.size()));
  if (!image) {
    if (controls.empty()) response.status = 204;
    response.set_content(controls, "application/octet-stream");
    return;
  }
  response.set_header("X-Width", std::to_string(image->width));
  response.set_header("X-Height", std::to_string(image->height));
  response.set_header("X-Downsample", std::to_string(image->downsample));
  response.set_header("X-Render-Ms", std::to_string(image->renderMs));
  auto sent = std::make_shared<PreviewImage>(std::move(*image));
  sent->rgba.insert(sent->rgba.begin(), controls.begin(), controls.end());
  response.set_content_provider(
      sent->rgba.size(), "application/octet-stream",
      [sent](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        return sink.write(reinterpret_cast<const char*>(sent->rgba.data()) + offset, length);
      });
}

void servePage(const Request&, Response& response, const StudioServer& server) {
  const WebAsset* page = findWebAsset("/index.html");
  std::string html(page->bytes);
  const std::string mark = "__TOKEN__";
  for (std::size_t at = html.find(mark); at != std::string::npos; at = html.find(mark, at)) {
    html.replace(at, mark.size(), server.token());
  }
  response.set_header("Cache-Control", "no-store");
  // The address holds the token: no request the page makes may pass it on as a referrer.
  response.set_header("Referrer-Policy", "no-referrer");
  response.set_header("Content-Security-Policy",
                      "default-src 'self'; img-src 'self' data: blob:; frame-ancestors 'none'");
  response.set_content(html, std::string(page->contentType));
}

}  // namespace

void addSessionRoutes(StudioServer& server, StudioSession& session) {
  server.get("/", [&server](const Request& q, Response& r) { servePage(q, r, server); });
  server.get(R"(/([a-z]+\.(js|css)))", [](const Request& request, Response& response) {
    const WebAsset* asset = findWebAsset(request.path);
    if (asset == nullptr) {
      replyJson(response, {{"error", "no such file: " + request.path}}, 404);
      return;
    }
    response.set_content(std::string(asset->bytes), std::string(asset->contentType));
  });
  server.get("/api/session", [&session](const Request&, Response& response) {
    replyJson(response, session.describe());
  });
  server.get("/api/controls", [&session](const Request& request, Response& response) {
    replyJson(response, session.controlState(frameParam(request, session)));
  });
  server.post("/api/change", [&session](const Request& request, Response& response) {
    const Json body = requestJson(request);
    const int frame = body.contains("frame") && body["frame"].is_number_integer()
                          ? body["frame"].get<int>()
                          : session.source().frames.front();
    session.change(indexOf(body), valueText(body), frame);
    const std::string controls = session.controlState(frame).dump();
    if (!request.has_param("preview")) {
      response.set_content(controls, "application/json");
      return;
    }
    // The edit's preview in the same reply: a drag step costs one round trip.
    PreviewRequest want = previewRequestOf(request, session);
    want.frame = frame;
    replyPreview(response, session.preview(want), controls);
  });
  server.post("/api/layer", [&session](const Request& request, Response& response) {
    const Json body = requestJson(request);
    const std::string layer = body.value("layer", "");
    if (layer == "none") {
      session.setLayer(indexOf(body), pfhost::LayerAssignment::Kind::None);
    } else if (layer == "self") {
      session.setLayer(indexOf(body), pfhost::LayerAssignment::Kind::Input);
    } else {
      throw frontend::usageError("bad layer '" + layer + "' (give none or self, or send a file)");
    }
    replyJson(response, session.controlState(session.source().frames.front()));
  });
  server.post("/api/layer-file", [&session](const Request& request, Response& response) {
    if (!request.has_param("index")) throw frontend::usageError("no ?index= given");
    const std::string name = request.has_param("name") ? request.get_param_value("name") : "";
    const std::string base = std::filesystem::path(name).filename().string();
    const int index = std::atoi(request.get_param_value("index").c_str());
    takeUpload(request.body, base, session, index);
    replyJson(response, session.controlState(session.source().frames.front()));
  });
  server.get("/api/preview", [&session](const Request& request, Response& response) {
    replyPreview(response, session.preview(previewRequestOf(request, session)), "");
  });
}

}  // namespace studio
