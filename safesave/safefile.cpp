// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "safefile.h"

#include "interruptcleanup.h"

#include <new>

namespace {

// `No` yields an empty string, which SaveResult::notes() leaves out, so a plain replace shows no
// line.
QString inPlaceNote(FileSystem::InPlace why)
{
    switch (why) {
    case FileSystem::InPlace::No:
        break;
    case FileSystem::InPlace::OtherOwner:
        return QStringLiteral("所有者とグループを保つため、前のファイルに上書きしました。");
    case FileSystem::InPlace::OtherNames:
        return QStringLiteral(
            "ほかの名前（リンク）からも新しい内容が見えるよう、前のファイルに上書きしました。");
    case FileSystem::InPlace::FolderNotWritable:
        return QStringLiteral("フォルダに書き込めないため、前のファイルに上書きしました。");
    }
    return {};
}

// Goes with a save that returns true: the new bytes are already in the target, and only their
// surviving a power cut is in doubt.
const QString mayBeLost = QStringLiteral("記録を確認できず、停電で失われるおそれがあります。");

} // namespace

SafeFile::SafeFile(QString fileName, FileSystem &fileSystem)
    : m_fileName(std::move(fileName)), m_fileSystem(fileSystem)
{
}

// Does nothing after a successful commit() or an earlier failure, as both leave m_open false;
// otherwise the handle is closed and a named temporary file removed.
SafeFile::~SafeFile()
{
    discard();
}

// Chooses between the two paths. Until m_open is set, fail() only records the reason, as discard()
// then has nothing to close or remove.
bool SafeFile::open()
{
    if (const FileError error = m_fileSystem.resolve(m_fileName, m_target); error.failed())
        return fail(error);
    // Needs the folder that resolve() has just filled in, and runs before this save has a
    // temporary file of its own.
    m_fileSystem.removeAbandoned(m_target.folder);
    if (m_target.inPlace != FileSystem::InPlace::No)
        return openInPlace(m_target.inPlace);
    const FileError error = m_fileSystem.createTemporary(m_target, m_handle, m_temporaryPath);
    // Only a missing permission leads to writing in place, and only over a file that exists: a
    // full disk fails here, and so does a new name in a folder that may not be written.
    if (error.problem == FileProblem::NoPermission && m_target.exists)
        return openInPlace(FileSystem::InPlace::FolderNotWritable);
    if (error.failed())
        return fail(error);
    m_open = true;
    return true;
}

bool SafeFile::openInPlace(FileSystem::InPlace why)
{
    // discard() removes whatever path is left here, so the in-place path must start with none.
    m_temporaryPath.clear();
    if (const FileError error = m_fileSystem.openInPlace(m_target, m_handle); error.failed())
        return fail(error);
    m_inPlace = why;
    m_open = true;
    return true;
}

// After a failure this returns false without touching m_result, so a caller that goes on writing
// still gets the first reason.
bool SafeFile::write(std::string_view bytes)
{
    if (!m_open)
        return false;
    // In place, the old file is written over only once all of the new one
    // is here, so that the moment in which it is neither is short.
    if (m_inPlace != FileSystem::InPlace::No) {
        try {
            m_pending.append(bytes.data(), qsizetype(bytes.size()));
        } catch (const std::bad_alloc &) {
            // The old file has not been touched yet, so the default oldFileKept of true holds.
            return fail({FileProblem::OutOfMemory, 0, {}});
        }
        return true;
    }
    if (const FileError error = m_fileSystem.write(m_handle, bytes); error.failed())
        return fail(error);
    return true;
}

bool SafeFile::commit()
{
    if (!m_open)
        return false;
    if (m_inPlace != FileSystem::InPlace::No)
        return commitInPlace();
    // Done while the new file is still apart from the target, so that it has what it takes from
    // the old one before it gets the name.
    m_fileSystem.carryOver(m_handle, m_target);
    // The sync comes first and its failure counts: a file renamed into place
    // before its bytes reached the disk can come back empty after a crash.
    if (const FileError error = m_fileSystem.sync(m_handle); error.failed())
        return fail(error);
    if (const FileError error = m_fileSystem.replace(m_handle, m_temporaryPath, m_target);
        error.failed())
        return fail(error);
    // In place now: what a close or the folder's sync reports can no longer
    // keep the old file, only cast doubt on the new one.
    m_open = false;
    // If the close fails, the folder's sync is skipped; either failure sets the same warning, and
    // the save still counts as done.
    const bool closed = !m_fileSystem.close(m_handle).failed();
    if (!closed || m_fileSystem.syncFolder(m_target.folder).failed())
        m_result.warning = mayBeLost;
    return true;
}

// The words must be set before `hold` ends, as its destructor is where a held signal is raised
// again.
bool SafeFile::commitInPlace()
{
    // An interruption waits until the old file is whole again, either way,
    // and then says which way it went.
    const InterruptCleanup::Hold hold;
    const bool written = writeInPlace();
    // Each false return of writeInPlace() goes through fail(), so m_result.failure is set in the
    // branches below.
    if (written)
        InterruptCleanup::sayIfInterrupted(
            QStringLiteral("「%1」を書き終えてから、中断しました。").arg(m_fileName));
    else if (m_result.failure->oldFileKept)
        InterruptCleanup::sayIfInterrupted(
            QStringLiteral("「%1」を前のままにして、中断しました。").arg(m_fileName));
    else
        InterruptCleanup::sayIfInterrupted(
            m_result.failure->backup.isEmpty()
                ? QStringLiteral("「%1」を元に戻せないまま中断しました。").arg(m_fileName)
                : QStringLiteral("「%1」を元に戻せないまま中断しました。"
                                 "前のファイルは「%2」に残してあります。")
                      .arg(m_fileName, m_result.failure->backup));
    return written;
}

