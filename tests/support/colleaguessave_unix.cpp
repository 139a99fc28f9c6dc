// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "colleaguessave.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

// Takes a write lock on an existing file without waiting and keeps the descriptor, whose closing
// drops the lock; any failure leaves holds() false.
ColleaguesSave::ColleaguesSave(const QString &fileName)
{
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return;
    // The zeroed l_len locks to the file's end however it grows, and F_OFD_SETLK demands l_pid 0.
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &whole) != 0) {
        ::close(fd);
        return;
    }
    m_handle = fd;
}

void ColleaguesSave::release()
{
    if (m_handle != -1)
        ::close(int(m_handle));
    m_handle = -1;
}
