#pragma once
// A child process that stops at each step it reports, for tests that kill a
// program at a known moment instead of after some time.
//
// Child side: ReportStep("what") writes one line to standard output and waits
// for the parent's go-ahead on standard input; ReportDone() ends the report.
// Parent side: TSteppedChild starts the program, NextStep() returns the next
// reported step (nothing once the child is done or gone), Go() lets it go on,
// Kill() ends it with SIGKILL where it stands.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

inline void ReportStep(const std::string& what)
{
    std::fputs((what + "\n").c_str(), stdout);
    std::fflush(stdout);
    char go = 0;
    if (::read(STDIN_FILENO, &go, 1) != 1) std::_Exit(3); // the parent is gone
}

inline void ReportDone()
{
    std::fputs("DONE\n", stdout);
    std::fflush(stdout);
}

class TSteppedChild {
public:
    // env: extra "NAME=value" entries for the child.
    TSteppedChild(const std::vector<std::string>& argv, const std::vector<std::string>& env = {})
        : argv_(argv), env_(env)
    {
        // Everything the child needs is built before the fork: after it only exec follows.
        for (char** e = environ; *e != nullptr; ++e) env_.emplace_back(*e);
        std::vector<char*> args, envp;
        for (auto& a : argv_) args.push_back(a.data());
        args.push_back(nullptr);
        for (auto& e : env_) envp.push_back(e.data());
        envp.push_back(nullptr);
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(toChild[0], STDIN_FILENO);
            ::dup2(fromChild[1], STDOUT_FILENO);
            for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) ::close(fd);
            ::execve(args.front(), args.data(), envp.data());
            ::_exit(127);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        go_ = toChild[1];
        out_ = ::fdopen(fromChild[0], "r");
    }
    ~TSteppedChild()
    {
        if (go_ >= 0) ::close(go_);
        if (out_ != nullptr) std::fclose(out_);
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    TSteppedChild(const TSteppedChild&) = delete;
    TSteppedChild& operator=(const TSteppedChild&) = delete;

    bool Started() const { return pid_ > 0 && out_ != nullptr; }

    // The next step reported; nothing when the child reported DONE or ended.
    std::optional<std::string> NextStep()
    {
        if (out_ == nullptr) return std::nullopt;
        std::string line;
        for (int c = std::fgetc(out_); c != EOF && c != '\n'; c = std::fgetc(out_)) line += static_cast<char>(c);
        if (line.empty() || line == "DONE") return std::nullopt;
        return line;
    }
    void Go()
    {
        const char go = 'g';
        if (::write(go_, &go, 1) != 1) {}
    }
    // Kills the child where it stands; true when it died of the signal.
    bool Kill()
    {
        ::kill(pid_, SIGKILL);
        return Wait() == -SIGKILL;
    }
    // Waits for the end: the exit code, or minus the signal that ended it.
    int Wait()
    {
        int status = 0;
        if (::waitpid(pid_, &status, 0) != pid_) return -1000;
        ended_ = true;
        return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
    }

private:
    std::vector<std::string> argv_, env_;
    pid_t pid_ = -1;
    int go_ = -1;
    FILE* out_ = nullptr;
    bool ended_ = false;
};
