#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "app/Instances.h"
#include "platform/Dialogs.h"

namespace vellumar {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// Looks in quick succession; an instance that answers nothing is given up on after a second.
constexpr CloseTimings kQuick{5ms, 1000ms};

/// Points the instance folder at a fresh folder for one test.
class PrivateRuntime {
public:
    PrivateRuntime() {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        old_ = old ? old : "";
        fs::create_directory(dir_.Path() / "run");
        fs::permissions(dir_.Path() / "run", fs::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", (dir_.Path() / "run").c_str(), 1);
    }
    ~PrivateRuntime() { setenv("XDG_RUNTIME_DIR", old_.c_str(), 1); }

    fs::path Root() const { return dir_.Path(); }

private:
    testing::TempDir dir_;
    std::string old_;
};

/// Stops a listener that never closes when the notice comes up, and records the notice.
class StopOnNotice final : public IDialogs {
public:
    explicit StopOnNotice(std::unique_ptr<InstanceListener>& listener) : listener_(listener) {
        SetDialogs(this);
    }
    ~StopOnNotice() override { SetDialogs(nullptr); }

    MsgResult Message(const std::string& caption, const std::string& text, MsgIcon icon,
                      MsgButtons) override {
        notices.push_back(caption + "|" + text + "|" + std::to_string(static_cast<int>(icon)));
        listener_.reset();
        return MsgResult::Ok;
    }
    std::optional<std::string> AskText(const std::string&, const std::string&, const std::string&,
                                       bool) override {
        return std::nullopt;
    }

    std::vector<std::string> notices;

private:
    std::unique_ptr<InstanceListener>& listener_;
};

/// What a run that crashed leaves: a socket bound to `path` that nobody listens on.
bool LeaveStaleSocket(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(),
                std::min<std::size_t>(name.size(), sizeof(address.sun_path) - 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return bound;
}

TEST(InstancesTest, AnInstanceThatDoesNotCloseBringsUpTheNotice) {
    PrivateRuntime runtime;
    int requests = 0;
    auto listener = std::make_unique<InstanceListener>([&requests] { ++requests; });
    ASSERT_TRUE(listener->IsListening());
    // A socket left behind by a crashed run is cleared, not waited for.
    ASSERT_TRUE(LeaveStaleSocket(InstanceFolder() + "/1"));

    StopOnNotice dialogs(listener);
    EXPECT_EQ(CloseRunningInstances(kQuick), CloseOutcome::AllClosed);
    ASSERT_EQ(dialogs.notices.size(), 1u);
    EXPECT_EQ(dialogs.notices[0],
              "Information|Vellumar is running now. Please close it then continue the "
              "uninstallation.|" +
                  std::to_string(static_cast<int>(MsgIcon::Warning)));
    EXPECT_TRUE(QDir(InstanceFolder()).isEmpty(QDir::System | QDir::Files));
}

TEST(InstancesTest, OnlyDeadSocketsAreRemovedNeverOtherFiles) {
    PrivateRuntime runtime;
    const QString folder = InstanceFolder();
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_TRUE(LeaveStaleSocket(folder + "/1"));
    QFile file(folder + "/2");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
    file.close();
    ASSERT_TRUE(QDir(folder).mkdir("3"));

    EXPECT_EQ(CloseRunningInstances(kQuick), CloseOutcome::AllClosed);
    EXPECT_FALSE(QFile::exists(folder + "/1"));
    EXPECT_TRUE(QFile::exists(folder + "/2"));
    EXPECT_TRUE(QFile::exists(folder + "/3"));
}

TEST(InstancesTest, AnInstanceFolderOpenToOthersIsNotUsed) {
    PrivateRuntime runtime;
    fs::path folder = runtime.Root() / "run" / "vellumar-instances";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::all);
    EXPECT_TRUE(InstanceFolder().isEmpty());
    InstanceListener listener([] {});
    EXPECT_FALSE(listener.IsListening());
    EXPECT_EQ(CloseRunningInstances(kQuick), CloseOutcome::AllClosed);  // finds nobody
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST(InstancesTest, CloseRequestReachesTheListener) {
    PrivateRuntime runtime;
    int requests = 0;
    InstanceListener listener([&requests] { ++requests; });
    QProcess closer;
    closer.start(VELLUMAR_INSTANCE_HOST, {"/x"});
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (requests == 0 && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_EQ(requests, 1);
    closer.kill();
    closer.waitForFinished();
}

/// Runs the program in a private data and runtime folder, headless.
class EndToEndTest : public ::testing::Test {
protected:
    EndToEndTest() {
        fs::create_directory(runtime.Root() / "home");
        env = QProcessEnvironment::systemEnvironment();
        env.insert("VELLUMAR_HOME", QString::fromStdString(Home().string()));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString((runtime.Root() / "run").string()));
        env.insert("QT_QPA_PLATFORM", "offscreen");
    }
    ~EndToEndTest() override {
        for (auto& process : started) {
            process->kill();
            process->waitForFinished();
        }
    }

    fs::path Home() const { return runtime.Root() / "home"; }

    QProcess* Start(const QString& program, const QStringList& arguments) {
        started.push_back(std::make_unique<QProcess>());
        QProcess* process = started.back().get();
        process->setProcessEnvironment(env);
        process->start(program, arguments);
        process->waitForStarted();
        return process;
    }

    /// Runs to the end; the exit code, or -1 when it crashed or did not end in time.
    int Run(const QString& program, const QStringList& arguments) {
        QProcess* process = Start(program, arguments);
        if (!process->waitForFinished(30000) || process->exitStatus() != QProcess::NormalExit) {
            return -1;
        }
        return process->exitCode();
    }

    /// Waits until `count` instances listen; false when one of `processes` ended first.
    bool WaitForListeners(std::size_t count, const std::vector<QProcess*>& processes) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            QDir folder(QString::fromStdString((runtime.Root() / "run").string()) +
                        "/vellumar-instances");
            if (folder.entryList(QDir::System | QDir::Files).size() >= qsizetype(count)) {
                return true;
            }
            for (QProcess* process : processes) {
                if (process->state() == QProcess::NotRunning) {
                    return false;
                }
            }
            QThread::msleep(50);
        }
        return false;
    }

