// `stratum drive` as a child process for end-to-end tests: a pipe each way,
// one JSON line per request and per reply.
#pragma once

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "E2eSupport.h"

namespace stratum::e2e {

using nlohmann::json;

// Long enough for a sanitizer build on a busy machine; a hung child fails
// the test after this instead of hanging the run.
inline constexpr int kReplyTimeoutMs = 30000;

// The driver as a child process, with a pipe each way; its stderr (the log)
// goes to a file so a chatty log can never fill a pipe nobody reads.
class DriveProcess {
public:
    DriveProcess(const ScratchDir& dir, std::vector<std::string> extra, const std::string& assets = Assets()) {
        std::signal(SIGPIPE, SIG_IGN);  // a dead child must fail a test, not kill it
        std::vector<std::string> args{Executable(), "drive", "--assets", assets};
        args.insert(args.end(), extra.begin(), extra.end());
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
        const std::string logPath = (dir.Path() / "drive-stderr.log").string();
        pid_ = ::fork();
        if (pid_ == 0) {
            std::signal(SIGPIPE, SIG_DFL);  // as a shell would start it
            ::dup2(toChild[0], STDIN_FILENO);
            ::dup2(fromChild[1], STDOUT_FILENO);
            const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (log >= 0) ::dup2(log, STDERR_FILENO);
            ::close(toChild[0]);
            ::close(toChild[1]);
            ::close(fromChild[0]);
            ::close(fromChild[1]);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        in_ = toChild[1];
        out_ = fromChild[0];
    }
    ~DriveProcess() {
        CloseInput();
        if (out_ >= 0) ::close(out_);
        if (pid_ > 0 && !exitCode_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    bool Started() const { return pid_ > 0 && in_ >= 0 && out_ >= 0; }
    pid_t Pid() const { return pid_; }

    void SendLine(const std::string& line) {
        const std::string text = line + "\n";
        size_t sent = 0;
        while (sent < text.size()) {
            const ssize_t n = ::write(in_, text.data() + sent, text.size() - sent);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    // The next reply line, or nullopt on timeout or when the child closed stdout.
    std::optional<std::string> ReadLine() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReplyTimeoutMs);
        while (true) {
            if (const size_t nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
            char chunk[65536];
            const ssize_t n = ::read(out_, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }

    // Sends a line and parses the reply; a missing or unparsable reply is a
    // null json, which every test's first check on "ok" rejects.
    json AskLine(const std::string& line) {
        SendLine(line);
        const std::optional<std::string> reply = ReadLine();
        if (!reply) return json();
        return json::parse(*reply, nullptr, false);
    }
    json Ask(const json& request) { return AskLine(request.dump()); }

    // Stops reading the replies, as a caller that goes away does.
    void CloseOutput() {
        if (out_ >= 0) ::close(out_);
        out_ = -1;
    }

    void CloseInput() {
        if (in_ >= 0) ::close(in_);
        in_ = -1;
    }

    // Waits for the child to end; nullopt when it has not within the timeout.
    std::optional<int> Wait() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReplyTimeoutMs);
        while (!exitCode_ && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            ::usleep(10000);
        }
        return exitCode_;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffer_;
    std::optional<int> exitCode_;
};

}  // namespace stratum::e2e
