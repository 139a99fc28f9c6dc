// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Which names of one command are one file, as Windows takes them: case
// aside, "/" and "..", links to folders, hard links, and paths past MAX_PATH,
// for files that are there and names that are not yet.

#include "outputfiles.h"
#include "windowspath.h"

#include "qtprinters.h"
#include "tempworkdir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <windows.h>

using namespace Qt::StringLiterals;

TEST(OutputIdentity, TwoNamesAreOneFileWhenWindowsTakesThemForOne)
{
    const TempWorkDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir().mkpath(u"real"_s));
    ASSERT_TRUE(TempWorkDir::write(u"d.tkm"_s, "a drill"));
    ASSERT_TRUE(TempWorkDir::write(u"real/there.tkm"_s, "a drill"));
    ASSERT_TRUE(CreateHardLinkW(L"h.tkm", L"d.tkm", nullptr));
    // Wine 8 says it made the link and makes none.
    const bool linked = CreateSymbolicLinkW(L"lnk", L"real",
                                            SYMBOLIC_LINK_FLAG_DIRECTORY |
                                                SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
                        GetFileAttributesW(L"lnk\\there.tkm") != INVALID_FILE_ATTRIBUTES;
    QString deep = u"deep"_s;
    for (int i = 0; i < 6; ++i)
        deep += u'/' + QString(50, QChar(u'a' + i));
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString here = QDir::currentPath();

    // clang-format off
    const struct {
        QString one;
        QString other;
        bool same;
        bool throughLink = false;
    } cases[] = {
        {u"new.tkm"_s, u"NEW.TKM"_s, true},
        {u"sub/../new.tkm"_s, u"new.tkm"_s, true}, // Windows takes ".." as text
        {u"./new.tkm"_s, here + u"/new.tkm"_s, true},
        {u"new.tkm"_s, QDir::toNativeSeparators(here) + u"\\new.tkm"_s, true},
        {u"d.tkm"_s, u"h.tkm"_s, true}, // a hard link
        {u"D.tkm"_s, u"d.tkm"_s, true},
        {deep + u"/new.tkm"_s, WindowsPath::extended(deep + u"/new.tkm"_s), true},
        {u"lnk/new.tkm"_s, u"real/new.tkm"_s, true, true},
        {u"lnk/there.tkm"_s, u"real/there.tkm"_s, true, true},
        {u"lnk/../new.tkm"_s, u"new.tkm"_s, true, true},
        {u"new.tkm"_s, u"new2.tkm"_s, false},
        {u"real/new.tkm"_s, u"new.tkm"_s, false},
        {u"d.tkm"_s, u"real/there.tkm"_s, false},
        {u"lnk/new.tkm"_s, u"new.tkm"_s, false, true},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(QString(c.one + u" / "_s + c.other).toStdString());
        if (c.throughLink && !linked)
            continue; // a system (or a user) without links to folders
        OutputFiles outputs;
        outputs.add(u"ドリル"_s, c.one);
        outputs.add(u"PDF"_s, c.other);
        EXPECT_EQ(outputs.clash(),
                  c.same ? u"ドリル「"_s + c.one + u"」と PDF「"_s + c.other +
                               u"」は同じファイルです。別々のファイルを指定してください。"_s
                         : QString());
    }
    // The test's own files are as they were.
    EXPECT_EQ(TempWorkDir::read(u"d.tkm"_s), "a drill");
    EXPECT_FALSE(QFile::exists(u"new.tkm"_s));
}

TEST(OutputIdentity, ANameThatWindowsKeepsForADeviceIsRefusedBeforeAnythingIsWritten)
{
    for (const QString &name : {u"CON"_s, u"nul.pdf"_s, u"sub/COM1.pdf"_s, u"sub\\LPT¹"_s}) {
        SCOPED_TRACE(name.toStdString());
        OutputFiles outputs;
        outputs.add(u"ドリル"_s, u"d.tkm"_s);
        outputs.add(u"PDF"_s, name);
        EXPECT_EQ(outputs.clash(),
                  u"PDF「"_s + name +
                      u"」は Windows が装置に使う名前のため、ファイル名にできません。"_s);
    }
    // Read, it is refused by the reader; names that only look like one are files.
    for (const QString &name : {u"CONSOLE.pdf"_s, u"COM10.pdf"_s, u"a.CON"_s}) {
        SCOPED_TRACE(name.toStdString());
        OutputFiles outputs;
        outputs.add(u"PDF"_s, name);
        EXPECT_EQ(outputs.clash(), QString());
    }
}
