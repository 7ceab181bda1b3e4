/*
 * Reads every entry of a zip workbook into memory, renames the first sheet's part and rewrites the
 * two files that refer to it by name. It then writes all entries back to the same path as a new
 * archive. Any failure while reading returns false before the file is rewritten.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include <unzip.h>
#include <zip.h>

// Rewrites a workbook so that its only sheet is stored as xl/worksheets/sheet2.xml, as Excel keeps
// it once the first sheet of a workbook was deleted; true when the file was rewritten.
inline bool StoreOnlySheetAsSheet2(const QString& path)
{
    QList<QPair<QByteArray, QByteArray>> entries;
    unzFile in = unzOpen64(QFile::encodeName(path).constData());
    if (!in)
        return false;
    for (int more = unzGoToFirstFile(in); more == UNZ_OK; more = unzGoToNextFile(in)) {
        char name[512];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(in, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK || unzOpenCurrentFile(in) != UNZ_OK)
            return false;
        // The buffer is sized from the entry's uncompressed size, and a short read fails the whole
        // rewrite.
        QByteArray data(static_cast<qsizetype>(info.uncompressed_size), '\0');
        const int read = unzReadCurrentFile(in, data.data(), static_cast<unsigned>(data.size()));
        unzCloseCurrentFile(in);
        if (read != data.size())
            return false;
        QByteArray entry(name);
        if (entry == "xl/worksheets/sheet1.xml")
            entry = "xl/worksheets/sheet2.xml";
        // The relationships and the content-type list name the part by its file, so their text
        // follows the rename.
        if (entry == "xl/_rels/workbook.xml.rels" || entry == "[Content_Types].xml")
            data.replace("sheet1.xml", "sheet2.xml");
        entries.append({entry, data});
    }
    unzClose(in);
    // APPEND_STATUS_CREATE replaces the original file. Every entry was already read into memory,
    // so truncating the file loses nothing.
    zipFile out = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!out)
        return false;
    bool written = true;
    for (const auto& [name, data] : entries) {
        zip_fileinfo info{};
        written = written && zipOpenNewFileInZip64(out, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                                   Z_DEFAULT_COMPRESSION, 0) == ZIP_OK &&
                  zipWriteInFileInZip(out, data.constData(), static_cast<unsigned>(data.size())) == ZIP_OK &&
                  zipCloseFileInZip(out) == ZIP_OK;
    }
    // The archive is closed even after a failed entry, and the result is true only when every
    // entry and the close succeeded.
    return zipClose(out, nullptr) == ZIP_OK && written;
}
