// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

// A file held as a colleague's save writing it over in place holds it, for
// as long as the object lives or until release(): on POSIX its open file
// description lock, on Windows a share mode that lets no other writer, and
// no rename or delete, in (colleaguessave_unix.cpp, colleaguessave_win.cpp).
class ColleaguesSave
{
public:
    explicit ColleaguesSave(const QString &fileName);
    ~ColleaguesSave() { release(); }
    Q_DISABLE_COPY_MOVE(ColleaguesSave)

    bool holds() const { return m_handle != -1; }
    void release();

private:
    qintptr m_handle = -1;
};
