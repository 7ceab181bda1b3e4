#pragma once

#include "framework/PrintableDocument.h"

#include <QDialog>

#include <functional>
#include <memory>

class QPrintPreviewWidget;
class QPrinter;
class QToolButton;

// The print preview: the prepared document's pages with zoom, page buttons, print and PDF export.
// Whenever the window is activated it shows the pages at their actual size.
class TFrmPreView : public QDialog {
    Q_OBJECT
public:
    // chooseFile asks where to write the PDF; empty for nowhere.
    using FileChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
    TFrmPreView(std::unique_ptr<PrintableDocument> document, const QString& title, FileChooser chooseFile,
                QWidget* parent = nullptr);
    ~TFrmPreView() override;

    QPrintPreviewWidget* preview() const { return m_preview; }
    QToolButton* button(const QString& name) const;
    void exportPdf();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* addButton(const QString& name, const QString& text, const std::function<void()>& run);
    void print();

    std::unique_ptr<PrintableDocument> m_document;
    std::unique_ptr<QPrinter> m_printer;
    QString m_title;
    FileChooser m_chooseFile;
    QPrintPreviewWidget* m_preview = nullptr;
    QWidget* m_bar = nullptr;
};
