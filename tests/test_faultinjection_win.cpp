// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What Windows does its own way: an old drill marked read-only (test_faultinjection_posix.cpp
// has POSIX's permissions; a folder that may not be written needs an access
// control list, which Wine does not keep), the marks of the temporary file,
// the temporary files that killed saves left, and devices that the reader
// would wait on.

#include "drillfilereader.h"
#include "generationrun.h"
#include "processsetup.h"
#include "randomsource.h"
#include "safefile.h"

#include "drillproblems.h"
#include "faultyfilesystem.h"
#include "folderstate.h"
#include "qtprinters.h"
#include "tempworkdir.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

using namespace Qt::StringLiterals;

namespace {

const wchar_t *wide(const QString &path)
{
    return reinterpret_cast<const wchar_t *>(path.utf16());
}

bool setReadOnly(const QString &fileName, bool readOnly)
{
    const auto *path = reinterpret_cast<const wchar_t *>(fileName.utf16());
    return SetFileAttributesW(path, readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
}

} // namespace

TEST(WindowsFaults, AReadOnlyFileIsKept)
{
    const TempWorkDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(TempWorkDir::write(u"drill1.tkm"_s, "last week's drill"));
    ASSERT_TRUE(setReadOnly(u"drill1.tkm"_s, true));
    const auto before = FolderState::snapshot();

    RunInput window(u"drill1"_s, u"20"_s, u"9"_s);
    RandomSource source;
    GenerationRun run(source);
    const RunResult result = run.run(window);
    EXPECT_EQ(result.outcome, RunOutcome::NotWritten);
    EXPECT_TRUE(result.oldFileKept);
    EXPECT_EQ(result.texts(), QStringList({u"drill1.tkm (20題)を作成できませんでした。"_s,
                                           u"同じ名前のファイルが書き込み禁止になっています。"_s,
                                           u"前のファイルはそのまま残っています。"_s}));
    EXPECT_EQ(FolderState::snapshot(), before);

    // Writable again, the same run object replaces it.
    ASSERT_TRUE(setReadOnly(u"drill1.tkm"_s, false));
    ASSERT_TRUE(run.run(window).created());
    EXPECT_EQ(drillProblems(DrillFileReader::readFile(u"drill1.tkm"_s)).size(), 20);
}

TEST(WindowsFaults, TheTemporaryFileIsHiddenAndTemporaryUntilItTakesItsPlace)
{
    const TempWorkDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const bool exists : {false, true}) {
        SCOPED_TRACE(exists);
        if (exists) {
            ASSERT_TRUE(TempWorkDir::write(u"drill1.tkm"_s, "last week's drill"));
        }
        FaultyFileSystem disk;
        DWORD whileWritten = 0;
        disk.before = [&](FaultyFileSystem::Call call) {
            if (call == FaultyFileSystem::Call::Write)
                whileWritten = GetFileAttributesW(wide(disk.temporaries.value(0)));
        };
        ASSERT_EQ(SafeFile::save(u"drill1.tkm"_s, "the new drill", disk).failure, std::nullopt);
        // Wine keeps the hidden mark alone; Windows both.
        const DWORD marks = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY;
        EXPECT_TRUE(whileWritten & FILE_ATTRIBUTE_HIDDEN);
        EXPECT_EQ(GetFileAttributesW(L"drill1.tkm") & marks, 0u);
        EXPECT_EQ(TempWorkDir::entries(), QStringList{u"drill1.tkm"_s});
    }
}

