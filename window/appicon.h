// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>

// The program's icon, in every size it ships, from its own resources: the
// same on every platform, with or without an icon theme.
QIcon applicationIcon();
