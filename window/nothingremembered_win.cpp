// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "nothingremembered.h"

#include <QSettings>

#include <windows.h>

namespace {

// Where Qt's dialogs keep their settings: HKEY_CURRENT_USER under this key.
const wchar_t sharedKey[] = L"Software\\QtProject";
const QString organization = QStringLiteral("QtProject");
const QString fileDialogGroup = QStringLiteral("FileDialog");

// Opening the key for reading is the test, so a key that cannot be opened for any reason counts as
// absent.
bool keyExists(const wchar_t *path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

} // namespace

// This has to be known before a dialog runs, since the dialog may create the key. The destructor
// chooses by it between deleting the whole key and restoring one group.
NothingRemembered::NothingRemembered() : m_sharedKeyExisted(keyExists(sharedKey))
{
    if (!m_sharedKeyExisted)
        return;
    QSettings settings(QSettings::UserScope, organization);
    settings.beginGroup(fileDialogGroup);
    for (const QString &name : settings.allKeys())
        m_keptBefore.insert(name, settings.value(name));
}

NothingRemembered::~NothingRemembered()
{
    if (!m_sharedKeyExisted) {
        RegDeleteTreeW(HKEY_CURRENT_USER, sharedKey);
        RegDeleteKeyW(HKEY_CURRENT_USER, sharedKey);
        return;
    }
    QSettings settings(QSettings::UserScope, organization);
    // The group is emptied first: writing the old values back would restore those the dialog
    // changed, but leave behind those it added.
    settings.remove(fileDialogGroup);
    settings.beginGroup(fileDialogGroup);
    for (auto kept = m_keptBefore.cbegin(); kept != m_keptBefore.cend(); ++kept)
        settings.setValue(kept.key(), kept.value());
}
