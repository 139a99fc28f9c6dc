// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Other programs that read the drill while it is saved, as a virus scanner,
// the search indexer, a backup such as OneDrive's or Explorer do on Windows:
// from a process of their own, shared for reading only, so that the file may
// be neither replaced nor written while they hold it.  A save never fails
// because of a glance, and says why when a reader does not let go.

#include "generationrun.h"
#include "randomsource.h"
#include "safefile.h"

#include "faultyfilesystem.h"
#include "qtprinters.h"
#include "tempworkdir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <string>
#include <vector>
#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

// The test program once more, as the reader: it waits for a glance, opens
// the drill and every file of the save's naming beside it, says it holds
// them, and lets go after `holdMs` milliseconds (or when released, for a
// negative one).  It ends with the count of the save's files it could open.
constexpr wchar_t readerVariable[] = L"TKM_TEST_READER";

std::wstring eventName(DWORD parent, const wchar_t *what)
{
    return L"Local\\tkm-reader-" + std::to_wstring(parent) + L'-' + what;
}

// The setting: the test's process, the hold and the folder.
[[noreturn]] void beTheReader(const std::wstring &setting)
{
    const size_t space = setting.find(L' '), secondSpace = setting.find(L' ', space + 1);
    const DWORD parent = DWORD(std::stoul(setting));
    const int holdMs = std::stoi(setting.substr(space + 1));
    SetCurrentDirectoryW(setting.substr(secondSpace + 1).c_str());
    auto event = [&](const wchar_t *what) {
        return OpenEventW(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, eventName(parent, what).c_str());
    };
    const HANDLE glance = event(L"glance"), held = event(L"held"), release = event(L"release"),
                 quit = event(L"quit");
    UINT temporariesOpened = 0;
    const HANDLE wakers[] = {quit, glance};
    while (WaitForMultipleObjects(2, wakers, FALSE, 60000) == WAIT_OBJECT_0 + 1) {
        std::vector<HANDLE> open;
        auto hold = [&](const wchar_t *name) {
            const HANDLE file = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE)
                open.push_back(file);
            return file != INVALID_HANDLE_VALUE;
        };
        hold(L"drill1.tkm");
        hold(L"drill1.tkm~");
        WIN32_FIND_DATAW found;
        const HANDLE search = FindFirstFileW(L".~tkm-*", &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                temporariesOpened += hold(found.cFileName);
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        SetEvent(held);
        if (holdMs < 0)
            WaitForSingleObject(release, 60000);
        else
            Sleep(DWORD(holdMs)); // how long such a reader keeps a file
        for (const HANDLE file : open)
            CloseHandle(file);
    }
    ExitProcess(temporariesOpened);
}

// The reader of the working folder, from another process.
class Reader
{
public:
    // First in each test: in the reader's process, it is the reader.
    static void serveIfAsked()
    {
        if (const DWORD length = GetEnvironmentVariableW(readerVariable, nullptr, 0)) {
            std::wstring setting(length, L'\0');
            GetEnvironmentVariableW(readerVariable, setting.data(), length);
            setting.resize(length - 1);
            beTheReader(setting);
        }
    }

    explicit Reader(int holdMs)
    {
        const DWORD self = GetCurrentProcessId();
        for (auto [event, what] : {std::pair{&m_glance, L"glance"},
                                   {&m_held, L"held"},
                                   {&m_release, L"release"},
                                   {&m_quit, L"quit"}})
            *event = CreateEventW(nullptr, FALSE, FALSE, eventName(self, what).c_str());
        wchar_t program[32768];
        GetModuleFileNameW(nullptr, program, DWORD(std::size(program)));
        const auto *test = testing::UnitTest::GetInstance()->current_test_info();
        std::wstring command = L"\"" + std::wstring(program) + L"\" --gtest_filter=" +
                               QString::fromLatin1(test->test_suite_name())
                                   .append(u'.')
                                   .append(QLatin1String(test->name()))
                                   .toStdWString();
        const std::wstring setting = std::to_wstring(self) + L' ' + std::to_wstring(holdMs) + L' ' +
                                     QDir::currentPath().toStdWString();
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        SetEnvironmentVariableW(readerVariable, setting.c_str());
        m_started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &m_process);
        SetEnvironmentVariableW(readerVariable, nullptr);
    }
    ~Reader()
    {
        finish();
        for (const HANDLE event : {m_glance, m_held, m_release, m_quit})
            CloseHandle(event);
    }
    Q_DISABLE_COPY_MOVE(Reader)

    bool started() const { return m_started; }

    // Returns once the reader holds what it could open.
    bool glance()
    {
        SetEvent(m_glance);
        return WaitForSingleObject(m_held, 60000) == WAIT_OBJECT_0;
    }
    void release() { SetEvent(m_release); }

    // How many of the save's own files the reader could open; -1 when it did
    // not end.
    int finish()
    {
        if (!m_started)
            return -1;
        m_started = false;
        SetEvent(m_release);
        SetEvent(m_quit);
        const bool ended = WaitForSingleObject(m_process.hProcess, 60000) == WAIT_OBJECT_0;
        if (!ended)
            TerminateProcess(m_process.hProcess, 1);
        DWORD status = 0;
        GetExitCodeProcess(m_process.hProcess, &status);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
        return ended ? int(status) : -1;
    }

