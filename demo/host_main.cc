// bramble_host: the demo's CEF host application, written as CEF's cefsimple
// is: main() checks its command line, initializes CEF with the subprocess
// executable as browser_subprocess_path, and runs CEF's message loop; the
// application (demo_app.h) creates the browser and the client
// (demo_client.h) talks to the pages through the host kit. It includes
// CEF's headers and the kit's only, so it builds against a CEF 108
// distribution as it builds against the stand-in here.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "demo/demo_app.h"
#include "demo/host_inputs.h"
#include "demo/host_options.h"
#include "demo/print_line.h"
#include "include/cef_app.h"

namespace {

std::string LogFileState() {
  struct stat info;
  char directory[4096];
  const std::string path =
      std::string(getcwd(directory, sizeof(directory)) ? directory : ".") +
      "/cef.log";
  if (stat(path.c_str(), &info) != 0)
    return path + ": missing";
  if (info.st_size == 0)
    return path + ": empty";
  return path + ": " + std::to_string(info.st_size) + " bytes";
}

}  // namespace

int main(int argc, char* argv[]) {
  // Named as it was started, which is tools/demo.sh when that runs it.
  const std::string program = argc > 0 ? argv[0] : "bramble_host";
  demo::HostOptions options;
#if defined(BRAMBLE_SUBPROCESS_PATH)
  options.executable = BRAMBLE_SUBPROCESS_PATH;
#endif
  std::string error;
  if (!demo::ParseHostOptions(std::vector<std::string>(argv + 1, argv + argc),
                              &options, &error)) {
    std::fprintf(stderr, "%s: %s (try --help)\n", program.c_str(),
                 error.c_str());
    return 2;
  }
  if (options.help) {
    std::printf("Usage: %s [options]\n%s", program.c_str(), demo::kHostUsage);
    return 0;
  }
  demo::HostInputs inputs;
  if (!demo::LoadHostInputs(options, &inputs, &error)) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    return 2;
  }
  // CEF's render processes start in the browser process's directory.
  if (!inputs.working_directory.empty() &&
      chdir(inputs.working_directory.c_str()) != 0) {
    std::fprintf(stderr, "%s: --cwd: %s\n", program.c_str(),
                 std::strerror(errno));
    return 2;
  }
  demo::PrintLine("current directory " + (inputs.working_directory.empty()
                                              ? std::string(".")
                                              : inputs.working_directory));

  CefMainArgs main_args(argc, argv);
  CefSettings settings;
  settings.no_sandbox = true;
  // The host's own executable is never started as a subprocess: this one is.
  CefString(&settings.browser_subprocess_path) = inputs.executable;
  settings.uncaught_exception_stack_size =
      options.uncaught_exception_stack_size;
  // The demo's switches are its own, not Chromium's.
  settings.command_line_args_disabled = true;

  CefRefPtr<demo::DemoApp> app(
      new demo::DemoApp(options, inputs.url, inputs.served));
  if (!CefInitialize(main_args, settings, app.get(), nullptr))
    return 1;
  CefRunMessageLoop();
  CefShutdown();
  demo::PrintLine(LogFileState());
  return app->exit_code();
}
