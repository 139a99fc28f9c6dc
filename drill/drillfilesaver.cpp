// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drillfilesaver.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

std::optional<DrillFileSaver::Failure> DrillFileSaver::save(const QString &fileName,
                                                            QByteArrayView bytes)
{
    // The system ends a name at a NUL, and QSaveFile passes it on: the file
    // would land under a shorter name, perhaps over another file.
    if (fileName.contains(QChar(0)))
        return Failure{QStringLiteral("ファイル名に使えない文字があります。"), false};

    const QString path = pathOnDisk(fileName);
    const bool hadOldFile = QFileInfo(path).isFile();
    auto failure = [&](int errorNumber, const QString &systemText) {
        return Failure{failureReason(fileName, errorNumber, systemText), hadOldFile};
    };

    QSaveFile file(path);
    errno = 0;
    // Unbuffered, so that every write reaches the file at once and a failing
    // one shows at the call that made it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int errorNumber = errno;
        return failure(errorNumber, file.errorString());
    }

    // A write can stop short without an error (a size limit, a full disk):
    // QSaveFile reports the shorter count and would still commit the
    // truncated file.  So every byte is accounted for before the commit.
    qsizetype written = 0;
    while (written < bytes.size()) {
        errno = 0;
        const qint64 count = file.write(bytes.data() + written, bytes.size() - written);
        if (count <= 0) {
            const int errorNumber = errno;
            file.cancelWriting(); // the temporary file goes with `file`
            return failure(errorNumber, file.errorString());
        }
        written += count;
    }

    errno = 0;
    if (!file.commit()) {
        const int errorNumber = errno;
        return failure(errorNumber, file.errorString());
    }
    return std::nullopt;
}

QString DrillFileSaver::pathOnDisk(const QString &fileName)
{
    return fileName.startsWith(u':') ? u"./" + fileName : fileName;
}

QString DrillFileSaver::failureReason(const QString &fileName, int errorNumber,
                                      const QString &systemText)
{
    const QFileInfo target(pathOnDisk(fileName));
    switch (errorNumber) {
    case ENOENT:
        return QStringLiteral("フォルダ「%1」が見つかりません。").arg(target.path());
    case ENOTDIR:
        return QStringLiteral("「%1」はフォルダではありません。").arg(target.path());
    case EACCES:
    case EPERM:
        return QStringLiteral("この場所に書き込む権限がありません。");
    case EROFS:
        return QStringLiteral("この場所は読み取り専用です。");
    case EISDIR:
        return QStringLiteral("同じ名前のフォルダがあります。");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("ディスクの空きが足りません。");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます。");
    case ENAMETOOLONG:
        return QStringLiteral("ファイル名が長すぎます。");
    case 0:
        // QSaveFile refuses these itself, before the system is asked.
        if (target.isDir())
            return QStringLiteral("同じ名前のフォルダがあります。");
        if (target.exists() && !target.isWritable())
            return QStringLiteral("同じ名前のファイルが書き込み禁止になっています。");
        break;
    default:
        break;
    }
    // Anything rarer in the system's own words.
    if (systemText.isEmpty())
        return QStringLiteral("書き込めませんでした。");
    return QStringLiteral("書き込めませんでした（%1）。").arg(systemText);
}
