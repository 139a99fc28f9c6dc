// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Paths past MAX_PATH.  Windows takes them in their plain form only where the
// LongPathsEnabled policy is set, and always in the \\?\ form, which the file
// layer gives it.  Wine enforces no such limit, so the saves below would pass
// there with plain paths too: the conversion itself is checked case by case.

#include "drillfilereader.h"
#include "generationrun.h"
#include "randomsource.h"
#include "safefile.h"
#include "windowspath.h"

#include "drillproblems.h"
#include "faultyfilesystem.h"
#include "qtprinters.h"
#include "tempworkdir.h"

#include <gtest/gtest.h>

#include <QDir>

#include <windows.h>

using namespace Qt::StringLiterals;

TEST(LongPaths, EveryFormOfAPathIsMadeWholeInTheLongForm)
{
    const QString here = QDir::toNativeSeparators(QDir::currentPath());
    ASSERT_EQ(here[1], u':') << "the tests run on a drive";
    const QString drive = here.left(2);
    const QString parent = here.left(here.lastIndexOf(u'\\'));
    const QString x300(300, u'x');
    // clang-format off
    const struct {
        QString path;
        QString extended;
    } cases[] = {
        {u"C:\\a\\b.tkm"_s, u"\\\\?\\C:\\a\\b.tkm"_s},
        {u"C:/a/./b/../c.tkm"_s, u"\\\\?\\C:\\a\\c.tkm"_s},
        {u"c:\\a\\\\b.tkm"_s, u"\\\\?\\c:\\a\\b.tkm"_s},
        {u"\\\\server\\share\\d\\x.tkm"_s, u"\\\\?\\UNC\\server\\share\\d\\x.tkm"_s},
        {u"//server/share/d/../x.tkm"_s, u"\\\\?\\UNC\\server\\share\\x.tkm"_s},
        {u"sub/x.tkm"_s, u"\\\\?\\"_s + here + u"\\sub\\x.tkm"_s},
        {u"./sub\\..\\x.tkm"_s, u"\\\\?\\"_s + here + u"\\x.tkm"_s},
        {u"..\\x.tkm"_s, u"\\\\?\\"_s + parent + u"\\x.tkm"_s},
        {u"\\x.tkm"_s, u"\\\\?\\"_s + drive + u"\\x.tkm"_s},
        {u"sub/"_s + x300, u"\\\\?\\"_s + here + u"\\sub\\"_s + x300},
        // Already in a form the system takes as it is.
        {u"\\\\?\\C:\\a\\..\\b"_s, u"\\\\?\\C:\\a\\..\\b"_s},
        {u"\\\\?\\UNC\\server\\share\\x"_s, u"\\\\?\\UNC\\server\\share\\x"_s},
        {u"\\\\.\\COM1"_s, u"\\\\.\\COM1"_s},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(WindowsPath::extended(c.path), c.extended);
    }

    // Only what is too long for a plain call is changed.
    for (const QString &path :
         {u"C:\\a\\b.tkm"_s, u"sub/x.tkm"_s, u"..\\x.tkm"_s, u"\\\\s\\t\\x"_s})
        EXPECT_EQ(WindowsPath::native(path), path);
    for (const QString &path :
         QStringList{u"C:\\"_s + x300, u"sub/"_s + x300, u"\\\\server\\share\\"_s + x300,
                     u"C:\\"_s + QString(130, u'y') + u"\\"_s + QString(130, u'z')}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(WindowsPath::native(path), WindowsPath::extended(path));
    }
}

TEST(LongPaths, ADrillPastMaxPathIsWrittenReplacedAndReadBack)
{
    const TempWorkDir folder;
    ASSERT_TRUE(folder.isValid());
    // Six folders of fifty characters each.
    QStringList parts;
    for (char16_t letter : u"あいうえおか")
        if (letter)
            parts << QString(50, QChar(letter));
    const QString deep = parts.join(u'/');
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString absolute = QDir::toNativeSeparators(QDir(deep).absolutePath());
    ASSERT_GT(absolute.size(), 300);

    // As typed into the window, relative with "/" and whole with "\".
    for (const QString &name : QStringList{deep + u"/drill1"_s, absolute + u"\\drill2"_s}) {
        SCOPED_TRACE(name.toStdString());
        const RunInput window(name, u"20"_s, u"9"_s);
        RandomSource source;
        GenerationRun run(source);
        for (int time = 0; time < 2; ++time) { // made, then replaced
            const RunResult result = run.run(window);
            ASSERT_TRUE(result.created()) << result.texts().join(u' ').toStdString();
            EXPECT_EQ(drillProblems(DrillFileReader::readFile(name + u".tkm"_s)).size(), 20);
        }
    }
    EXPECT_EQ(TempWorkDir::entries(deep), QStringList({u"drill1.tkm"_s, u"drill2.tkm"_s}));

    // The system is given the long form.
    FaultyFileSystem disk;
    ASSERT_EQ(SafeFile::save(deep + u"/drill1.tkm"_s, "the new drill", disk).failure, std::nullopt);
    ASSERT_EQ(disk.temporaries.size(), 1);
    EXPECT_TRUE(disk.temporaries[0].startsWith(u"\\\\?\\"_s)) << disk.temporaries[0].toStdString();

    // Written over in place, with its backup beside it while it is.
    ASSERT_TRUE(CreateHardLinkW(WindowsPath::wide(WindowsPath::extended(deep + u"/other.tkm"_s)),
                                WindowsPath::wide(WindowsPath::extended(deep + u"/drill1.tkm"_s)),
                                nullptr));
    const SaveResult inPlace = SafeFile::save(deep + u"/drill1.tkm"_s, "written in place");
    ASSERT_EQ(inPlace.failure, std::nullopt);
    EXPECT_FALSE(inPlace.inPlace.isEmpty());
    EXPECT_EQ(TempWorkDir::read(deep + u"/other.tkm"_s), "written in place");
    EXPECT_EQ(TempWorkDir::entries(deep),
              QStringList({u"drill1.tkm"_s, u"drill2.tkm"_s, u"other.tkm"_s}));
}
