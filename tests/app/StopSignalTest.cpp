// The real program stopped by a signal in the middle of a headless run: the run summary is still
// printed, the settings store is closed (its journal files gone), and the exit status tells which
// signal it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/settings/SettingsTestSupport.h"
#include "support/DataDirectory.h"

extern char** environ;

namespace af::test {
namespace {

// The program as a child, its standard output and error read through pipes.
class Child {
public:
    explicit Child(std::vector<std::string> args) {
        int out[2], err[2];
        if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, err[0]);
        args.insert(args.begin(), ASTROFRAY_BINARY);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, ASTROFRAY_BINARY, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
        if (rc != 0) pid_ = -1;
    }
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
        if (err_ >= 0) close(err_);
    }
    bool started() const { return pid_ > 0; }

    // Reads both streams until `text` shows on standard error or the time is up.
    bool WaitForError(const std::string& text, double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (errors.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() >= until || !Drain(50)) return false;
        }
        return true;
    }
    // Sends the signal and reads everything until the program is gone; its wait status.
    int StopWith(int signal) {
        kill(pid_, signal);
        while (Drain(10000)) {
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

    std::string output, errors;

private:
    // False once both streams are closed.
    bool Drain(int timeoutMs) {
        if (out_ < 0 && err_ < 0) return false;
        pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};  // a closed one (-1) is skipped
        if (poll(fds, 2, timeoutMs) <= 0) return true;
        int* ends[2] = {&out_, &err_};
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? output : errors).append(buffer, size_t(n));
            } else {
                close(*ends[i]);
                *ends[i] = -1;
            }
        }
        return true;
    }
    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
};

TEST(StopSignal, ASignalEndsAHeadlessRunWithItsReportAndTheStoreClosed) {
    const struct {
        int signal;
        int status;
    } cases[] = {{SIGTERM, 143}, {SIGINT, 130}};
    for (const auto& c : cases) {
        SCOPED_TRACE(strsignal(c.signal));
        TempDir save;
        Child game({"--headless", "--autoplay", "--seed", "1", "--report", "--save-dir", save.path().string(),
                    "--data-dir", SourceDataDirectory()});
        ASSERT_TRUE(game.started());
        // Said once, as the frame loop starts.
        ASSERT_TRUE(game.WaitForError("running until stopped", 60)) << game.errors;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const int status = game.StopWith(c.signal);
        ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal instead of leaving on it\n" << game.errors;
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        const auto report = nlohmann::json::parse(game.output, nullptr, false);
        ASSERT_FALSE(report.is_discarded()) << game.output;
        EXPECT_TRUE(report.contains("seed")) << game.output;
        EXPECT_TRUE(std::filesystem::exists(save / "settings.db"));
        EXPECT_FALSE(std::filesystem::exists(save / "settings.db-wal"));
        EXPECT_FALSE(std::filesystem::exists(save / "settings.db-shm"));
        size_t said = 0;
        for (size_t at = 0; (at = game.errors.find("running until stopped", at)) != std::string::npos; ++at) ++said;
        EXPECT_EQ(said, 1u);
    }
}

}  // namespace
}  // namespace af::test
