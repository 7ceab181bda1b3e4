#pragma once

#include "framework/Result.h"

#include <QPageLayout>
#include <QString>

#include <memory>

class QPagedPaintDevice;
class QTextDocument;

// A rendered document ready for paper: HTML laid out on A4 or A5 pages in the program's fonts
// (Latin first, so digits stay digits in a PDF's text), printed on a printer or written as a PDF.
class PrintableDocument {
public:
    enum class Paper { A4Portrait, A5Landscape };

    PrintableDocument(const QString& html, Paper paper, const QString& title = {});
    ~PrintableDocument();

    QPageLayout pageLayout() const;
    // Lays the document out on the device's pages and paints them.
    void print(QPagedPaintDevice* device) const;
    Status writePdf(const QString& path) const;
    int pageCount() const;

private:
    std::unique_ptr<QTextDocument> m_text;
    Paper m_paper;
    QString m_title;
};