    PrivateRuntime runtime;
    QProcessEnvironment env;
    std::vector<std::unique_ptr<QProcess>> started;
};

std::string Settings(const fs::path& home) {
    return testing::ReadAll(home / "Vellumar.dat");
}

TEST_F(EndToEndTest, CloseAndInstallModesLoadAndSaveNothing) {
    EXPECT_EQ(Run(VELLUMAR_INSTANCE_HOST, {"/x"}), 0);
    EXPECT_EQ(Run(VELLUMAR_INSTANCE_HOST, {"-install"}), 0);
    EXPECT_TRUE(fs::is_empty(Home()));
}

TEST_F(EndToEndTest, CloseModeEndsEveryRunningInstanceGracefully) {
    QProcess* first = Start(VELLUMAR_INSTANCE_HOST, {});
    QProcess* second = Start(VELLUMAR_INSTANCE_HOST, {});
    // Taken now: a process that has ended reports no number.
    const qint64 pids[] = {first->processId(), second->processId()};
    ASSERT_TRUE(WaitForListeners(2, {first, second}));
    // A fresh data folder holds only the scheme the start-up wrote.
    std::string atStart = Settings(Home());
    EXPECT_EQ(atStart.find("[general]"), std::string::npos);

    EXPECT_EQ(Run(VELLUMAR_INSTANCE_HOST, {"/x"}), 0);
    for (QProcess* instance : {first, second}) {
        ASSERT_TRUE(instance->waitForFinished(10000));
        EXPECT_EQ(instance->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(instance->exitCode(), 0);
    }
    // Each instance marks the settings with its process number; the one that ended last wins.
    std::string settings = Settings(Home());
    std::string marks[] = {"lastpagex=" + std::to_string(pids[0]),
                           "lastpagex=" + std::to_string(pids[1])};
    bool markedByAnInstance = settings.find(marks[0] + "\n") != std::string::npos ||
                              settings.find(marks[1] + "\n") != std::string::npos;
    EXPECT_TRUE(markedByAnInstance) << settings;
    EXPECT_TRUE(fs::exists(Home() / "bookmarks.dat"));

    // With nobody left, "/x" ends at once and leaves the files alone.
    auto before = fs::last_write_time(Home() / "Vellumar.dat");
    EXPECT_EQ(Run(VELLUMAR_INSTANCE_HOST, {"/x"}), 0);
    EXPECT_EQ(Settings(Home()), settings);
    EXPECT_EQ(fs::last_write_time(Home() / "Vellumar.dat"), before);
}

TEST_F(EndToEndTest, AnInstanceStillStartingIsFoundAndClosesOnceStarted) {
    env.insert("VELLUMAR_HOST_START_MS", "1500");
    QProcess* starting = Start(VELLUMAR_INSTANCE_HOST, {});
    const qint64 pid = starting->processId();
    // The scheme is written as the windows start, while the instance is still busy.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(Home() / "Vellumar.dat") && std::chrono::steady_clock::now() < deadline) {
        QThread::msleep(20);
    }
    ASSERT_TRUE(fs::exists(Home() / "Vellumar.dat"));
    EXPECT_EQ(Run(VELLUMAR_INSTANCE_HOST, {"/x"}), 0);
    // "/x" ends only once the instance stopped listening, which it does after saving.
    EXPECT_NE(Settings(Home()).find("lastpagex=" + std::to_string(pid) + "\n"), std::string::npos);
    ASSERT_TRUE(starting->waitForFinished(10000));
    EXPECT_EQ(starting->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(starting->exitCode(), 0);
}

const std::string kRunningNotice =
    "Vellumar is running now. Please close it then continue the uninstallation.";

// An instance stopped (SIGSTOP) or stuck takes the connection but never answers.
TEST_F(EndToEndTest, AnInstanceThatNeverAnswersEndsTheWaitWithANotice) {
    QProcess* stuck = Start(VELLUMAR_INSTANCE_HOST, {});
    const qint64 pid = stuck->processId();
    ASSERT_TRUE(WaitForListeners(1, {stuck}));
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGSTOP), 0);
    testing::ScriptedDialogs dialogs;
    const auto started = std::chrono::steady_clock::now();
    const CloseOutcome outcome = CloseRunningInstances(kQuick);
    const auto took = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGCONT), 0);

    EXPECT_EQ(outcome, CloseOutcome::NoAnswer);
    EXPECT_GE(took, kQuick.giveUp);
    EXPECT_LT(took, kQuick.giveUp + 3s);
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().text,
              "Vellumar (process " + std::to_string(pid) +
                  ") does not answer. Please end it then continue the uninstallation.");
    // The request reached it all the same: woken, it closes and saves as asked.
    ASSERT_TRUE(stuck->waitForFinished(10000));
    EXPECT_EQ(stuck->exitCode(), 0);
    EXPECT_NE(Settings(Home()).find("lastpagex=" + std::to_string(pid) + "\n"), std::string::npos);
}

