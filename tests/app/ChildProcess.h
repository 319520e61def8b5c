#pragma once

#include <string>
#include <vector>

namespace hc::test {

// A program run to its end with a bounded wait: what it printed and how it ended.
struct ProcessResult {
  int status = -1;  // the exit status; -1 when it was killed or did not start
  bool timedOut = false;
  std::string out, err;
};

// Runs `argv` with `env` added to this process's environment (NAME=value entries), waiting at
// most `timeoutSeconds` before killing it.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         double timeoutSeconds);

// A private X display for tests that open the window: Xvfb picks a free display number itself
// and reports it once it is ready; the display goes when this does.
class VirtualDisplay {
 public:
  VirtualDisplay(int width = 1280, int height = 720);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool ready() const { return !name_.empty(); }
  // ":N", for DISPLAY.
  const std::string& name() const { return name_; }
  const std::string& error() const { return error_; }

 private:
  int pid_ = -1;
  std::string name_;
  std::string error_;
};

}  // namespace hc::test
