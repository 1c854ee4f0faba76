// The process entry: "cef.log", the exit code, and the application object's
// lifetime, both in-process and with the real executable.
#include "app/subprocess_main.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cefsim/test/counters.h"

namespace {

int RunInProcess(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& arg : args)
    argv.push_back(&arg[0]);
  argv.push_back(nullptr);
  CefMainArgs main_args(static_cast<int>(args.size()), argv.data());
  return RunSubprocess(main_args);
}

TEST(ProcessEntryTest, ReturnsCefExitCodeUnchanged) {
  EXPECT_EQ(RunInProcess({"exe"}), -1) << "no process type: not ours to run";
  for (int code : {0, 3, -7, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(RunInProcess({"exe", "--type=gpu-process",
                            "--cefsim-exit-code=" + std::to_string(code)}),
              code);
  }
  // The application object is gone with the entry's reference; the leak
  // checker of the sanitizer build would see one left behind.
  EXPECT_EQ(cefsim::LiveObjectCount(), 0);
}

// Runs the executable in |dir| and returns its exit status (0..255).
int RunExecutable(const std::string& dir,
                  const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0)
      _exit(120);
    std::vector<char*> argv;
    std::string exe = BRAMBLE_SUBPROCESS;
    argv.push_back(&exe[0]);
    std::vector<std::string> copy = args;
    for (std::string& arg : copy)
      argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(121);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
}

std::string MakeTempDir() {
  char name[] = "/tmp/bramble-entry-XXXXXX";
  const char* dir = mkdtemp(name);
  return dir ? dir : "";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool IsRegularFile(const std::string& path, off_t* size) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    return false;
  *size = info.st_size;
  return true;
}

TEST(ProcessEntryTest, ExecutableEmptiesLogFileAndNeverWritesIt) {
  const std::string dir = MakeTempDir();
  ASSERT_FALSE(dir.empty());
  const std::string log = dir + "/cef.log";
  off_t size = -1;

  // Created when missing.
  EXPECT_EQ(RunExecutable(dir, {"--type=gpu-process"}), 0);
  ASSERT_TRUE(IsRegularFile(log, &size));
  EXPECT_EQ(size, 0);

  // Emptied when it holds text, by every further process in that directory,
  // whatever its type; the system writes nothing to it.
  const char* types[] = {"--type=renderer", "--type=utility", nullptr};
  for (const char* type : types) {
    std::ofstream(log) << "text from an earlier run\n";
    std::vector<std::string> args;
    if (type)
      args.push_back(type);
    RunExecutable(dir, args);
    ASSERT_TRUE(IsRegularFile(log, &size));
    EXPECT_EQ(size, 0) << (type ? type : "no type");
  }
  std::remove(log.c_str());
  rmdir(dir.c_str());
}

TEST(ProcessEntryTest, ExecutableRunsOnWhenLogFileCannotBeOpened) {
  const std::string dir = MakeTempDir();
  ASSERT_FALSE(dir.empty());
  // A directory of that name makes the open fail, even for root.
  const std::string log = dir + "/cef.log";
  ASSERT_EQ(mkdir(log.c_str(), 0755), 0);
  const std::string out = dir + "/command-line.txt";

  EXPECT_EQ(RunExecutable(dir, {"--type=gpu-process", "--cefsim-exit-code=42",
                                "--cefsim-command-line-out=" + out}),
            42);
  EXPECT_NE(ReadFile(out).find("--allow-file-access-from-files"),
            std::string::npos)
      << "the application object still ran";
  EXPECT_EQ(RunExecutable(dir, {}), 255) << "-1 as an exit status";

  std::remove(out.c_str());
  rmdir(log.c_str());
  rmdir(dir.c_str());
}

}  // namespace
