#pragma once

#include "premises/CardReader.h"
#include "runtime/Selections.h"

#include <QDialog>
#include <QHash>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class TDM;

// Reads a resident identity card and registers its holder as a new tenant, whom it hands back
// (none when the window closes without saving).
class Tfrm_sfz : public QDialog {
    Q_OBJECT
public:
    Tfrm_sfz(TDM& dataModule, std::unique_ptr<CardReader> reader, QWidget* parent = nullptr);
    ~Tfrm_sfz() override;

    // Up to four read attempts; true when a card was read.
    bool readCard();
    bool saveTenant();
    QString shown(const QString& field) const;
    QLineEdit* phoneEdit() const { return m_phone; }
    QLineEdit* companyEdit() const { return m_company; }
    const std::optional<SelectedTenant>& savedTenant() const { return m_saved; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool readOnce();
    void clearDisplay();

    TDM& m_dm;
    std::unique_ptr<CardReader> m_reader;
    CardHolder m_holder;
    std::optional<SelectedTenant> m_saved;
    QHash<QString, QLabel*> m_labels;
    QLabel* m_photo = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_company = nullptr;
    QLineEdit* m_bank = nullptr;
    QComboBox* m_type = nullptr;
    bool m_closed = false;
};
