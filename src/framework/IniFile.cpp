#include "framework/IniFile.h"

#include "framework/TextCodec.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace {
const QString WriteFailed = QStringLiteral("写InI文件错误，请查看输入信息是否正确！");

// An ini file of this program is a few hundred bytes; a larger one is no settings file.
constexpr qint64 MaxIniSize = 1024 * 1024;

struct IniText {
    QStringList lines;
    TextCodec::Encoding encoding = TextCodec::Encoding::Utf8;
    QString unreadable; // why the file cannot be read (and so must not be rewritten)
};

IniText load(const QString& fileName)
{
    IniText text;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return text;
    if (file.size() > MaxIniSize) {
        text.unreadable = QStringLiteral("文件%1过大，不是本系统的设置文件。").arg(fileName);
        return text;
    }
    const Result<TextCodec::DecodedText> decoded = TextCodec::decodeFile(file.readAll());
    if (!decoded) {
        text.unreadable = fileName + QStringLiteral("：") + decoded.error();
        return text;
    }
    text.encoding = decoded.value().encoding;
    QString content = decoded.value().text;
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.lines = content.split(QLatin1Char('\n'));
    if (!text.lines.isEmpty() && text.lines.last().isEmpty())
        text.lines.removeLast();
    return text;
}

// The section name when the line is a section header.
bool sectionOf(const QString& line, QString* name)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return false;
    const int close = trimmed.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    *name = trimmed.mid(1, close - 1).trimmed();
    return true;
}

// The key and the raw value text when the line is a key line.
bool keyOf(const QString& line, QString* key, QString* value)
{
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return false;
    const QString name = line.left(eq).trimmed();
    if (name.isEmpty() || name.startsWith(QLatin1Char(';')))
        return false;
    *key = name;
    *value = line.mid(eq + 1);
    return true;
}

QString unquote(const QString& raw)
{
    QString value = raw.trimmed();
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return value;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
} // namespace

namespace IniFile {

QString ReadIni(const QString& fileName, const QString& section, const QString& key)
{
    const IniText text = load(fileName);
    bool inSection = false;
    for (const QString& line : text.lines) {
        QString name;
        if (sectionOf(line, &name)) {
            inSection = sameName(name, section);
            continue;
        }
        QString lineKey, raw;
        if (inSection && keyOf(line, &lineKey, &raw) && sameName(lineKey, key))
            return unquote(raw);
    }
    return {};
}

Status WriteIni(const QString& fileName, const QString& section, const QString& key, const QString& value)
{
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty() || key.contains(QLatin1Char('=')) ||
        value.contains(QLatin1Char('\n')))
        return Status::failure(WriteFailed);
    IniText text = load(fileName);
    if (!text.unreadable.isEmpty())
        return Status::failure(WriteFailed + QLatin1Char('\n') + text.unreadable);
    const QString newLine = key + QLatin1Char('=') + value;

    int sectionStart = -1;
    int insertAt = -1;
    bool inSection = false;
    bool written = false;
    for (int i = 0; i < text.lines.size() && !written; ++i) {
        QString name;
        if (sectionOf(text.lines[i], &name)) {
            if (inSection)
                break;
            inSection = sameName(name, section);
            if (inSection)
                sectionStart = insertAt = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        QString lineKey, raw;
        if (keyOf(text.lines[i], &lineKey, &raw) && sameName(lineKey, key)) {
            if (unquote(raw) == value)
                return Status::success(); // nothing changes: the file is left as it is
            text.lines[i] = newLine;
            written = true;
        } else if (!text.lines[i].trimmed().isEmpty()) {
            insertAt = i + 1;
        }
    }
    if (!written) {
        if (sectionStart < 0) {
            text.lines << (QLatin1Char('[') + section + QLatin1Char(']')) << newLine;
        } else {
            text.lines.insert(insertAt, newLine);
        }
    }

    const QString content = text.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    // The new text goes to a file beside the old one, which is replaced only when every byte of
    // the new one is written: a full disk leaves the old file as it was.
    const QByteArray bytes = TextCodec::encodeFile(content, text.encoding);
    QSaveFile file(fileName);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        file.commit();
        return Status::failure(WriteFailed);
    }
    if (!file.commit())
        return Status::failure(WriteFailed);
    return Status::success();
}

} // namespace IniFile
