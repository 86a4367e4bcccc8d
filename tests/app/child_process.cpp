/*
 * Starts child processes for tests in two ways. run_child feeds a child its input, collects both
 * outputs through pipes and returns once it has been reaped. start_child sends the output to a log
 * and returns the pid at once; wait_child later reaps that pid. Both ways build the environment
 * from this process's own plus the requested changes, and a child that outlasts its timeout in
 * run_child or wait_child is killed and reported as -1.
 */
#include "child_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <time.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

extern char** environ;

namespace app_test {
namespace {

// An inherited entry is dropped when its name is in changes, then re-added only if a value is
// given, so no changed name appears twice. An empty optional thus unsets a variable, while an
// empty string sets it to nothing.
std::vector<std::string> child_environment(const std::map<std::string, std::optional<std::string>>& changes) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    if (!changes.contains(text.substr(0, text.find('=')))) entries.push_back(text);
  }
  for (const auto& [name, value] : changes) {
    if (value) entries.push_back(name + "=" + *value);
  }
  return entries;
}

// The pointers lead into the strings of texts, which must stay alive and unchanged while they are
// used. The closing null marks the end of the array for posix_spawnp.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& text : texts) out.push_back(text.data());
  out.push_back(nullptr);
  return out;
}

void make_pipe(int fds[2]) {
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
}

}  // namespace

ChildRun run_child(const std::vector<std::string>& argv, const std::string& input,
                   const std::map<std::string, std::optional<std::string>>& env, int timeout_seconds) {
  // A child that stops reading early must not end the test with SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  int in[2], out[2], err[2];
  make_pipe(in);
  make_pipe(out);
  make_pipe(err);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  // Runs after the dup2 actions, since actions are carried out in the order added. A copy of in[1]
  // left open in the child would keep its standard input from ever ending.
  for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);

  std::vector<std::string> args = argv;
  std::vector<std::string> envs = child_environment(env);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, pointers(args).data(),
                                   pointers(envs).data());
  posix_spawn_file_actions_destroy(&actions);
  // While this process held out[1] or err[1], reading the other end would never report the end of
  // output.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (spawned != 0) {
    close(in[1]);
    close(out[0]);
    close(err[0]);
    throw std::runtime_error("cannot start " + argv[0]);
  }

  ChildRun run;
  std::size_t written = 0;
  int to_child = in[1];
  if (input.empty()) {
    close(to_child);
    to_child = -1;
  }
  int from_out = out[0], from_err = err[0];
  // One deadline for the whole exchange: each poll gets only the time left.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  bool timed_out = false;
  while (from_out >= 0 || from_err >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timed_out = true;
      break;
    }
    // poll skips negative descriptors, so closed ends keep their places and the indexes below stay
    // fixed.
    pollfd fds[3] = {{from_out, POLLIN, 0}, {from_err, POLLIN, 0}, {to_child, POLLOUT, 0}};
    if (poll(fds, 3, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    char buffer[4096];
    for (int i = 0; i < 2; ++i) {
      int& fd = i == 0 ? from_out : from_err;
      if (fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        // A read of 0 means that every write end is closed; -1 takes this output out of the loop's
        // condition.
        close(fd);
        fd = -1;
      }
    }
    if (to_child >= 0 && fds[2].revents != 0) {
      const ssize_t n = write(to_child, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      // A failed write, as when the child has closed its input, only ends the feeding; its output
      // is still collected.
      if (n < 0 || written == input.size()) {
        close(to_child);
        to_child = -1;
      }
    }
  }
  for (int fd : {to_child, from_out, from_err}) {
    if (fd >= 0) close(fd);
  }
  // Must come before the blocking waitpid, which would otherwise wait for a child that is still
  // running.
  if (timed_out) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child that exits with 3 gives 3; one ended by a signal gives -1, like a timeout.
  run.exit_code = !timed_out && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

pid_t start_child(const std::vector<std::string>& argv, const std::map<std::string, std::optional<std::string>>& env,
                  const std::string& log, int fd3) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  // Standard error shares the log's open file with standard output, so both append to it.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (fd3 >= 0) posix_spawn_file_actions_adddup2(&actions, fd3, 3);
  std::vector<std::string> args = argv;
  std::vector<std::string> envs = child_environment(env);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, pointers(args).data(),
                                   pointers(envs).data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);
  return pid;
}

int wait_child(pid_t pid, int timeout_seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  int status = 0;
  // With WNOHANG, 0 means still running. The child is asked before the clock, so one that has
  // already ended gives its own status even with a timeout of 0.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Collects the killed child so that no zombie remains.
      waitpid(pid, &status, 0);
      return -1;
    }
    const timespec pause{0, 20'000'000};
    nanosleep(&pause, nullptr);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace app_test
