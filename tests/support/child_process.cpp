#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <thread>

extern char** environ;

namespace test_support {
namespace {

// Reads errno, so it must come directly after the failed call, before another call can change it.
[[noreturn]] void fail(const std::string& what) { throw std::system_error(errno, std::generic_category(), what); }

// Inherited entries named in `changes` are dropped first and the new values added afterwards, so a
// changed name does not appear twice. With A=1 inherited, {A: "2"} yields just A=2, and {A:
// nullopt} yields no A.
std::vector<std::string> environment_with(const Environment& changes) {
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

// The result points into the strings themselves, so `texts` must outlive it unchanged. The closing
// null pointer is how exec finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& text : texts) out.push_back(text.data());
  out.push_back(nullptr);
  return out;
}

// Both ends close on exec: a child gets only the descriptors it is handed.
std::array<int, 2> make_pipe() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) fail("pipe");
  return {ends[0], ends[1]};
}

int open_file(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) fail("cannot open " + path);
  return fd;
}

// Setting the variable to -1 makes a second call do nothing, so cleanup code can go over
// descriptors that are closed or were never opened.
void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// In the child: `from` becomes descriptor `to`, open across the exec.
void place(int from, int to) {
  // dup2 onto the same number does nothing and would leave close-on-exec set, so the flag is
  // cleared by hand. A real dup2 copy starts without it.
  if (from == to)
    ::fcntl(to, F_SETFD, 0);
  else
    ::dup2(from, to);
}

// A child ended by SIGKILL, signal 9, gives 128 + 9 = 137.
int exit_code(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// Repeats a read that a signal interrupted. 0 means the end of the stream, a negative result
// another error.
ssize_t read_some(int fd, char* buffer, std::size_t size) {
  ssize_t got;
  while ((got = ::read(fd, buffer, size)) < 0 && errno == EINTR) {
  }
  return got;
}

// Starts `argv` with `streams` as its descriptors 0, 1 and 2 (-1: ours).
// The child reports a failed exec through a pipe of its own, so that the
// caller hears of it at once rather than from an exit code.
pid_t spawn(const std::vector<std::string>& argv, const ChildOptions& options, const std::array<int, 3>& streams) {
  if (argv.empty()) throw std::invalid_argument("no program to run");
  // The argument and environment lists are built before the fork: in the child of a process with
  // several threads, allocating memory could wait forever for a lock held by a thread that was not
  // copied.
  std::vector<std::string> args = argv;
  std::vector<std::string> env = environment_with(options.env);
  const std::vector<char*> arg_pointers = pointers(args);
  const std::vector<char*> env_pointers = pointers(env);
  auto [report_in, report_out] = make_pipe();
  // Above 3, where placing fd3 cannot overwrite it.
  const int report = ::fcntl(report_out, F_DUPFD_CLOEXEC, 4);
  ::close(report_out);
  if (report < 0) fail("fcntl");

  const pid_t pid = ::fork();
  if (pid < 0) {
    // Saved first, because the close calls may change errno.
    const int error = errno;
    ::close(report_in);
    ::close(report);
    throw std::system_error(error, std::generic_category(), "fork");
  }
  if (pid == 0) {
    for (int fd = 0; fd < 3; ++fd) {
      if (streams[static_cast<std::size_t>(fd)] >= 0) place(streams[static_cast<std::size_t>(fd)], fd);
    }
    if (options.fd3 >= 0) place(options.fd3, 3);
    ::signal(SIGPIPE, SIG_DFL);  // the parent may ignore it; a program expects the default
    // `before_exec` runs with the descriptors and the working folder already in place. If chdir
    // fails, both it and the exec are skipped.
    if (options.cwd.empty() || ::chdir(options.cwd.c_str()) == 0) {
      if (options.before_exec) options.before_exec();
      ::execvpe(arg_pointers[0], arg_pointers.data(), env_pointers.data());
    }
    // A successful exec never returns, so errno here comes from the failed chdir or execvpe.
    const int error = errno;
    [[maybe_unused]] const ssize_t sent = ::write(report, &error, sizeof error);
    ::_exit(127);
  }
  ::close(report);
  int error = 0;
  // Blocks until the child has started or failed. A successful exec closes the child's end of the
  // pipe, and as the parent has closed its own, the read then returns 0.
  const ssize_t got = read_some(report_in, reinterpret_cast<char*>(&error), sizeof error);
  ::close(report_in);
  // A whole error number means that the program did not start. The child is waited for before the
  // throw, so it does not remain as a zombie.
  if (got == sizeof error) {
    ::waitpid(pid, nullptr, 0);
    throw std::system_error(error, std::generic_category(), "cannot start " + argv[0]);
  }
  return pid;
}

}  // namespace

