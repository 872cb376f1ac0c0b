// The studio's start: session, server, address, browser.
#include "Studio.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <thread>
#include <vector>

#include "EditRoutes.h"
#include "SessionRoutes.h"
#include "StudioServer.h"
#include "StudioSession.h"
#include "UserError.h"

namespace studio {

namespace {

constexpr const char* kBlankInput = "solid:1280x720:#FFFFFFFF";

extern "C" char** environ;

// xdg-open with the address as its one argument (no shell reads it), left to run while the
// studio serves; a thread reaps it when it ends.
void openInBrowser(const std::string& address) {
  std::string program = "xdg-open";
  std::vector<char*> argv{program.data(), const_cast<char*>(address.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "dotscreen studio: cannot start xdg-open; open the address by hand\n");
    return;
  }
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
}

}  // namespace

int runStudio(const StudioOptions& options, const std::atomic<bool>& stop) {
  StudioSession session(frontend::locatePlugin(options.plugin),
                        options.input.value_or(kBlankInput));
  StudioServer server(options.port);
  session.setUploads(options.folder / "dotscreen-uploads", options.maxUploadBytes);
  addSessionRoutes(server, session);
  const EditRoutes edits(server, session, options.folder);
  std::printf("Dotscreen Studio on %s\n", server.address().c_str());
  std::printf("(open the address in a browser; Ctrl-C stops the studio)\n");
  std::fflush(stdout);
  if (options.open) openInBrowser(server.address());
  server.run(stop, [&session] { session.cancelPreviews(); });
  std::printf("studio stopped\n");
  return 0;
}

}  // namespace studio
