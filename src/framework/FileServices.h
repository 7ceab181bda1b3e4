#pragma once

#include <QString>

// File operations the backup and restore rely on. Failures are shown through Messages.
namespace FileServices {

bool RenameFileTo(const QString& oldName, const QString& newName);
QString FileNameOf(const QString& path);
// The extension with its leading point (".jbk"), or "" when there is none.
QString FileExtOf(const QString& path);
// Copies a file; when the target exists the copy gets a free name beside it ("x (2).jbk").
// Returns the name written, or "" on failure.
QString CopyFiles(const QString& source, const QString& target);

} // namespace FileServices
