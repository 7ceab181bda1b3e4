#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <memory>

class Settings;

// The fields of a resident identity card's base message.
struct CardHolder {
    QString name;
    QString sex;
    QString nation;
    QString birth; // "yyyymmdd" as on the card
    QString address;
    QString idNumber;
    QString authority;

    bool isEmpty() const { return name.isEmpty(); }
    // The base message as the reader delivers it: GBK text in fixed-width, NUL-padded fields.
    QByteArray toBaseMessage() const;
    static CardHolder fromBaseMessage(const QByteArray& message);
    // "yyyy-m-d" style date as the card window shows it.
    QString birthText() const;
    // The address up to its first "省" ("" when it has none).
    QString nativePlace() const;
};

// A desktop identity-card reader, with the calls the card window relies on.
class CardReader {
public:
    virtual ~CardReader() = default;
    // 1 when the port is open and ready.
    virtual int InitComm(int port) = 0;
    // 1: a card is ready; 0: re-open the port first; anything else: no card.
    virtual int Authenticate() = 0;
    virtual QByteArray ReadBaseMsg() = 0;
    // The holder's photo as the reader leaves it after a read ("" when there is none).
    virtual QString photoFile() const = 0;
    virtual bool CloseComm() = 0;

    // The reader login.ini chooses (key card_reader; "folder" reads card_folder).
    static std::unique_ptr<CardReader> fromSettings(const Settings& settings, const QString& appDir);
};

// A reader that takes the card from a folder: basemsg.bin holds the base message and photo.bmp
// the photo. For offices without a reader device and for tests.
class FolderCardReader : public CardReader {
public:
    FolderCardReader(QString folder, QString appDir) : m_folder(std::move(folder)), m_appDir(std::move(appDir)) {}
    int InitComm(int port) override;
    int Authenticate() override;
    QByteArray ReadBaseMsg() override;
    QString photoFile() const override;
    bool CloseComm() override;

private:
    QString m_folder;
    QString m_appDir;
    bool m_open = false;
};
