// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <functional>
#include <optional>

class QObject;

// Opens a folder that exists in the desktop's file manager.  The desktop
// may answer only after the call returns (on Linux a program of its own is
// asked, which may stay as long as the file manager does): `answered` is
// called once, when it has, with nothing when the folder opened and why not,
// in Japanese, when it did not; never after `context` is gone.
void openFolder(QObject *context, const QString &folder,
                std::function<void(const std::optional<QString> &why)> answered);
