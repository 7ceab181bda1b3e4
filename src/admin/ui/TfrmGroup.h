#pragma once

#include <QDialog>

#include <memory>

class Dataset;
class DatasetModel;
class DataGrid;
class GroupServer;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TDM;

// The group of estates (联盟军): the vacant units of every estate, the announcements, the estate's
// blacklist and what it may read of the others', and for the group's administrator the summaries of
// all estates by month and the system notice.
class TfrmGroup : public QDialog {
    Q_OBJECT
public:
    TfrmGroup(TDM& dataModule, QWidget* parent = nullptr);
    ~TfrmGroup() override;

private:
    QWidget* listingsPage();
    QWidget* announcementsPage();
    QWidget* blacklistPage();
    QWidget* administratorPage();
    DataGrid* grid(DatasetModel* model, const QString& name);

    void searchListings();
    void readAnnouncements();
    void publishAnnouncement();
    void withdrawAnnouncement();
    void readBlacklist();
    void showEntry();
    void newEntry();
    void saveEntry();
    void removeEntry();
    void readRequests();
    void askToRead();
    void answerRequest(bool accept);
    void readSummaries();
    void setNotice();
    // Sends what waits and tells how the queue stands.
    void upload();
    void showQueue(const QString& error = {});

    TDM& m_dm;
    GroupServer& m_group;
    bool m_reached = false;
    bool m_administrator = false;
    QTabWidget* m_pages = nullptr;
    QLabel* m_state = nullptr;

    std::unique_ptr<Dataset> m_listings, m_announcements, m_entries, m_requests, m_readable, m_summaries;
    QLineEdit* m_listingSearch = nullptr;
    QLineEdit* m_title = nullptr;
    QPlainTextEdit* m_body = nullptr;
    QDateEdit* m_validUntil = nullptr;
    QLineEdit* m_tenantName = nullptr;
    QLineEdit* m_idNumber = nullptr;
    QDateEdit* m_listed = nullptr;
    QLineEdit* m_reason = nullptr;
    QCheckBox* m_published = nullptr;
    qint64 m_entryId = 0;
    QLineEdit* m_readableSearch = nullptr;
    QLineEdit* m_notice = nullptr;
};