TEST(WindowsFaults, ASaveTakesAwayOnlyTheTemporaryFilesThatNothingHolds)
{
    const TempWorkDir folder;
    ASSERT_TRUE(folder.isValid());
    auto leave = [](const QString &name, DWORD attributes, int minutesAgo) {
        const HANDLE file =
            CreateFileW(wide(name), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
        DWORD written = 0;
        WriteFile(file, "half a drill", 12, &written, nullptr);
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER then{{now.dwLowDateTime, now.dwHighDateTime}};
        then.QuadPart -= quint64(minutesAgo) * 60 * 10'000'000;
        const FILETIME written_at{then.LowPart, then.HighPart};
        SetFileTime(file, nullptr, nullptr, &written_at);
        return file;
    };
    // As a save marks its file: hidden and system (and temporary, which
    // Wine does not keep).
    const DWORD marks = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY;
    CloseHandle(leave(u".~tkm-killed000001.tmp"_s, marks, 5)); // the only one to go
    CloseHandle(leave(u".~tkm-justnow00001.tmp"_s, marks, 0)); // its save may be about to rename it
    const HANDLE live = leave(u".~tkm-livesave0001.tmp"_s, marks, 5);
    // The user's own: of the save's naming but made by hand (hidden, as
    // Explorer or Wine shows a name that begins with a dot), and names
    // close to it.
    CloseHandle(leave(u".~tkm-byhand000001.tmp"_s, FILE_ATTRIBUTE_HIDDEN, 5));
    CloseHandle(leave(u".~tkm-visible00001.tmp"_s, FILE_ATTRIBUTE_NORMAL, 5));
    CloseHandle(leave(u".tkm-settings"_s, marks, 5));
    CloseHandle(leave(u".tkm-20260401"_s, marks, 5));

    ASSERT_EQ(SafeFile::save(u"drill1.tkm"_s, "the new drill").failure, std::nullopt);
    EXPECT_EQ(TempWorkDir::entries(),
              QStringList({u".tkm-20260401"_s, u".tkm-settings"_s, u".~tkm-byhand000001.tmp"_s,
                           u".~tkm-justnow00001.tmp"_s, u".~tkm-livesave0001.tmp"_s,
                           u".~tkm-visible00001.tmp"_s, u"drill1.tkm"_s}));
    CloseHandle(live);
}

TEST(WindowsFaults, TheNewDrillKeepsTheOldOnesMarksAccessAndTimeOfMaking)
{
    // What ReplaceFileW kept: the marks, an access control list of the
    // drill's own (here one that lets the built-in Users group read it) and
    // when it was made.
    const TempWorkDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(TempWorkDir::write(u"drill1.tkm"_s, "last week's drill"));
    auto created = [](const wchar_t *name) {
        const HANDLE file = CreateFileW(name, FILE_READ_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
        FILE_BASIC_INFO basic = {};
        GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic);
        CloseHandle(file);
        return basic.CreationTime.QuadPart;
    };
    auto access = [](const wchar_t *name) {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        LPWSTR text = nullptr;
        QString list;
        if (GetNamedSecurityInfoW(name, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                  nullptr, nullptr, &descriptor) == ERROR_SUCCESS &&
            ConvertSecurityDescriptorToStringSecurityDescriptorW(
                descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr))
            list = QString::fromWCharArray(text);
        LocalFree(text);
        LocalFree(descriptor);
        return list;
    };
    PSECURITY_DESCRIPTOR shared = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FA;;;OW)(A;;FR;;;BU)", SDDL_REVISION_1, &shared, nullptr));
    BOOL present = FALSE, defaulted = FALSE;
    PACL list = nullptr;
    GetSecurityDescriptorDacl(shared, &present, &list, &defaulted);
    const DWORD set =
        SetNamedSecurityInfoW(const_cast<wchar_t *>(L"drill1.tkm"), SE_FILE_OBJECT,
                              DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, list, nullptr);
    LocalFree(shared);
    ASSERT_EQ(set, DWORD(ERROR_SUCCESS));
    ASSERT_TRUE(SetFileAttributesW(L"drill1.tkm", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_SYSTEM));
    const QString before = access(L"drill1.tkm");
    const qint64 made = created(L"drill1.tkm");
    // What the file system keeps of them: Wine keeps no list of a file's own
    // and no time of making that differs from the last change.
    const bool keepsLists = before.contains(u"BU"_s);
    const HANDLE probe = CreateFileW(L"probe", GENERIC_WRITE | FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                     CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    FILE_BASIC_INFO longAgo = {};
    longAgo.CreationTime.QuadPart = made - 10'000'000;
    SetFileInformationByHandle(probe, FileBasicInfo, &longAgo, sizeof longAgo);
    CloseHandle(probe);
    const bool keepsTimes = created(L"probe") == longAgo.CreationTime.QuadPart;
    DeleteFileW(L"probe");

    ASSERT_EQ(SafeFile::save(u"drill1.tkm"_s, "the new drill").failure, std::nullopt);
    EXPECT_EQ(TempWorkDir::read(u"drill1.tkm"_s), "the new drill");
    EXPECT_EQ(GetFileAttributesW(L"drill1.tkm") &
                  (FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY),
              DWORD(FILE_ATTRIBUTE_SYSTEM));
    if (keepsTimes) {
        EXPECT_EQ(created(L"drill1.tkm"), made);
    }
    if (keepsLists) {
        EXPECT_EQ(access(L"drill1.tkm"), before);
    }
    if (!keepsTimes || !keepsLists)
        GTEST_SKIP() << "the marks are kept; this file system keeps no "
                     << (keepsLists ? "" : "access control list of a file's own")
                     << (keepsLists || keepsTimes ? "" : " and no ")
                     << (keepsTimes ? "" : "time of making");
}

TEST(WindowsFaults, TheReaderRefusesDevicesWithoutWaitingOnThem)
{
    // CONIN$ would wait for the keyboard, CON and COM¹ reach a device.
    for (const QString &name : {u"CONIN$"_s, u"con"_s, u"COM¹.tkm"_s, u"sub\\NUL.tkm"_s}) {
        SCOPED_TRACE(name.toStdString());
        const DrillFileReader::Result result = DrillFileReader::readFile(name);
        const auto *refusal = std::get_if<DrillFileReader::Refusal>(&result);
        ASSERT_NE(refusal, nullptr);
        EXPECT_EQ(refusal->message(),
                  u"「"_s + name + u"」は普通のファイルではないため、読みません。"_s);
    }
}

TEST(WindowsFaults, ADrillWithASecondNameIsWrittenOverInPlace)
{
    // ReplaceFileW would give the name a new file and leave the other name
    // with the old drill.
    const TempWorkDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(TempWorkDir::write(u"drill1.tkm"_s, "last week's drill"));
    if (!CreateHardLinkW(L"other.tkm", L"drill1.tkm", nullptr))
        GTEST_SKIP() << "this file system has no hard links";
    const SaveResult saved = SafeFile::save(u"drill1.tkm"_s, "the new drill");
    ASSERT_EQ(saved.failure, std::nullopt);
    EXPECT_EQ(
        saved.inPlace,
        u"ほかの名前（リンク）からも新しい内容が見えるよう、前のファイルに上書きしました。"_s);
    EXPECT_EQ(TempWorkDir::read(u"other.tkm"_s), "the new drill");
    EXPECT_EQ(TempWorkDir::entries(), QStringList({u"drill1.tkm"_s, u"other.tkm"_s}));
}

TEST(WindowsFaults, TheBackupOfASaveInPlaceIsWholeVisibleAndOnlyEverReplacesItsOwn)
{
    // While a drill with a second name is written over, its old bytes are in
    // NAME~, marked as the program's (system) but not hidden, for the teacher
    // to find; a NAME~ that a killed save left is replaced, the teacher's own
    // is left as it is, and the save says that it kept no backup.
    const TempWorkDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct
    {
        const char *left; // NAME~ before the save, if any
        DWORD attributes;
        bool backedUp;
    } cases[] = {
        {nullptr, 0, true},
        {"half a backup", FILE_ATTRIBUTE_SYSTEM, true},
        {"the teacher's notes", FILE_ATTRIBUTE_NORMAL, false},
        {"the teacher's notes", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.left ? c.left : "none");
        ASSERT_TRUE(TempWorkDir::write(u"drill1.tkm"_s, "last week's drill"));
        ASSERT_TRUE(CreateHardLinkW(L"other.tkm", L"drill1.tkm", nullptr));
        if (c.left) {
            ASSERT_TRUE(TempWorkDir::write(u"drill1.tkm~"_s, c.left));
            ASSERT_TRUE(SetFileAttributesW(L"drill1.tkm~", c.attributes));
        }
        FaultyFileSystem disk;
        QByteArray meanwhile;
        DWORD marks = 0;
        disk.before = [&](FaultyFileSystem::Call call) {
            if (call == FaultyFileSystem::Call::Overwrite) {
                meanwhile = TempWorkDir::read(u"drill1.tkm~"_s);
                marks = GetFileAttributesW(L"drill1.tkm~");
            }
        };
        const SaveResult saved = SafeFile::save(u"drill1.tkm"_s, "the new drill", disk);
        ASSERT_EQ(saved.failure, std::nullopt);
        EXPECT_EQ(TempWorkDir::read(u"other.tkm"_s), "the new drill");
        if (c.backedUp) {
            EXPECT_EQ(meanwhile, "last week's drill");
            EXPECT_EQ(marks & (FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN),
                      DWORD(FILE_ATTRIBUTE_SYSTEM));
            EXPECT_EQ(saved.noBackup, QString());
            EXPECT_EQ(TempWorkDir::entries(), QStringList({u"drill1.tkm"_s, u"other.tkm"_s}));
        } else {
            EXPECT_EQ(saved.noBackup, u"上書きする間の控え「drill1.tkm~」を残せませんでした。"_s);
            EXPECT_EQ(TempWorkDir::read(u"drill1.tkm~"_s), c.left);
            EXPECT_EQ(TempWorkDir::entries(),
                      QStringList({u"drill1.tkm"_s, u"drill1.tkm~"_s, u"other.tkm"_s}));
        }
        for (const wchar_t *name : {L"drill1.tkm~", L"other.tkm", L"drill1.tkm"}) {
            SetFileAttributesW(name, FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(name);
        }
    }
}

TEST(WindowsFaults, SavesInPlaceAtOnceLeaveOneWholeDrill)
{
    // The file is held, shared for reading alone, from the reading of the
    // old bytes to the last check of the new ones: the others wait for it.
    const TempWorkDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(TempWorkDir::write(u"drill1.tkm"_s, "last week's drill"));
    ASSERT_TRUE(CreateHardLinkW(L"other.tkm", L"drill1.tkm", nullptr));
    constexpr int writers = 8;
    QList<QByteArray> drills;
    for (int i = 0; i < writers; ++i)
        drills << QByteArray(256 * 1024, char('a' + i));
    std::vector<SaveResult> results(writers);
    std::vector<std::thread> threads;
    for (int i = 0; i < writers; ++i)
        threads.emplace_back([&, i] { results[i] = SafeFile::save(u"drill1.tkm"_s, drills[i]); });
    for (std::thread &thread : threads)
        thread.join();
    for (const SaveResult &result : results) {
        EXPECT_EQ(result.failure, std::nullopt);
        EXPECT_FALSE(result.inPlace.isEmpty());
    }
    const QByteArray left = TempWorkDir::read(u"drill1.tkm"_s);
    EXPECT_TRUE(drills.contains(left)) << left.left(40).toStdString();
    EXPECT_EQ(TempWorkDir::read(u"other.tkm"_s), left);
    EXPECT_EQ(TempWorkDir::entries(), QStringList({u"drill1.tkm"_s, u"other.tkm"_s}));
}

TEST(WindowsFaults, CtrlCDeletesTheTemporaryFileOfASaveUnderWay)
{
    // The test runs itself again, with a console of its own, where Ctrl+C is
    // pressed while the drill is written.
    if (qEnvironmentVariableIsSet("TKM_TEST_CTRL_C")) {
        ProcessSetup::prepare();
        FaultyFileSystem disk;
        disk.before = [](FaultyFileSystem::Call call) {
            if (call == FaultyFileSystem::Call::Write) {
                GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
                Sleep(INFINITE); // the program ends on the handler's thread
            }
        };
        SafeFile::save(u"drill1.tkm"_s, "the new drill", disk);
        return;
    }
    const TempWorkDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(TempWorkDir::write(u"drill1.tkm"_s, "last week's drill"));
    wchar_t program[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
    std::wstring command =
        L"\"" + std::wstring(program) +
        L"\" --gtest_filter=WindowsFaults.CtrlCDeletesTheTemporaryFileOfASaveUnderWay";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child = {};
    SetEnvironmentVariableW(L"TKM_TEST_CTRL_C", L"1");
    const bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE,
                                        CREATE_NEW_CONSOLE, nullptr, nullptr, &startup, &child);
    SetEnvironmentVariableW(L"TKM_TEST_CTRL_C", nullptr);
    ASSERT_TRUE(started);
    const bool ended = WaitForSingleObject(child.hProcess, 60000) == WAIT_OBJECT_0;
    if (!ended)
        TerminateProcess(child.hProcess, 1);
    DWORD status = 0;
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    ASSERT_TRUE(ended) << "Ctrl+C did not end the save";
    // Windows' own handler ends the program as Ctrl+C does; Wine's with 0.
    const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version");
    EXPECT_EQ(status, wine ? 0 : DWORD(STATUS_CONTROL_C_EXIT));
    EXPECT_EQ(TempWorkDir::entries(), QStringList{u"drill1.tkm"_s});
    EXPECT_EQ(TempWorkDir::read(u"drill1.tkm"_s), "last week's drill");
}

TEST(WindowsFaults, CtrlCDuringASaveInPlaceLetsItEndAndSaysWhatItDid)
{
    // As above, with a drill that has a second name: Ctrl+C comes while the
    // old drill is written over, and the program ends once the new one is
    // whole, saying so on standard error.
    if (qEnvironmentVariableIsSet("TKM_TEST_CTRL_C")) {
        ProcessSetup::prepare();
        FaultyFileSystem disk;
        disk.before = [](FaultyFileSystem::Call call) {
            if (call == FaultyFileSystem::Call::Overwrite)
                GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
        };
        SafeFile::save(u"drill1.tkm"_s, "the new drill", disk);
        Sleep(INFINITE); // the program ends on the handler's thread
    }
    const TempWorkDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(TempWorkDir::write(u"drill1.tkm"_s, "last week's drill"));
    ASSERT_TRUE(CreateHardLinkW(L"other.tkm", L"drill1.tkm", nullptr));
    wchar_t program[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
    std::wstring command =
        L"\"" + std::wstring(program) +
        L"\" --gtest_filter=WindowsFaults.CtrlCDuringASaveInPlaceLetsItEndAndSaysWhatItDid";
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inherited, 0));
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdError = writeEnd;
    startup.hStdOutput = writeEnd;
    PROCESS_INFORMATION child = {};
    SetEnvironmentVariableW(L"TKM_TEST_CTRL_C", L"1");
    const bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE,
                                        CREATE_NEW_CONSOLE, nullptr, nullptr, &startup, &child);
    SetEnvironmentVariableW(L"TKM_TEST_CTRL_C", nullptr);
    CloseHandle(writeEnd);
    ASSERT_TRUE(started);
    QByteArray said;
    char buffer[4096];
    DWORD count = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &count, nullptr) && count > 0)
        said.append(buffer, qsizetype(count));
    CloseHandle(readEnd);
    const bool ended = WaitForSingleObject(child.hProcess, 60000) == WAIT_OBJECT_0;
    if (!ended)
        TerminateProcess(child.hProcess, 1);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    ASSERT_TRUE(ended) << "Ctrl+C did not end the save";
    EXPECT_TRUE(QString::fromLocal8Bit(said).contains(
        u"「drill1.tkm」を書き終えてから、中断しました。\r\n"_s))
        << said.toStdString();
    EXPECT_EQ(TempWorkDir::read(u"drill1.tkm"_s), "the new drill");
    EXPECT_EQ(TempWorkDir::read(u"other.tkm"_s), "the new drill");
    EXPECT_EQ(TempWorkDir::entries(), QStringList({u"drill1.tkm"_s, u"other.tkm"_s}));
}
