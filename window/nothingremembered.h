// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

// The program remembers nothing between runs, but Qt's file dialog saves
// what it saw when it goes (the folder, its history, the view) in the
// settings that every Qt program shares: ~/.config/QtProject.conf, or the
// registry on Windows.  While one of these lives, nothing of that is kept:
// create it before the dialog, so that it outlives it.
//
// On Linux the dialogs' settings go nowhere, so that no file is written (and
// none of another program's history is read).  On Windows, whose settings
// are the registry's, what the dialog wrote is taken away again, and what
// another program had kept there is put back.
class NothingRemembered
{
public:
    NothingRemembered();
    ~NothingRemembered();
    Q_DISABLE_COPY_MOVE(NothingRemembered)

private:
    bool m_sharedKeyExisted = false;
    QMap<QString, QVariant> m_keptBefore; // another program's, to put back
};