std::vector<std::string> as_nobody(std::vector<std::string> argv) {
  const std::string id = std::to_string(kNobody);
  std::vector<std::string> full = {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"};
  full.insert(full.end(), argv.begin(), argv.end());
  return full;
}

bool hand_over(const std::string& folder, uid_t owner) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (::lchown(entry.path().c_str(), owner, owner) != 0) return false;
  }
  return !error && ::chown(folder.c_str(), owner, owner) == 0;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options)
    : ChildProcess(argv, options, false) {}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options, bool all_pipes) {
  // The child's ends, for descriptors 0, 1 and 2. An entry left at -1 makes the child share ours,
  // as standard error does without a log.
  std::array<int, 3> theirs = {-1, -1, -1};
  try {
    if (all_pipes) {
      if (!options.log.empty()) throw std::invalid_argument("a child run to its end has no log");
      auto [in_read, in_write] = make_pipe();
      auto [out_read, out_write] = make_pipe();
      auto [err_read, err_write] = make_pipe();
      theirs = {in_read, out_write, err_write};
      input_ = in_write;
      // A write never waits for room: the child may be blocked on its
      // output until we read it.
      if (::fcntl(input_, F_SETFL, O_NONBLOCK) != 0) fail("fcntl");
      output_ = out_read;
      errors_ = err_read;
    } else {
      theirs[0] = open_file("/dev/null", O_RDONLY);
      if (options.log.empty()) {
        auto [out_read, out_write] = make_pipe();
        theirs[1] = out_write;
        output_ = out_read;
      } else {
        theirs[1] = open_file(options.log, O_WRONLY | O_CREAT | O_APPEND);
        // Opened a second time, without O_CREAT as the file now exists. Appending puts each write
        // at the current end, so the two descriptors do not overwrite each other's text.
        theirs[2] = open_file(options.log, O_WRONLY | O_APPEND);
      }
    }
    pid_ = spawn(argv, options, theirs);
  } catch (...) {
    // The destructor does not run when this constructor throws, so the descriptors recorded so far
    // are closed here.
    for (int* fd : {&theirs[0], &theirs[1], &theirs[2], &input_, &output_, &errors_}) close_fd(*fd);
    throw;
  }
  // Our copies must go: while we held a write end, reading the child's output would never reach
  // its end.
  for (int& fd : theirs) close_fd(fd);
}

ChildProcess::~ChildProcess() {
  // A negative `exit_` means not yet waited for. Waiting after the kill removes the zombie.
  if (exit_ < 0) {
    kill_now();
    wait();
  }
  for (int* fd : {&input_, &output_, &errors_}) close_fd(*fd);
}

