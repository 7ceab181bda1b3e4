/*
 * Converts between CardHolder and the fixed-size base message, and provides a reader that takes
 * the card from files in a folder. Each field is a byte range of the message holding GBK text
 * padded with NUL. FolderCardReader follows the device's calls in order: InitComm opens,
 * Authenticate looks for a card, ReadBaseMsg reads it and leaves the photo at photoFile, and
 * CloseComm closes.
 */
#include "premises/CardReader.h"

#include "framework/TextCodec.h"
#include "runtime/Settings.h"

#include <QDir>
#include <QFile>

namespace {
struct Field {
    int offset;
    int width;
};
const Field Name{0, 31}, Sex{31, 3}, Nation{34, 10}, Birth{44, 8}, Address{53, 71}, IdNumber{124, 19}, Authority{143, 31};
constexpr int MessageSize = 256;

// Takes the field's bytes, cuts them at the first NUL, decodes them from GBK and trims. "张三"
// followed by NULs gives "张三". A message too short for the field gives fewer bytes or "".
QString fieldOf(const QByteArray& message, Field field)
{
    QByteArray bytes = message.mid(field.offset, field.width);
    const int end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    return TextCodec::fromGbk(bytes).trimmed();
}

// The GBK bytes are cut to the field width and overwrite only their own length, so the rest of the
// field keeps the NULs from toBaseMessage.
void put(QByteArray& message, Field field, const QString& text)
{
    const QByteArray bytes = TextCodec::toGbk(text).left(field.width);
    message.replace(field.offset, bytes.size(), bytes);
}
} // namespace

QByteArray CardHolder::toBaseMessage() const
{
    QByteArray message(MessageSize, '\0');
    put(message, Name, name);
    put(message, Sex, sex);
    put(message, Nation, nation);
    put(message, Birth, birth);
    put(message, Address, address);
    put(message, IdNumber, idNumber);
    put(message, Authority, authority);
    return message;
}

CardHolder CardHolder::fromBaseMessage(const QByteArray& message)
{
    return {fieldOf(message, Name),    fieldOf(message, Sex),      fieldOf(message, Nation),   fieldOf(message, Birth),
            fieldOf(message, Address), fieldOf(message, IdNumber), fieldOf(message, Authority)};
}

// "19800102" becomes "1980-01-02". Any text that is not 8 characters long is returned unchanged.
QString CardHolder::birthText() const
{
    if (birth.size() != 8)
        return birth;
    return birth.left(4) + QLatin1Char('-') + birth.mid(4, 2) + QLatin1Char('-') + birth.mid(6, 2);
}

QString CardHolder::nativePlace() const
{
    const int province = address.indexOf(QStringLiteral("省"));
    // The text before the first "省", without that character: "广东省广州市" gives "广东".
    return province < 0 ? QString() : address.left(province);
}

std::unique_ptr<CardReader> CardReader::fromSettings(const Settings& settings, const QString& appDir)
{
    // With no card_folder set, the folder is "card" inside the program folder.
    QString folder = settings.value(QStringLiteral("card_folder"));
    if (folder.isEmpty())
        folder = appDir + QStringLiteral("card");
    return std::make_unique<FolderCardReader>(folder, appDir);
}

int FolderCardReader::InitComm(int)
{
    // The port number is ignored. The reader counts as open when its folder exists.
    m_open = QDir(m_folder).exists();
    return m_open ? 1 : 0;
}

int FolderCardReader::Authenticate()
{
    if (!m_open)
        return 0;
    // 0 when InitComm has not succeeded, 1 when basemsg.bin is there, and 2 otherwise.
    return QFile::exists(QDir(m_folder).filePath(QStringLiteral("basemsg.bin"))) ? 1 : 2;
}

QByteArray FolderCardReader::ReadBaseMsg()
{
    QFile file(QDir(m_folder).filePath(QStringLiteral("basemsg.bin")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // At most MessageSize bytes are read. A file that cannot be opened gives an empty message and
    // leaves the old photo alone.
    const QByteArray message = file.read(MessageSize);
    // Like the device library, leave the holder's photo beside the program.
    const QString photo = QDir(m_folder).filePath(QStringLiteral("photo.bmp"));
    // The last photo is removed first, so a card without a photo does not show the previous
    // holder's.
    QFile::remove(photoFile());
    if (QFile::exists(photo))
        QFile::copy(photo, photoFile());
    return message;
}

QString FolderCardReader::photoFile() const { return m_appDir + QStringLiteral("photo.bmp"); }

bool FolderCardReader::CloseComm()
{
    m_open = false;
    return true;
}
