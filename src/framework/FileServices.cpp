/*
 * Wraps QFile and QFileInfo calls so that failures come back as Status or Result values whose
 * message names the paths involved.
 */
#include "framework/FileServices.h"

#include <QFile>
#include <QFileInfo>

namespace FileServices {

Status RenameFileTo(const QString& oldName, const QString& newName)
{
    // QFile::rename does not overwrite, so an existing newName makes this fail.
    if (QFile::rename(oldName, newName))
        return Status::success();
    return Status::failure(QStringLiteral("文件改名失败！") + oldName + QStringLiteral(" To ") + newName);
}

Result<QString> FileNameOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // A path that ends in a separator has no file name and is refused.
    if (name.isEmpty())
        return Result<QString>::failure(QStringLiteral("文件路径") + path + QStringLiteral("错误，无法得到改路径下的文件名！"));
    return name;
}

QString FileExtOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

Result<QString> CopyFiles(const QString& source, const QString& target)
{
    QString destination = target;
    const QFileInfo info(target);
    // baseName stops at the first point and completeSuffix starts after it, so x.tar.gz tries x
    // (2).tar.gz, then x (3).tar.gz, until a name is free.
    for (int n = 2; QFileInfo::exists(destination); ++n) {
        const QString ext = info.completeSuffix().isEmpty() ? QString() : QLatin1Char('.') + info.completeSuffix();
        destination = info.path() + QLatin1Char('/') + info.baseName() + QStringLiteral(" (%1)").arg(n) + ext;
    }
    if (!QFile::copy(source, destination))
        return Result<QString>::failure(QStringLiteral("文件复制失败！") + source + QStringLiteral(" To ") + destination);
    return destination;
}

} // namespace FileServices
