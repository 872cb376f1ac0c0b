// Starting and stopping the test cluster.
#include "SlurmCluster.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace {

// A port nobody listens on now, from the kernel's choice for port 0.
int freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = -1;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  if (fd >= 0) ::close(fd);
  return port;
}

std::string hostName() {
  char name[256] = {};
  ::gethostname(name, sizeof name - 1);
  return name;
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

CommandOutput runCommand(const std::vector<std::string>& args) {
  CommandOutput result;
  if (!frontend::Subprocess::available(args.at(0))) {
    result.err = args[0] + " is not installed";
    return result;
  }
  frontend::Subprocess child(args, frontend::Subprocess::Pipe::FromChild);
  char buffer[4096];
  for (std::size_t got = 0;;) {
    const bool more = child.readAll(buffer, sizeof buffer, got);
    result.out.append(buffer, got);
    if (!more) break;
  }
  result.status = child.wait();
  result.err = child.errorOutput();
  return result;
}

SlurmCluster::SlurmCluster() {
  // Short: the munge socket's path must fit a socket address.
  char name[] = "/tmp/dsfarm-XXXXXX";
  if (::mkdtemp(name) == nullptr) {
    why_ = "cannot make a temporary folder";
    return;
  }
  folder_ = name;
  try {
    ready_ = start();
  } catch (const std::exception& e) {
    why_ = e.what();
  }
}

bool SlurmCluster::start() {
  for (const char* program : {"munged", "slurmctld", "slurmd", "sbatch", "squeue", "sinfo"}) {
    if (!frontend::Subprocess::available(program) &&
        !std::filesystem::exists(std::string("/usr/sbin/") + program)) {
      why_ = std::string(program) + " is not installed (slurm-wlm and munge are needed)";
      return false;
    }
  }
  const auto daemon = [](const char* name) {
    return std::filesystem::exists(std::string("/usr/sbin/") + name)
               ? std::string("/usr/sbin/") + name
               : std::string(name);
  };
  for (const char* sub : {"munge", "state", "spool", "log"})
    std::filesystem::create_directories(folder_ / sub);
  ::chmod((folder_ / "munge").c_str(), 0700);
  std::string key(1024, '\0');
  std::random_device random;
  for (char& c : key) c = static_cast<char>(random());
  const auto keyFile = folder_ / "munge" / "munge.key";
  writeFile(keyFile, key);
  ::chmod(keyFile.c_str(), 0600);
  const auto socket = folder_ / "munge" / "munge.socket";
  munged_ = std::make_unique<frontend::Subprocess>(
      std::vector<std::string>{daemon("munged"), "--foreground", "--force",
                               "--key-file=" + keyFile.string(), "--socket=" + socket.string(),
                               "--pid-file=" + (folder_ / "munge" / "munged.pid").string(),
                               "--log-file=" + (folder_ / "log" / "munged.log").string(),
                               "--seed-file=" + (folder_ / "munge" / "munged.seed").string()},
      frontend::Subprocess::Pipe::None);
  for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (!std::filesystem::exists(socket)) {
    why_ = "munged did not start: " + munged_->errorOutput() + logTail("munged.log");
    return false;
  }

  const int controllerPort = freePort();
  int nodePort = freePort();
  while (nodePort == controllerPort) nodePort = freePort();
  const std::string f = folder_.string();
  std::ostringstream conf;
  conf << "ClusterName=dsfarm" << ::getpid() << "\n"
       << "SlurmctldHost=localhost(127.0.0.1)\n"
       << "SlurmctldPort=" << controllerPort << "\nSlurmdPort=" << nodePort << "\n"
       << "SlurmUser=root\nSlurmdUser=root\n"
       << "AuthType=auth/munge\nCredType=cred/munge\nAuthInfo=socket=" << socket.string() << "\n"
       << "StateSaveLocation=" << f << "/state\nSlurmdSpoolDir=" << f << "/spool\n"
       << "SlurmctldPidFile=" << f << "/slurmctld.pid\nSlurmdPidFile=" << f << "/slurmd.pid\n"
       << "SlurmctldLogFile=" << f << "/log/slurmctld.log\nSlurmdLogFile=" << f
       << "/log/slurmd.log\n"
       << "SelectType=select/cons_tres\nSelectTypeParameters=CR_Core\n"
       << "ProctrackType=proctrack/linuxproc\nTaskPlugin=task/none\n"
       << "JobAcctGatherType=jobacct_gather/none\nAccountingStorageType=accounting_storage/none\n"
       << "JobCompType=jobcomp/none\nMpiDefault=none\nMailProg=/bin/true\n"
       << "ReturnToService=2\nSlurmdParameters=config_overrides\n"
       << "NodeName=farmnode NodeHostname=" << hostName() << " NodeAddr=127.0.0.1 CPUs=" << kCpus
       << " RealMemory=1000 State=UNKNOWN\n"
       << "PartitionName=main Nodes=farmnode Default=YES MaxTime=INFINITE State=UP\n";
  const auto confFile = folder_ / "slurm.conf";
  writeFile(confFile, conf.str());
  ::setenv("SLURM_CONF", confFile.c_str(), 1);

  slurmctld_ = std::make_unique<frontend::Subprocess>(
      std::vector<std::string>{daemon("slurmctld"), "-D", "-c", "-f", confFile.string()},
      frontend::Subprocess::Pipe::None);
  slurmd_ = std::make_unique<frontend::Subprocess>(
      std::vector<std::string>{daemon("slurmd"), "-D", "-N", "farmnode", "-f", confFile.string()},
      frontend::Subprocess::Pipe::None);
  std::string last;
  for (int i = 0; i < 300; ++i) {
    const CommandOutput info = runCommand({"sinfo", "--noheader", "--format=%T"});
    last = info.out + info.err;
    if (info.status == 0 && info.out.starts_with("idle")) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  why_ = "the node did not become idle in 30 s (sinfo: " + last + ")" + logTail("slurmctld.log") +
         logTail("slurmd.log");
  return false;
}

std::string SlurmCluster::logTail(const std::string& name) const {
  std::ifstream in(folder_ / "log" / name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::string tail = "\n--- " + name + ":";
  for (std::size_t i = lines.size() > 15 ? lines.size() - 15 : 0; i < lines.size(); ++i)
    tail += "\n" + lines[i];
  return tail;
}

std::vector<std::string> SlurmCluster::queue() const {
  std::vector<std::string> lines;
  const CommandOutput q = runCommand({"squeue", "--noheader", "--array", "--format=%i %T"});
  std::istringstream in(q.out);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string SlurmCluster::stateOf(const std::string& task) const {
  for (const std::string& line : queue()) {
    if (line.starts_with(task + " ")) return line.substr(task.size() + 1);
  }
  return {};
}

SlurmCluster::~SlurmCluster() {
  if (slurmctld_) {
    runCommand({"scancel", "--user=root"});
    for (int i = 0; i < 100 && !queue().empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // The node first, then the controller, then munge: each Subprocess stops its daemon.
  slurmd_.reset();
  slurmctld_.reset();
  munged_.reset();
  std::error_code ec;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}
