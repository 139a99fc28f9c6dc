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
#include <windows.h>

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
    // Hidden, of the save's own naming, written a while ago.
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
    const DWORD marks = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY;
    CloseHandle(leave(u".tkm-killed01"_s, marks, 5));
    CloseHandle(leave(u".tkm-justnow1"_s, marks, 0)); // its save may be about to rename it
    const HANDLE live = leave(u".tkm-livesave"_s, marks, 5);
    CloseHandle(leave(u".tkm-visible1"_s, FILE_ATTRIBUTE_NORMAL, 5)); // not made by a save
    CloseHandle(leave(u".tkm-notes"_s, marks, 5));

    // Wine shows every name that begins with a dot as hidden.
    const bool visible = !(GetFileAttributesW(L".tkm-visible1") & FILE_ATTRIBUTE_HIDDEN);

    ASSERT_EQ(SafeFile::save(u"drill1.tkm"_s, "the new drill").failure, std::nullopt);
    QStringList kept = {u".tkm-justnow1"_s, u".tkm-livesave"_s, u".tkm-notes"_s, u"drill1.tkm"_s};
    if (visible)
        kept.insert(3, u".tkm-visible1"_s);
    EXPECT_EQ(TempWorkDir::entries(), kept);
    CloseHandle(live);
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
