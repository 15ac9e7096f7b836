/*
 * Starts a child process, waits for it with a time limit, and turns the text the kernel keeps
 * under /proc into numbers. The pid from StartProgram is the only link between the calls: nothing
 * is stored here, so each reading is a fresh snapshot and a caller subtracts two of them to get
 * the use over a span. Readings have to be taken before WaitForExit, which reaps the child and
 * with it the /proc folder. A file or field that cannot be read makes the whole answer empty
 * rather than partly filled.
 */
#include "process_watch.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

constexpr auto ExitPollInterval = std::chrono::milliseconds(1);

std::string ProcFolder(pid_t pid) {
  return "/proc/" + std::to_string(pid);
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream file(path);
  if (!file) {
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The number after "Name:" in a /proc status file, in whatever unit the file uses.
std::optional<int64_t> StatusField(const std::string& status, const std::string& name) {
  // The leading newline ties the match to the start of a line; without it
  // "voluntary_ctxt_switches" would also be found inside "nonvoluntary_ctxt_switches".
  const size_t at = status.find("\n" + name + ":");
  if (at == std::string::npos) {
    return std::nullopt;
  }
  // The 2 covers the newline and the colon: for "VmRSS" the text starts 7 characters after the
  // match, and >> skips the blanks before the number.
  std::istringstream rest(status.substr(at + name.size() + 2));
  int64_t value = 0;
  if (!(rest >> value)) {
    return std::nullopt;
  }
  return value;
}

// utime and stime are the 14th and 15th fields of /proc/PID/stat; the command name before them
// is in parentheses and may hold spaces, so counting starts after its closing parenthesis.
std::optional<int64_t> ClockTicksOf(pid_t pid) {
  const std::optional<std::string> stat = ReadWholeFile(ProcFolder(pid) + "/stat");
  // The last parenthesis is sought because the command name may itself contain one.
  const size_t nameEnd = stat ? stat->rfind(')') : std::string::npos;
  if (nameEnd == std::string::npos) {
    return std::nullopt;
  }
  std::istringstream fields(stat->substr(nameEnd + 1));
  std::string skipped;
  // The first field after the name is number 3, so eleven fields, 3 to 13, are passed over.
  for (int field = 3; field < 14; ++field) {
    fields >> skipped;
  }
  int64_t utime = 0;
  int64_t stime = 0;
  if (!(fields >> utime >> stime)) {
    return std::nullopt;
  }
  return utime + stime;
}

// Adds to the totals only once every number has been parsed, so a failed thread leaves them as
// they were.
bool AddThreadUse(const std::filesystem::path& task, ProcessorUse& use) {
  const std::optional<std::string> schedstat = ReadWholeFile(task / "schedstat");
  const std::optional<std::string> status = ReadWholeFile(task / "status");
  if (!schedstat || !status) {
    return false;
  }
  int64_t runNs = 0;
  if (!(std::istringstream(*schedstat) >> runNs)) {
    return false;
  }
  const std::optional<int64_t> willing = StatusField(*status, "voluntary_ctxt_switches");
  const std::optional<int64_t> forced = StatusField(*status, "nonvoluntary_ctxt_switches");
  if (!willing || !forced) {
    return false;
  }
  use.runNs += runNs;
  use.contextSwitches += *willing + *forced;
  return true;
}

}  // namespace

pid_t StartProgram(const std::vector<std::string>& argv,
                   const std::vector<std::string>& extraEnvironment) {
  // These pointers borrow the callers' strings, which outlive the spawn call; both arrays must end
  // in a null pointer.
  std::vector<char*> arguments;
  for (const std::string& argument : argv) {
    arguments.push_back(const_cast<char*>(argument.c_str()));
  }
  arguments.push_back(nullptr);
  std::vector<char*> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    environment.push_back(*entry);
  }
  for (const std::string& entry : extraEnvironment) {
    environment.push_back(const_cast<char*>(entry.c_str()));
  }
  environment.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, arguments[0], nullptr, nullptr, arguments.data(), environment.data()) !=
      0) {
    return -1;
  }
  return pid;
}

std::optional<int> WaitForExit(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      // SIGKILL cannot be caught, so this blocking wait collects the child and leaves no zombie.
      waitpid(pid, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(ExitPollInterval);
  }
  if (!WIFEXITED(status)) {
    return std::nullopt;
  }
  return WEXITSTATUS(status);
}

// The ticks come from the process's own stat file, while the other two figures are summed over the
// threads listed at this moment. A thread that ends between the listing and its reading empties
// the answer.
std::optional<ProcessorUse> ReadProcessorUse(pid_t pid) {
  const std::optional<int64_t> ticks = ClockTicksOf(pid);
  if (!ticks) {
    return std::nullopt;
  }
  ProcessorUse use{.clockTicks = *ticks};
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(ProcFolder(pid) + "/task", error)) {
    if (!AddThreadUse(task.path(), use)) {
      return std::nullopt;
    }
  }
  // A task folder that cannot be opened gives an empty loop, which would otherwise pass for zero
  // use.
  if (error) {
    return std::nullopt;
  }
  return use;
}

std::optional<MemoryUse> ReadMemoryUse(pid_t pid) {
  const std::optional<std::string> status = ReadWholeFile(ProcFolder(pid) + "/status");
  if (!status) {
    return std::nullopt;
  }
  const std::optional<int64_t> peak = StatusField(*status, "VmHWM");
  const std::optional<int64_t> resident = StatusField(*status, "VmRSS");
  if (!peak || !resident) {
    return std::nullopt;
  }
  return MemoryUse{.peakKb = *peak, .residentKb = *resident};
}