private:
    HANDLE m_glance = nullptr, m_held = nullptr, m_release = nullptr, m_quit = nullptr;
    PROCESS_INFORMATION m_process = {};
    bool m_started = false;
};

// Whether another process holds the file so that it could not be replaced.
bool heldElsewhere(const wchar_t *name)
{
    const HANDLE file = CreateFileW(name, DELETE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION;
}

} // namespace

TEST(Readers, AGlanceAtTheOldOrTheNewFileNeverFailsASave)
{
    // On the usual path the reader looks as the new file is about to take
    // the old one's place; written over in place (a drill with a second
    // name), as the old file is about to be opened, as its backup NAME~ is
    // about to be removed (after the new bytes are read back), and as a
    // NAME~ that a killed save left is about to be replaced.
    Reader::serveIfAsked();
    const TempWorkDir folder;
    ASSERT_TRUE(folder.isValid());
    Reader reader(100);
    ASSERT_TRUE(reader.started());
    const struct
    {
        const char *what;
        FaultyFileSystem::Call when;
        int nth; // of the calls of that kind in one save
        const wchar_t *held;
        bool staleBackup = false;
    } cases[] = {
        {"replaced", FaultyFileSystem::Call::Replace, 1, L"drill1.tkm"},
        {"in place", FaultyFileSystem::Call::OpenInPlace, 1, L"drill1.tkm"},
        {"its backup", FaultyFileSystem::Call::ReadAll, 2, L"drill1.tkm~"},
        {"a stale backup", FaultyFileSystem::Call::KeepBackup, 1, L"drill1.tkm~", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const bool inPlace = c.when != FaultyFileSystem::Call::Replace;
        ASSERT_TRUE(TempWorkDir::write(u"drill1.tkm"_s, "last week's drill"));
        if (inPlace) {
            ASSERT_TRUE(CreateHardLinkW(L"other.tkm", L"drill1.tkm", nullptr));
        }
        FaultyFileSystem disk;
        int calls = 0;
        int glanced = 0;
        disk.before = [&](FaultyFileSystem::Call call) {
            if (call == c.when && ++calls % c.nth == 0 && reader.glance() && heldElsewhere(c.held))
                ++glanced;
        };
        for (int i = 0; i < 5; ++i) {
            const QByteArray drill = "drill " + QByteArray::number(i);
            if (c.staleBackup) {
                ASSERT_TRUE(TempWorkDir::write(u"drill1.tkm~"_s, "half a backup"));
                ASSERT_TRUE(SetFileAttributesW(L"drill1.tkm~", FILE_ATTRIBUTE_SYSTEM));
            }
            const SaveResult saved = SafeFile::save(u"drill1.tkm"_s, drill, disk);
            ASSERT_EQ(saved.failure, std::nullopt);
            EXPECT_EQ(!saved.inPlace.isEmpty(), inPlace);
            EXPECT_EQ(saved.noBackup, QString());
            EXPECT_EQ(TempWorkDir::read(u"drill1.tkm"_s), drill);
        }
        EXPECT_EQ(glanced, 5);
        EXPECT_EQ(TempWorkDir::entries(), inPlace ? QStringList({u"drill1.tkm"_s, u"other.tkm"_s})
                                                  : QStringList{u"drill1.tkm"_s});
        if (inPlace) {
            EXPECT_EQ(TempWorkDir::read(u"other.tkm"_s), "drill 4");
        }
        QFile::remove(u"other.tkm"_s);
    }
    // Shared with nobody, the new file could never be opened by it.
    EXPECT_EQ(reader.finish(), 0);
}

TEST(Readers, AReaderThatKeepsTheOldFileIsWaitedForAndThenNamed)
{
    Reader::serveIfAsked();
    const TempWorkDir folder;
    ASSERT_TRUE(folder.isValid());
    Reader reader(-1);
    ASSERT_TRUE(reader.started());
    ASSERT_TRUE(TempWorkDir::write(u"drill1.tkm"_s, "last week's drill"));
    ASSERT_TRUE(reader.glance());

    const RunInput window(u"drill1"_s, u"20"_s, u"9"_s);
    RandomSource source;
    GenerationRun run(source);
    const RunResult result = run.run(window);
    EXPECT_EQ(result.outcome, RunOutcome::NotWritten);
    EXPECT_TRUE(result.oldFileKept);
    EXPECT_EQ(result.texts(), QStringList({u"drill1.tkm (20題)を作成できませんでした。"_s,
                                           u"ファイルがほかのプログラムで使われています。"_s,
                                           u"前のファイルはそのまま残っています。"_s}));
    EXPECT_EQ(TempWorkDir::read(u"drill1.tkm"_s), "last week's drill");
    EXPECT_EQ(TempWorkDir::entries(), QStringList{u"drill1.tkm"_s});

    // Let go of, it is replaced.
    reader.release();
    EXPECT_EQ(reader.finish(), 0);
    EXPECT_TRUE(run.run(window).created());
    EXPECT_NE(TempWorkDir::read(u"drill1.tkm"_s), "last week's drill");
}
