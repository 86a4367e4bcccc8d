/*
 * Starts a program with its standard output on a pipe and lets the parent read that output by line
 * or to the end, stop the program and collect its exit code. A negative exit_ marks a child not
 * yet reaped; wait() fills it in, and the destructor kills and reaps a child still in that state.
 */
#include "child_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace registry_test {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                           const std::function<void()>& before_exec) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) throw std::runtime_error("pipe");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    ::dup2(pipe_ends[1], STDOUT_FILENO);
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    // putenv keeps the pointer itself, so the strings must stay alive until the exec; before_exec
    // already sees these variables.
    for (const std::string& entry : environment) ::putenv(const_cast<char*>(entry.c_str()));
    if (before_exec) before_exec();
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(pipe_ends[1]);
  // With the parent's write end closed, reads reach end of file once no process holds the pipe
  // open for writing.
  output_ = pipe_ends[0];
}

ChildProcess::~ChildProcess() {
  if (exit_ < 0) {
    kill_now();
    wait();
  }
  if (output_ >= 0) ::close(output_);
}

// Text after the last newline is not returned as a line: for "a\nb" the second call gives false
// and leaves "b" in pending_ for read_rest().
bool ChildProcess::read_line(std::string& line) {
  for (;;) {
    std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return true;
    }
    char buffer[4096];
    ssize_t got = ::read(output_, buffer, sizeof buffer);
    if (got <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
}

std::string ChildProcess::read_rest() {
  std::string all = std::move(pending_);
  pending_.clear();
  char buffer[4096];
  for (ssize_t got; (got = ::read(output_, buffer, sizeof buffer)) > 0;) all.append(buffer, static_cast<std::size_t>(got));
  return all;
}

int ChildProcess::wait() {
  if (exit_ >= 0) return exit_;
  int status = 0;
  ::waitpid(pid_, &status, 0);
  // Death by a signal becomes 128 plus its number, as shells report it, so SIGKILL gives 137.
  exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return exit_;
}

void ChildProcess::kill_now() {
  // Once reaped, the process id may belong to another process, so no signal is sent.
  if (exit_ < 0) ::kill(pid_, SIGKILL);
}

std::string probe() { return REGISTRY_PROBE; }

std::vector<std::string> as_nobody(std::vector<std::string> argv) {
  std::vector<std::string> full = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  full.insert(full.end(), argv.begin(), argv.end());
  return full;
}

std::string run_probe(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                      bool nobody) {
  std::vector<std::string> argv = {probe()};
  argv.insert(argv.end(), args.begin(), args.end());
  ChildProcess child(nobody ? as_nobody(argv) : argv, environment);
  // Reading comes before waiting, since a child blocked on a full pipe would never exit.
  std::string output = child.read_rest();
  child.wait();
  return output;
}

}  // namespace registry_test