// Order matters: the old bytes are in memory before the first overwrite, and any restoring is done
// before fail(), which closes the handle.
bool SafeFile::writeInPlace()
{
    QByteArray old;
    // Nothing has been written yet, so a failure here reports the old file as kept.
    if (const FileError error = readOld(old); error.failed())
        return fail(error);
    QString backup;
    if (m_fileSystem.keepBackup(m_target, old, backup).failed())
        backup.clear(); // the bytes in memory will have to do

    FileError error = m_fileSystem.overwrite(m_handle, m_pending);
    if (!error.failed())
        error = m_fileSystem.sync(m_handle);
    QByteArray readBack;
    if (!error.failed())
        error = readWhole(readBack);
    // Catches bytes that come back different although the write, the sync and the read all
    // reported success.
    if (!error.failed() && readBack != m_pending)
        error = {FileProblem::Changed, 0, m_target.path};
    if (error.failed()) {
        // Both steps must succeed to count as restored. If the disk fills during the overwrite and
        // the old bytes then go back, the failure says the disk is full, with oldFileKept true and
        // no backup path; if they do not go back, the backup stays and its path is reported.
        const bool restored = !m_fileSystem.overwrite(m_handle, old).failed() &&
                              !m_fileSystem.sync(m_handle).failed();
        if (restored && !backup.isEmpty())
            m_fileSystem.remove(backup);
        return fail(error, restored, restored ? QString() : backup);
    }
    // The backup goes while the file is still held: the next save's own
    // NAME~ may follow the moment it is let go.
    if (!backup.isEmpty())
        m_fileSystem.remove(backup);
    else
        m_result.noBackup =
            QStringLiteral("上書きする間の控え「%1~」を残せませんでした。").arg(m_target.path);
    // Cleared before the close, so that the destructor does not close the handle a second time.
    m_open = false;
    if (m_fileSystem.close(m_handle).failed())
        m_result.warning = mayBeLost;
    m_result.inPlace = inPlaceNote(m_inPlace);
    return true;
}

// Turns a failed allocation into a FileError, so that writeInPlace() can still put the old bytes
// back instead of being left by an exception.
FileError SafeFile::readWhole(QByteArray &bytes)
{
    try {
        return m_fileSystem.readAll(m_handle, bytes);
    } catch (const std::bad_alloc &) {
        // Gives up any part already read, leaving memory for the restoring that may follow.
        bytes.clear();
        return {FileProblem::OutOfMemory, 0, {}};
    }
}

// The old bytes, with what keeps them from being read said of the old file.
FileError SafeFile::readOld(QByteArray &bytes)
{
    // reason() words DeviceError as a failed write, which would mislead here; problems other than
    // the two below pass unchanged.
    FileError error = readWhole(bytes);
    if (error.problem == FileProblem::DeviceError)
        error.problem = FileProblem::OldFileUnreadable;
    else if (error.problem == FileProblem::FileTooLarge)
        error.problem = FileProblem::OldFileTooLarge;
    return error;
}

SaveResult SafeFile::save(const QString &fileName, QByteArrayView bytes, FileSystem &fileSystem)
{
    SafeFile file(fileName, fileSystem);
    // The first step that fails stops the rest, and its reason is already in the result, so no
    // return value needs passing on.
    if (file.open() && file.write(std::string_view(bytes.data(), size_t(bytes.size()))))
        file.commit();
    return file.result();
}

// Ends the save and records why; it returns false so that callers can return its result directly.
bool SafeFile::fail(const FileError &error, bool oldFileKept, const QString &backup)
{
    discard();
    // For a new name there was no old file, so oldFileKept becomes false even when the caller
    // passes true.
    m_result.failure =
        SaveFailure{reason(error, m_fileName), m_target.exists && oldFileKept, backup};
    return false;
}

// Safe to call repeatedly, as m_open is cleared first. In place the temporary path is empty, so
// only the handle is closed and the target is never removed.
void SafeFile::discard()
{
    if (!m_open)
        return;
    m_open = false;
    m_fileSystem.close(m_handle);
    if (!m_temporaryPath.isEmpty())
        m_fileSystem.remove(m_temporaryPath);
}

QString SafeFile::reason(const FileError &error, const QString &fileName)
{
    // The path in the error, such as a folder or link met on the way, is preferred to the name the
    // caller gave.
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
    case FileProblem::DeviceName:
        return QStringLiteral("「%1」は Windows が装置に使う名前のため、ファイル名にできません。")
            .arg(path);
    case FileProblem::InUse:
        return QStringLiteral("ファイルがほかのプログラムで使われています。");
    case FileProblem::DeviceError:
        return QStringLiteral("ディスクに書き込めませんでした（装置のエラー）。");
    case FileProblem::OldFileUnreadable:
        return QStringLiteral("前のファイルを読み込めませんでした（装置のエラー）。");
    case FileProblem::OldFileTooLarge:
        return QStringLiteral("前のファイルが大きすぎるため、上書きできません。");
    case FileProblem::OutOfMemory:
        return QStringLiteral("メモリが足りません。");
    case FileProblem::Changed:
        return QStringLiteral("書き込んだ内容を読み返すと違っていました。");
    case FileProblem::MadeMeanwhile:
        return QStringLiteral("作成する間に、ほかのプログラムが同じ名前のファイルを作ったため、置き"
                              "換えませんでした。");
    case FileProblem::Other:
        break;
    }
    // Reached for None and Other, which have no wording of their own: a code of 5 is shown as
    // 「システムのエラー番号 5」.
    return QStringLiteral("書き込めませんでした（システムのエラー番号 %1）。").arg(error.code);
}