// One read may bring several lines or part of one, so the surplus stays in `pending_`: after
// "ab\ncd" the call returns "ab" and keeps "cd". Last words without a newline give false and
// remain there for read_rest.
bool ChildProcess::read_line(std::string& line) {
  for (;;) {
    const std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return true;
    }
    char buffer[4096];
    const ssize_t got = output_ < 0 ? 0 : read_some(output_, buffer, sizeof buffer);
    if (got <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
}

std::string ChildProcess::read_rest() {
  std::string all = std::move(pending_);
  // A moved-from string has unspecified contents, so it is emptied explicitly.
  pending_.clear();
  char buffer[4096];
  if (output_ < 0) return all;
  for (ssize_t got; (got = read_some(output_, buffer, sizeof buffer)) > 0;)
    all.append(buffer, static_cast<std::size_t>(got));
  return all;
}

// Finding the child ended also collects its status, which the system hands out once; `exit_` keeps
// it for later calls.
bool ChildProcess::running() {
  if (exit_ >= 0) return false;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
  exit_ = exit_code(status);
  return false;
}

int ChildProcess::wait() {
  if (exit_ >= 0) return exit_;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  exit_ = exit_code(status);
  return exit_;
}

int ChildProcess::wait(int timeout_seconds) {
  return wait_until(std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds));
}

int ChildProcess::wait_until(std::chrono::steady_clock::time_point deadline) {
  // Short pauses first: most children are just ending when this is called.
  for (auto pause = std::chrono::milliseconds(1); running(); pause = std::min(pause * 2, std::chrono::milliseconds(20))) {
    // The loop continues after the kill, since the exit code is known only once running() has
    // collected it. The pauses are 1, 2, 4, 8 and 16 ms, then 20 ms.
    if (std::chrono::steady_clock::now() >= deadline) kill_now();
    std::this_thread::sleep_for(pause);
  }
  return exit_;
}

// Only a child not yet waited for: once waited for, its process id may
// belong to another process.
void ChildProcess::send_signal(int signal) {
  if (exit_ < 0) ::kill(pid_, signal);
}

void ChildProcess::kill_now() { send_signal(SIGKILL); }

ChildRun ChildProcess::collect(const std::string& input, int timeout_seconds) {
  ChildRun run;
  std::size_t written = 0;
  // With nothing to write, the child sees the end of its input at once.
  if (input.empty()) close_fd(input_);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  while (output_ >= 0 || errors_ >= 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    // poll skips negative descriptors and reports no events for them, so closed streams can keep
    // their places.
    pollfd fds[3] = {{output_, POLLIN, 0}, {errors_, POLLIN, 0}, {input_, POLLOUT, 0}};
    if (::poll(fds, 3, static_cast<int>(left.count())) < 0) {
      if (errno == EINTR) continue;
      fail("poll");
    }
    char buffer[4096];
    for (int i = 0; i < 2; ++i) {
      int& fd = i == 0 ? output_ : errors_;
      // A hang-up counts as an event too; the read then drains what is left and finally returns 0,
      // which closes the stream.
      if (fd < 0 || fds[i].revents == 0) continue;
      const ssize_t got = read_some(fd, buffer, sizeof buffer);
      if (got > 0)
        (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(got));
      else
        close_fd(fd);
    }
    if (input_ >= 0 && fds[2].revents != 0) {
      // A write may take just part of the input. If the pipe has room for 65536 of 100000 bytes,
      // `written` becomes 65536 and the other 34464 wait for a later round.
      const ssize_t sent = ::write(input_, input.data() + written, input.size() - written);
      if (sent > 0) written += static_cast<std::size_t>(sent);
      // An interrupted write or a full pipe is tried again. Other errors, such as a child that
      // closed its input, end the writing without failing the run.
      if ((sent < 0 && errno != EINTR && errno != EAGAIN) || written == input.size()) close_fd(input_);
    }
  }
  // Closing the input also releases a child that has closed its outputs but still waits to read.
  // The wait below uses the same deadline, so the time limit does not start anew.
  for (int* fd : {&input_, &output_, &errors_}) close_fd(*fd);
  run.exit_code = wait_until(deadline);
  return run;
}

// SIGPIPE stays ignored in this process after the return; spawn restores the default in the child.
ChildRun run_child(const std::vector<std::string>& argv, const std::string& input, const ChildOptions& options,
                   int timeout_seconds) {
  // A child that stops reading early must not end the test with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  ChildProcess child(argv, options, true);
  return child.collect(input, timeout_seconds);
}

}  // namespace test_support
