#pragma once

#include "framework/Result.h"

#include <QString>

// File operations the backup and restore rely on. A failure says why.
namespace FileServices {

Status RenameFileTo(const QString& oldName, const QString& newName);
Result<QString> FileNameOf(const QString& path);
// The extension with its leading point (".jbk"), or "" when there is none.
QString FileExtOf(const QString& path);
// Copies a file; when the target exists the copy gets a free name beside it ("x (2).jbk").
// Returns the name written.
Result<QString> CopyFiles(const QString& source, const QString& target);

} // namespace FileServices
