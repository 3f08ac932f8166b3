// Runs another program from a test, without a shell: the arguments as they are, the environment of this
// process with some variables added or replaced, and what the program writes to its standard output kept.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

namespace KZTest {

// arguments[0] is looked up in PATH. Returns the exit status, or -1 when the program did not start or did not
// end by itself; *output receives its standard output (its standard error goes there too when asked).
inline int RunProgram(const std::vector<std::string>& arguments, std::string* output = nullptr,
                      const std::vector<std::string>& environment = {}, bool withErrors = false) {
  std::vector<std::string> variables = environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string entry = *variable;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& added : environment) replaced = replaced || added.substr(0, added.find('=')) == name;
    if (!replaced) variables.push_back(entry);
  }
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& variable : variables) envp.push_back(const_cast<char*>(variable.c_str()));
  envp.push_back(nullptr);

  int pipeEnds[2] = {-1, -1};
  if (output != nullptr && ::pipe(pipeEnds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output != nullptr) {
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    if (withErrors) posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  }
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (output != nullptr) {
    ::close(pipeEnds[1]);
    output->clear();
    char buffer[65536];
    while (spawned == 0) {
      const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      output->append(buffer, std::size_t(n));
    }
    ::close(pipeEnds[0]);
  }
  if (spawned != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace KZTest