// The question about an unsaved edit stays open far longer than an instance may stay silent;
// the instance keeps answering, so "/x" waits for the reader with its notice.
TEST_F(EndToEndTest, AnInstanceAskingAboutAnEditIsWaitedForWithTheNotice) {
    env.insert("VELLUMAR_HOST_ASK_MS", "2500");
    QProcess* asking = Start(VELLUMAR_INSTANCE_HOST, {});
    const qint64 pid = asking->processId();
    ASSERT_TRUE(WaitForListeners(1, {asking}));
    testing::ScriptedDialogs dialogs;
    EXPECT_EQ(CloseRunningInstances(kQuick), CloseOutcome::AllClosed);

    ASSERT_FALSE(dialogs.messages.empty());
    for (const auto& shown : dialogs.messages) {
        EXPECT_EQ(shown.text, kRunningNotice);
    }
    // Ended only once the instance had saved.
    EXPECT_NE(Settings(Home()).find("lastpagex=" + std::to_string(pid) + "\n"), std::string::npos);
    ASSERT_TRUE(asking->waitForFinished(10000));
    EXPECT_EQ(asking->exitCode(), 0);
    EXPECT_EQ(asking->readAllStandardOutput().toStdString(), "question\nanswered\n");
}

// A second "/x" while the first one's request is still asking the reader: the question stays
// the reader's, and both runs end once the instance has.
TEST_F(EndToEndTest, ASecondCloseRunLeavesTheOpenQuestionToTheReader) {
    env.insert("VELLUMAR_HOST_ASK_MS", "2500");
    QProcess* asking = Start(VELLUMAR_INSTANCE_HOST, {});
    ASSERT_TRUE(WaitForListeners(1, {asking}));
    QProcess* first = Start(VELLUMAR_INSTANCE_HOST, {"/x"});
    ASSERT_TRUE(asking->waitForReadyRead(10000));
    EXPECT_EQ(asking->readLine().toStdString(), "question\n");
    QProcess* second = Start(VELLUMAR_INSTANCE_HOST, {"/x"});
    for (QProcess* closer : {first, second}) {
        ASSERT_TRUE(closer->waitForFinished(10000));
        EXPECT_EQ(closer->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(closer->exitCode(), 0);
    }
    ASSERT_TRUE(asking->waitForFinished(10000));
    EXPECT_EQ(asking->exitCode(), 0);
    EXPECT_EQ(asking->readAllStandardOutput().toStdString(), "answered\n");
}

TEST_F(EndToEndTest, TheProgramItselfClosesOnRequest) {
    QProcess* program = Start(VELLUMAR_PROGRAM, {});
    if (!WaitForListeners(1, {program})) {
        GTEST_SKIP() << "the program opened no window: "
                     << program->readAllStandardError().toStdString();
    }
    EXPECT_EQ(Run(VELLUMAR_PROGRAM, {"/x"}), 0);
    ASSERT_TRUE(program->waitForFinished(10000));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_NE(Settings(Home()).find("[general]\nlastdir="), std::string::npos);
}

// Ctrl+C in a terminal, a session ending or a service manager stopping the program: all save
// like an Exit.
TEST_F(EndToEndTest, TheProgramSavesAndEndsOnInterruptTermAndHangUp) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        fs::remove(Home() / "Vellumar.dat");
        QProcess* program = Start(VELLUMAR_PROGRAM, {});
        if (!WaitForListeners(1, {program})) {
            GTEST_SKIP() << "the program opened no window: "
                         << program->readAllStandardError().toStdString();
        }
        ASSERT_EQ(::kill(static_cast<pid_t>(program->processId()), signal), 0);
        ASSERT_TRUE(program->waitForFinished(10000));
        EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program->exitCode(), 0);
        EXPECT_NE(Settings(Home()).find("[general]\nlastdir="), std::string::npos);
    }
}

}  // namespace
}  // namespace vellumar
