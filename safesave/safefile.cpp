// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "safefile.h"

SafeFile::SafeFile(QString fileName, FileSystem &fileSystem)
    : m_fileName(std::move(fileName)), m_fileSystem(fileSystem)
{
}

SafeFile::~SafeFile()
{
    discard();
}

bool SafeFile::open()
{
    if (const FileError error = m_fileSystem.resolve(m_fileName, m_target); error.failed())
        return fail(error);
    FileError error = m_fileSystem.createTemporary(m_target.folder, m_handle, m_temporaryPath);
    if (error.failed()) {
        // Rewriting the old file in place would work, but a crash in the
        // middle would then leave half a drill: refuse instead.
        if (error.problem == FileProblem::NoPermission && m_target.exists)
            error = {FileProblem::FolderNotWritable, 0, m_target.folder};
        return fail(error);
    }
    m_open = true;
    return true;
}

bool SafeFile::write(std::string_view bytes)
{
    if (!m_open)
        return false;
    if (const FileError error = m_fileSystem.write(m_handle, bytes); error.failed())
        return fail(error);
    return true;
}

bool SafeFile::commit()
{
    if (!m_open)
        return false;
    m_fileSystem.carryOver(m_handle, m_target);
    // The sync comes first and its failure counts: a file renamed into place
    // before its bytes reached the disk can come back empty after a crash.
    if (const FileError error = m_fileSystem.sync(m_handle); error.failed())
        return fail(error);
    m_open = false;
    if (const FileError error = m_fileSystem.close(m_handle); error.failed()) {
        m_fileSystem.remove(m_temporaryPath);
        return fail(error);
    }
    if (const FileError error = m_fileSystem.replace(m_temporaryPath, m_target); error.failed()) {
        m_fileSystem.remove(m_temporaryPath);
        return fail(error);
    }
    if (m_fileSystem.syncFolder(m_target.folder).failed())
        m_warning = QStringLiteral("記録を確認できず、停電で失われるおそれがあります。");
    return true;
}

std::optional<SaveFailure> SafeFile::save(const QString &fileName, QByteArrayView bytes,
                                          FileSystem &fileSystem)
{
    SafeFile file(fileName, fileSystem);
    if (file.open() && file.write(std::string_view(bytes.data(), size_t(bytes.size()))))
        file.commit();
    return file.failure();
}

bool SafeFile::fail(const FileError &error)
{
    discard();
    m_failure = SaveFailure{reason(error, m_fileName), m_target.exists};
    return false;
}

void SafeFile::discard()
{
    if (!m_open)
        return;
    m_open = false;
    m_fileSystem.close(m_handle);
    m_fileSystem.remove(m_temporaryPath);
}

QString SafeFile::reason(const FileError &error, const QString &fileName)
{
    const QString path = error.path.isEmpty() ? fileName : error.path;
    switch (error.problem) {
    case FileProblem::None:
        break;
    case FileProblem::FolderMissing:
        return QStringLiteral("フォルダ「%1」が見つかりません。").arg(path);
    case FileProblem::WorkingFolderGone:
        return QStringLiteral("作業中のフォルダが削除されたか、移動されました。");
    case FileProblem::NotAFolder:
        return QStringLiteral("「%1」はフォルダではありません。").arg(path);
    case FileProblem::NoPermission:
        return QStringLiteral("この場所に書き込む権限がありません。");
    case FileProblem::ReadOnlyFileSystem:
        return QStringLiteral("この場所は読み取り専用です。");
    case FileProblem::IsAFolder:
        return QStringLiteral("同じ名前のフォルダがあります。");
    case FileProblem::TargetReadOnly:
        return QStringLiteral("同じ名前のファイルが書き込み禁止になっています。");
    case FileProblem::FolderNotWritable:
        return QStringLiteral("フォルダに書き込めないため、安全に置き換えられません。");
    case FileProblem::NotARegularFile:
        return QStringLiteral("「%1」は普通のファイルではないため、置き換えません。").arg(path);
    case FileProblem::UnsafeLink:
        return QStringLiteral("「%1」は他のユーザーのリンクのため、たどりません。").arg(path);
    case FileProblem::TooManyLinks:
        return QStringLiteral("「%1」のリンクが多すぎるか、循環しています。").arg(path);
    case FileProblem::DiskFull:
        return QStringLiteral("ディスクの空きが足りません。");
    case FileProblem::FileTooLarge:
        return QStringLiteral("ファイルが大きすぎます。");
    case FileProblem::NameTooLong:
        return QStringLiteral("ファイル名が長すぎます。");
    case FileProblem::InvalidName:
        return QStringLiteral("ファイル名に使えない文字があります。");
    case FileProblem::InUse:
        return QStringLiteral("ファイルがほかのプログラムで使われています。");
    case FileProblem::DeviceError:
        return QStringLiteral("ディスクに書き込めませんでした（装置のエラー）。");
    case FileProblem::Other:
        break;
    }
    return QStringLiteral("書き込めませんでした（システムのエラー番号 %1）。").arg(error.code);
}
